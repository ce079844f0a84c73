#pragma once

#include <QObject>
#include <QPalette>
#include <QString>

class QMenu;
class QAction;

namespace vx::ui {

// "Оболочка": the platform's own look ("Родной стиль"), or one of the
// skins (Qt's styles, and a dark palette) while "Использовать оболочки" is
// on. Nothing of it is saved: every start is in the platform's look.
class LookAndFeel : public QObject {
  Q_OBJECT

 public:
  explicit LookAndFeel(QObject* parent = nullptr);

  // Fills the submenu: the two switches, then one exclusive item per skin.
  void buildMenu(QMenu& menu);

  // The skins by their captions, the dark one last.
  static QStringList skinNames();
  void chooseSkin(const QString& name);
  void setNative(bool native);
  void setUseSkins(bool use);

 private:
  void apply();

  QString nativeStyle_;
  QPalette nativePalette_;
  QString skin_;
  bool native_ = true;
  bool useSkins_ = false;
  QAction* nativeAction_ = nullptr;
  QAction* skinsAction_ = nullptr;
};

}  // namespace vx::ui
