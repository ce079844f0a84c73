/*
 * Maps scheme codes to SVG drawings stored as Qt resources under :/schemes/. Each code is checked
 * against its fixed list first, so an unknown code yields an empty array without touching the
 * resources. Undercut codes have their Cyrillic letters replaced with Latin ones to build the file
 * name.
 */
#include "reports/scheme_pictures.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace vx::reports {
namespace {

QByteArray resource(const QString& name) {
  QFile file(u":/schemes/"_s + name);
  // A resource that cannot be opened also gives an empty array, the same result as an unknown
  // code.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The files are named in Latin letters: "1а" is undercut_1a.svg.
QString latin(const QString& code) {
  QString name = code;
  name.replace(u'а', u'a').replace(u'б', u'b').replace(u'в', u'v').replace(u'г', u'g');
  return name;
}

}  // namespace

QList<int> connectionSchemeCodes() {
  return {1, 2, 3, 4, 5, 6, 7, 8};
}

QStringList undercutSchemeCodes() {
  return {u"1а"_s, u"1б"_s, u"1в"_s, u"1г"_s, u"2а"_s, u"2б"_s, u"2в"_s};
}

QByteArray connectionSchemeSvg(int code) {
  if (!connectionSchemeCodes().contains(code)) return {};
  return resource(u"connection_"_s + QString::number(code) + u".svg"_s);
}

QByteArray undercutSchemeSvg(const QString& code) {
  if (!undercutSchemeCodes().contains(code)) return {};
  return resource(u"undercut_"_s + latin(code) + u".svg"_s);
}

}  // namespace vx::reports
