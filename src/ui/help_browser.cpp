/*
 * A top-level help window that shows HTML pages from one folder in a text browser, with back,
 * forward and contents buttons on a toolbar above it. Pages are named by file name relative to
 * that folder: showTopic and showContents turn a topic number or the contents name into a file
 * name, and showPage either loads that file or puts a notice in the window, then brings the window
 * forward. The title follows the shown page's document title through sourceChanged, and
 * currentPage and currentTitle read the browser's state back.
 */
#include "ui/help_browser.h"

#include "model/help_topics.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {

// Qt::Window makes the widget a window of its own even when it has a parent, so it is not laid
// into the parent but stays tied to it.
HelpBrowser::HelpBrowser(QString folder, QWidget* parent)
    : QWidget(parent, Qt::Window), folder_(std::move(folder)) {
  setWindowTitle(u"Справка"_s);
  setObjectName(u"HelpBrowser"_s);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = new QToolBar(this);
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  layout->addWidget(bar);
  text_ = new QTextBrowser(this);
  // The search path lets relative links and images inside a page resolve against the help folder.
  text_->setSearchPaths({folder_});
  text_->setOpenExternalLinks(true);
  // The pages' style sheet is applied to every page the window shows (the
  // text engine does not follow the pages' own link to it).
  QFile css(QDir(folder_).filePath(u"style.css"_s));
  if (css.open(QIODevice::ReadOnly))
    text_->document()->setDefaultStyleSheet(QString::fromUtf8(css.readAll()));
  layout->addWidget(text_, 1);

  QAction* back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), u"Назад"_s,
                                 text_, &QTextBrowser::backward);
  QAction* forward = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward),
                                    u"Вперед"_s, text_, &QTextBrowser::forward);
  bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), u"Содержание"_s, this,
                 &HelpBrowser::showContents);
  // There is no history yet, so both buttons start disabled; the two connections below keep them
  // in step with the browser's history afterwards.
  back->setEnabled(false);
  forward->setEnabled(false);
  connect(text_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
  connect(text_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
  connect(text_, &QTextBrowser::sourceChanged, this,
          [this] { setWindowTitle(u"Справка — "_s + text_->documentTitle()); });
  resize(760, 620);
}

void HelpBrowser::showTopic(int topic) {
  showPage(helpTopicFileName(topic));
}

void HelpBrowser::showContents() {
  showPage(kHelpContentsFileName.toString());
}

void HelpBrowser::showPage(const QString& fileName) {
  const QString path = QDir(folder_).filePath(fileName);
  if (QFileInfo::exists(path)) {
    text_->setSource(QUrl::fromLocalFile(path));
  } else {
    // Clearing the source makes currentPage return an empty name while the notice is shown. The
    // title is reset by hand because the notice has no document title to follow.
    text_->setSource(QUrl());
    // The path is shown with native separators and HTML-escaped, so a '<' or '&' in it appears
    // literally instead of being read as markup.
    text_->setHtml(u"<h2>Раздел справки не найден</h2><p>Нет файла %1.</p>"_s.arg(
        QDir::toNativeSeparators(path).toHtmlEscaped()));
    setWindowTitle(u"Справка"_s);
  }
  // Each request brings the window back: it is shown if hidden, raised over other windows and
  // given the keyboard focus.
  show();
  raise();
  activateWindow();
}

QString HelpBrowser::currentPage() const {
  return text_->source().isLocalFile() ? QFileInfo(text_->source().toLocalFile()).fileName()
                                       : QString();
}

QString HelpBrowser::currentTitle() const {
  return text_->documentTitle();
}

}  // namespace vx::ui
