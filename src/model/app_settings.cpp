/*
 * Reads and writes AppSettings through QSettings under "CoolerEditProps/…", "CurrentVersion" and
 * "Main/…". The helpers turn a missing or non-numeric value into nothing, so the struct's defaults
 * stand. Colours are stored as 0x00BBGGRR integers and converted to and from QColor.
 * keepLayoutsOfThisVersion compares the version read with the running one and drops the "Main"
 * group on a mismatch; writeAppSettings then stores the running version.
 */
#include "model/app_settings.h"

#include "model/recent_files.h"

#include <QSettings>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

const QString kCoolerEdit = u"CoolerEditProps/"_s;
const QString kMain = u"Main"_s;

// Returns nothing when the key is absent or its value does not convert to an integer.
std::optional<qint64> integer(const QSettings& store, const QString& key) {
  if (!store.contains(key)) return std::nullopt;
  bool ok = false;
  const qint64 value = store.value(key).toLongLong(&ok);
  return ok ? std::optional<qint64>(value) : std::nullopt;
}

// A unit index: 0 or 1, anything else the default.
quint8 unit(const QSettings& store, const QString& key) {
  const std::optional<qint64> v = integer(store, key);
  return v && (*v == 0 || *v == 1) ? static_cast<quint8>(*v) : 0;
}

// Coordinates outside ±100000 count as absent.
std::optional<int> pixels(const QSettings& store, const QString& key) {
  const std::optional<qint64> v = integer(store, key);
  if (!v || *v < -100000 || *v > 100000) return std::nullopt;
  return static_cast<int>(*v);
}

}  // namespace

// Red goes in the low byte: red 0x12, green 0x34 and blue 0x56 give 0x563412; alpha is dropped.
quint32 windowsColour(const QColor& colour) {
  return static_cast<quint32>(colour.red()) | static_cast<quint32>(colour.green()) << 8 |
         static_cast<quint32>(colour.blue()) << 16;
}

// The high byte is ignored and the colour comes back opaque.
QColor colourFromWindows(quint32 value) {
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>(value >> 8 & 0xFF),
                static_cast<int>(value >> 16 & 0xFF));
}

QColor CoolerEditProperties::pipeCharColour() const {
  return colourFromWindows(PipeCharColor);
}

AppSettings readAppSettings(QSettings& store) {
  AppSettings s;
  s.coolerEdit.DBPath = store.value(kCoolerEdit + u"DBPath"_s).toString();
  s.coolerEdit.HDims = unit(store, kCoolerEdit + u"HDims"_s);
  s.coolerEdit.QDims = unit(store, kCoolerEdit + u"QDims"_s);
  // A colour value is 0x00BBGGRR; the system colours (high byte set) of the
  // original have no meaning here.
  const std::optional<qint64> colour = integer(store, kCoolerEdit + u"PipeCharColor"_s);
  if (colour && *colour >= 0 && *colour <= 0xFFFFFF)
    s.coolerEdit.PipeCharColor = static_cast<quint32>(*colour);
  s.currentVersion = store.value(u"CurrentVersion"_s).toString();
  s.window.width = pixels(store, kMain + u"/Width"_s);
  s.window.height = pixels(store, kMain + u"/Height"_s);
  s.window.left = pixels(store, kMain + u"/Left"_s);
  s.window.top = pixels(store, kMain + u"/Top"_s);
  const std::optional<qint64> state = integer(store, kMain + u"/WindowState"_s);
  // A state outside 0 to 2 falls back to 0, normal.
  s.window.windowState = state && *state >= 0 && *state <= 2 ? static_cast<int>(*state) : 0;
  s.recentFiles = recentFilesFromText(store.value(kMain + u"/RecentFiles"_s).toString());
  return s;
}

void writeAppSettings(QSettings& store, const AppSettings& s, const QString& programVersion) {
  store.setValue(kCoolerEdit + u"DBPath"_s, s.coolerEdit.DBPath);
  // Plain integers: an INI file would keep a byte as a character.
  store.setValue(kCoolerEdit + u"HDims"_s, static_cast<int>(s.coolerEdit.HDims));
  store.setValue(kCoolerEdit + u"QDims"_s, static_cast<int>(s.coolerEdit.QDims));
  store.setValue(kCoolerEdit + u"PipeCharColor"_s, static_cast<qint64>(s.coolerEdit.PipeCharColor));
  // The running version is written, not the one read, so the next start compares against this run.
  store.setValue(u"CurrentVersion"_s, programVersion);
  const auto put = [&](const QString& key, const std::optional<int>& v) {
    // An absent value writes nothing, so an older value stored under that key stays.
    if (v) store.setValue(kMain + key, *v);
  };
  put(u"/Width"_s, s.window.width);
  put(u"/Height"_s, s.window.height);
  put(u"/Left"_s, s.window.left);
  put(u"/Top"_s, s.window.top);
  store.setValue(kMain + u"/WindowState"_s, s.window.windowState);
  store.setValue(kMain + u"/RecentFiles"_s, recentFilesToText(s.recentFiles));
  store.sync();
}

bool keepLayoutsOfThisVersion(QSettings& store, const AppSettings& read,
                              const QString& programVersion) {
  if (read.currentVersion == programVersion) return true;
  // Removes the whole group with its keys; the caller's AppSettings is left as read.
  store.remove(kMain);
  return false;
}

}  // namespace vx
