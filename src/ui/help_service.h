#pragma once

#include "ui/help_browser.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace vx::ui {



// F1 and the "Справка..." command. Every control may carry the number of its
// help page; F1 shows the page of the focused control, or of the nearest of
// its parents that has one, in any window of the program (a file dialog
// included).
class HelpService : public QObject {
  Q_OBJECT

 public:
  HelpService(QWidget& window, QString folder);
  ~HelpService() override;

  static void setTopic(QWidget* widget, int topic);
  // The page of the widget or its nearest parent with one; the main
  // window's when none has.
  static int topicOf(const QWidget* widget);

  void showTopic(int topic);
  void showContents();
  HelpBrowser* browser() const { return browser_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  HelpBrowser& openBrowser();

  QWidget& window_;
  QString folder_;
  QPointer<HelpBrowser> browser_;
};

}  // namespace vx::ui
