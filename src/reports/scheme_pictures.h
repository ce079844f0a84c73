#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The pictures of the fan connection schemes (codes 1 to 8) and of the
// district schemes of undercut drives ("1а" … "2в"), kept as SVG drawings in
// one place that the documents and the desktop program both read.
namespace vx::reports {

// The SVG of a connection scheme; empty for a code without one.
QByteArray connectionSchemeSvg(int code);
// The SVG of an undercut district scheme; empty for a code without one.
QByteArray undercutSchemeSvg(const QString& code);

// The codes that have pictures, in the order the lists offer them.
QList<int> connectionSchemeCodes();
QStringList undercutSchemeCodes();

}  // namespace vx::reports
