/*
 * Builds a toolbar over three DocumentPreview tabs and sends each toolbar command to the preview
 * in front, which activePreview finds from the tab widget's current index. The zoom buttons and
 * the editable zoom box both end in applyZoomText, where reports::applyZoomText turns the text
 * into a ZoomState and a normalized text; page buttons call the preview's paging directly, and the
 * page box goes through applyPageText. Previews report page and zoom changes back, but only the
 * front tab's reports reach the boxes, and a tab switch rewrites both boxes from the newly active
 * preview. Export and print entries only emit signals; exportActive writes the file, and every
 * caught Error becomes failed().
 */
#include "ui/documents_panel.h"

#include "reports/export_formats.h"
#include "reports/preview_rules.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {

DocumentsPanel::DocumentsPanel(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  auto* bar = bar_ = new QToolBar(this);
  bar->setIconSize(QSize(18, 18));
  layout->addWidget(bar);

  // Adds a toolbar action whose hint is both tooltip and object name; the object name is what
  // trigger() searches for.
  const auto button = [&](const QString& hint, QStyle::StandardPixmap icon, auto action) {
    QAction* a = bar->addAction(style()->standardIcon(icon), hint, this, action);
    a->setToolTip(hint);
    a->setObjectName(hint);
    return a;
  };
  button(u"Страница целиком"_s, QStyle::SP_TitleBarNormalButton,
         [this] { setZoomText(u"страница"_s); });
  button(u"По ширине"_s, QStyle::SP_ToolBarHorizontalExtensionButton,
         [this] { setZoomText(u"по ширине"_s); });
  button(u"100%"_s, QStyle::SP_DesktopIcon, [this] { setZoomText(u"100%"_s); });
  button(u"Несколько страниц"_s, QStyle::SP_FileDialogListView,
         [this] { setZoomText(u"2 страницы"_s); });
  // The step starts from the factor shown now, so after a fit mode such as "по ширине" zooming in
  // begins at the fitted size.
  button(u"Увеличить"_s, QStyle::SP_ArrowUp,
         [this] { setZoomText(reports::zoomInText(activePreview().effectiveFactor())); });
  zoomBox_ = new QComboBox(this);
  zoomBox_->setEditable(true);
  zoomBox_->addItems(reports::zoomBoxItems());
  zoomBox_->setMinimumContentsLength(10);
  zoomBox_->setToolTip(u"Масштаб"_s);
  zoomBox_->setInsertPolicy(QComboBox::NoInsert);
  bar->addWidget(zoomBox_);
  button(u"Уменьшить"_s, QStyle::SP_ArrowDown,
         [this] { setZoomText(reports::zoomOutText(activePreview().effectiveFactor())); });
  bar->addSeparator();
  button(u"Первая"_s, QStyle::SP_MediaSkipBackward, [this] { activePreview().firstPage(); });
  button(u"Предыдущая"_s, QStyle::SP_MediaSeekBackward, [this] { activePreview().previousPage(); });
  pageBox_ = new QLineEdit(u"1"_s, this);
  pageBox_->setAlignment(Qt::AlignCenter);
  // Any number from 0 to 99999 may be typed; the real page range is enforced by pageFromText and
  // setCurrentPage.
  pageBox_->setValidator(new QIntValidator(0, 99999, pageBox_));
  pageBox_->setMaximumWidth(56);
  pageBox_->setToolTip(u"Номер страницы"_s);
  bar->addWidget(pageBox_);
  button(u"Следующая"_s, QStyle::SP_MediaSeekForward, [this] { activePreview().nextPage(); });
  button(u"Последняя"_s, QStyle::SP_MediaSkipForward, [this] { activePreview().lastPage(); });
  bar->addSeparator();

  exportMenu_ = new QMenu(u"Экспорт"_s, this);
  const auto& formats = reports::exportFormats();
  for (size_t i = 0; i < formats.size(); ++i) {
    QAction* entry = exportMenu_->addAction(formats[i].description + u"..."_s);
    // The index is stored on the entry and captured by the lambda, so exportRequested carries the
    // position in exportFormats().
    entry->setData(static_cast<int>(i));
    connect(entry, &QAction::triggered, this,
            [this, i] { Q_EMIT exportRequested(static_cast<int>(i)); });
  }
  auto* exportButton = new QToolButton(this);
  exportButton->setText(u"Экспорт"_s);
  exportButton->setToolTip(u"Экспорт"_s);
  exportButton->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  exportButton->setMenu(exportMenu_);
  exportButton->setPopupMode(QToolButton::InstantPopup);
  bar->addWidget(exportButton);
  button(u"Печать"_s, QStyle::SP_FileDialogDetailedView, [this] { Q_EMIT printRequested(); });

  tabs_ = new QTabWidget(this);
  const QString captions[] = {u"Проект установки"_s, u"Исходные данные"_s, u"Результаты расчета"_s};
  for (int t = 0; t < 3; ++t) {
    previews_[t] = new DocumentPreview(tabs_);
    tabs_->addTab(previews_[t], captions[t]);
    // Every preview reports its page changes; only the one in front may write the page box.
    connect(previews_[t], &DocumentPreview::currentPageChanged, this, [this, t](int page) {
      if (tabs_->currentIndex() == t) pageBox_->setText(QString::number(page));
    });
    // A zoom of the wheel shows in the box; one of the box keeps its text
    // ("0%" stays, though the preview stops at 25 %).
    connect(previews_[t], &DocumentPreview::zoomChanged, this, [this, t] {
      if (!applying_ && tabs_->currentIndex() == t) showActiveState();
    });
  }
  layout->addWidget(tabs_, 1);

  // Start: the first tab, page width everywhere.
  showActiveState();
  // A switch of tab shows the new preview's zoom and page, which may differ per tab.
  connect(tabs_, &QTabWidget::currentChanged, this, [this] { showActiveState(); });
  // A typed value applies when the user is done with it (Enter, leaving the
  // box), a listed one when it is chosen.
  connect(zoomBox_, &QComboBox::textActivated, this,
          [this](const QString& text) { applyZoomText(text); });
  // Fires on Enter and on focus loss alike; the comparison skips re-applying text that already
  // matches the current zoom, e.g. an entry already applied by textActivated.
  connect(zoomBox_->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    if (zoomBox_->currentText() != reports::zoomBoxText(activePreview().zoom()))
      applyZoomText(zoomBox_->currentText());
  });
  // Leaving the box with the page already shown does nothing.
  connect(pageBox_, &QLineEdit::editingFinished, this, [this] {
    if (pageBox_->text() != QString::number(activePreview().currentPage()))
      applyPageText(pageBox_->text());
  });
}

DocumentsPanel::~DocumentsPanel() {
  // The parts go after the panel (a box losing its focus says so): they
  // must not report to it.
  for (QObject* part : findChildren<QObject*>()) part->disconnect(this);
}

DocumentPreview& DocumentsPanel::preview(Tab tab) const {
  return *previews_[tab];
}

DocumentPreview& DocumentsPanel::activePreview() const {
  // A tab widget without a current tab reports -1; the clamp maps it to the first preview so the
  // index stays within the array.
  return *previews_[std::clamp(tabs_->currentIndex(), 0, 2)];
}

void DocumentsPanel::setCurrentTab(Tab tab) {
  tabs_->setCurrentIndex(tab);
}

void DocumentsPanel::addLeadingActions(const QList<QAction*>& actions, Qt::ToolButtonStyle style) {
  // Each action is inserted before the bar's former first action, so the new ones keep their given
  // order ahead of the old; on an empty bar first is null and insertAction appends.
  QAction* first = bar_->actions().value(0);
  for (QAction* action : actions) {
    bar_->insertAction(first, action);
    // Only actions shown as tool buttons take the style.
    if (auto* button = qobject_cast<QToolButton*>(bar_->widgetForAction(action)))
      button->setToolButtonStyle(style);
  }
  bar_->insertSeparator(first);
}

void DocumentsPanel::trigger(const QString& hint) {
  if (auto* action = findChild<QAction*>(hint)) action->trigger();
}

void DocumentsPanel::setZoomText(const QString& text) {
  showing_ = true;
  // The button's text is put in the box first, so it is seen even when applyZoomText later
  // replaces it with its normalized form.
  zoomBox_->setCurrentText(text);
  showing_ = false;
  applyZoomText(text);
}

void DocumentsPanel::showActiveState() {
  showing_ = true;
  zoomBox_->setCurrentText(reports::zoomBoxText(activePreview().zoom()));
  showing_ = false;
  pageBox_->setText(QString::number(activePreview().currentPage()));
}

void DocumentsPanel::applyZoomText(const QString& text) {
  try {
    QString shown;
    // The text is read against the current zoom and may come back rewritten in shown, which then
    // replaces it in the box; a refusal throws Error, leaving box and preview unchanged.
    const reports::ZoomState zoom = reports::applyZoomText(text, activePreview().zoom(), &shown);
    if (shown != text) {
      showing_ = true;
      zoomBox_->setCurrentText(shown);
      showing_ = false;
    }
    // applying_ blocks the zoomChanged echo for this call only.
    applying_ = true;
    activePreview().setZoom(zoom);
    applying_ = false;
  } catch (const Error& e) {
    Q_EMIT failed(e.message());
  }
}

void DocumentsPanel::applyPageText(const QString& text) {
  try {
    // pageFromText checks the text against the page count; on success the box is rewritten from
    // the page the preview actually shows.
    activePreview().setCurrentPage(reports::pageFromText(text, activePreview().pageCount()));
    pageBox_->setText(QString::number(activePreview().currentPage()));
  } catch (const Error& e) {
    Q_EMIT failed(e.message());
  }
}

void DocumentsPanel::exportActive(int format, const QString& fileName) {
  const auto& formats = reports::exportFormats();
  // An index outside the export list is ignored without a failed() signal.
  if (format < 0 || format >= static_cast<int>(formats.size())) return;
  try {
    reports::exportDocumentToFile(activePreview().document(),
                                  formats[static_cast<size_t>(format)].kind, fileName);
  } catch (const Error& e) {
    Q_EMIT failed(e.message());
  }
}

}  // namespace vx::ui
