#include "ui/window_layout.h"

#include "model/project_session.h"
#include "ui/parameter_grid.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {
namespace {

const QString kLayoutKey = u"Main/Layout/State"_s;
const QString kGridKey = u"Main/Grid"_s;
// The designed size of the window.
constexpr int kDesignedWidth = 998;
constexpr int kDesignedHeight = 778;

}  // namespace

AppSettings restoreWindowLayout(QMainWindow& window, QSettings& store, ParameterGrid* grid) {
  AppSettings settings = readAppSettings(store);
  const WindowPlacement& w = settings.window;
  window.resize(w.width.value_or(kDesignedWidth), w.height.value_or(kDesignedHeight));
  if (w.left && w.top) {
    // A position on a screen that is gone (a projector, a second monitor)
    // would leave the window out of sight.
    const QPoint at(*w.left, *w.top);
    if (QGuiApplication::screenAt(at + QPoint(40, 10))) window.move(at);
  }
  if (w.windowState == 2) window.setWindowState(Qt::WindowMaximized);
  // The panels' layout of an older version is forgotten.
  if (keepLayoutsOfThisVersion(store, settings, programVersion())) {
    window.restoreState(store.value(kLayoutKey).toByteArray());
    if (grid) grid->restoreLayout(store.value(kGridKey).toByteArray());
  } else if (grid) {
    grid->collapseAll();
  }
  return settings;
}

void saveWindowLayout(const QMainWindow& window, QSettings& store, AppSettings settings,
                      const ParameterGrid* grid) {
  settings.window.windowState = window.isMaximized() ? 2 : window.isMinimized() ? 1 : 0;
  if (!window.isMaximized() && !window.isMinimized()) {
    settings.window.width = window.width();
    settings.window.height = window.height();
    settings.window.left = window.x();
    settings.window.top = window.y();
  }
  writeAppSettings(store, settings, programVersion());
  store.setValue(kLayoutKey, window.saveState());
  if (grid) store.setValue(kGridKey, grid->saveLayout());
  store.sync();
}

}  // namespace vx::ui
