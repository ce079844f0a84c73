#pragma once

#include <QWidget>

class QTextBrowser;

namespace vx::ui {

// The help window: the pages of the help folder with the usual back,
// forward and contents buttons.
class HelpBrowser : public QWidget {
  Q_OBJECT

 public:
  HelpBrowser(QString folder, QWidget* parent = nullptr);

  // Shows the numbered page; a page that is not there says so in the window.
  void showTopic(int topic);
  void showContents();

  // The file name of the page shown ("topic-165.html"), empty for the
  // missing-page text.
  QString currentPage() const;
  QString currentTitle() const;

 private:
  void showPage(const QString& fileName);

  QString folder_;
  QTextBrowser* text_ = nullptr;
};

}  // namespace vx::ui
