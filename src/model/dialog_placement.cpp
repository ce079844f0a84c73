/*
 * Reads and writes a dialog's WindowPlacement under a settings group, with keys such as group +
 * "/Width". Every read goes through number, so a missing, non-numeric or out-of-range value leaves
 * the size or position unset and the state at 0.
 */
#include "model/dialog_placement.h"

#include <QSettings>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

// Example: a Width of "0" or "abc" gives nothing, because widths must lie from 1 to 100000.
std::optional<int> number(const QSettings& store, const QString& key, int lowest, int highest) {
  if (!store.contains(key)) return std::nullopt;
  bool ok = false;
  const qint64 value = store.value(key).toLongLong(&ok);
  if (!ok || value < lowest || value > highest) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

WindowPlacement readDialogPlacement(QSettings& store, const QString& group) {
  const QString at = group + u'/';
  WindowPlacement p;
  p.width = number(store, at + u"Width"_s, 1, 100000);
  p.height = number(store, at + u"Height"_s, 1, 100000);
  p.left = number(store, at + u"Left"_s, -100000, 100000);
  p.top = number(store, at + u"Top"_s, -100000, 100000);
  p.windowState = number(store, at + u"WindowState"_s, 0, 2).value_or(0);
  return p;
}

void writeDialogPlacement(QSettings& store, const QString& group, const WindowPlacement& p) {
  const QString at = group + u'/';
  const auto put = [&](const QString& key, const std::optional<int>& v) {
    // An unset value writes nothing, so any older stored value stays.
    if (v) store.setValue(at + key, *v);
  };
  put(u"Width"_s, p.width);
  put(u"Height"_s, p.height);
  put(u"Left"_s, p.left);
  put(u"Top"_s, p.top);
  store.setValue(at + u"WindowState"_s, p.windowState);
  // Flushes now instead of leaving it to the store's destruction.
  store.sync();
}

}  // namespace vx
