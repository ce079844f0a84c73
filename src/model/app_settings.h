#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

class QSettings;

// The program's settings as the user's settings file keeps them
// (organisation "Norvelo", application "Ventorixes"): the fan database
// editor's properties, the version that last closed the window, the
// window's placement and the recent projects. Read once at start, written
// once when the main window closes.
namespace vx {

inline constexpr char kSettingsOrganisation[] = "Norvelo";
inline constexpr char kSettingsApplication[] = "Ventorixes";

// "CoolerEditProps": the fan database's folder, the display units of
// pressure (0 daPa, 1 mm w.c.) and flow (0 m³/s, 1 m³/min), and the colour
// of the duct's characteristic as a Windows colour value (0x00BBGGRR).
struct CoolerEditProperties {
  QString DBPath;
  quint8 HDims = 0;
  quint8 QDims = 0;
  quint32 PipeCharColor = 0;  // black

  QColor pipeCharColour() const;
  friend bool operator==(const CoolerEditProperties&, const CoolerEditProperties&) = default;
};

// "Main": the window's size and position in pixels, each kept only when it
// was present; the state 0 normal, 1 minimised, 2 maximised.
struct WindowPlacement {
  std::optional<int> width, height, left, top;
  int windowState = 0;
  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

struct AppSettings {
  CoolerEditProperties coolerEdit;
  QString currentVersion;  // the program version that last closed the window
  WindowPlacement window;
  QStringList recentFiles;
};

quint32 windowsColour(const QColor& colour);
QColor colourFromWindows(quint32 value);

// Reads what is there; a value that is missing or not of its kind (a unit
// other than 0 or 1, a size that is not a number) keeps its default.
AppSettings readAppSettings(QSettings& store);

// Writes every value, CurrentVersion := the running program's version.
void writeAppSettings(QSettings& store, const AppSettings& settings, const QString& programVersion);

// At start: when the version that last closed differs from this one (a
// first start too), the saved layouts under "Main" are forgotten (the
// placement already read stays in effect). Returns whether they are kept.
bool keepLayoutsOfThisVersion(QSettings& store, const AppSettings& read,
                              const QString& programVersion);

}  // namespace vx
