#include "ui/main_window.h"

#include "calc/calculation_run.h"
#include "calc/derived_inputs.h"
#include "model/grid_rows.h"
#include "model/variant_convert.h"
#include "reports/export_formats.h"
#include "ui/documents_panel.h"
#include "ui/look_and_feel.h"
#include "ui/project_tree_model.h"
#include "ui/protocol_model.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QStandardPaths>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {
namespace {

const QString kProjectFilter = u"Проекты ВЕНТОРИКС (*.vnx)"_s;

}  // namespace

MainWindow::MainWindow(QSettings& store, QWidget* parent)
    : QMainWindow(parent),
      store_(store),
      session_(project_, prompts_,
               SessionHooks{[this](const QString& line) { protocol_.addInfo(line); },
                            [this] {
                              summaries_.clear();
                              document_.clear();
                              for (auto tab : {DocumentsPanel::ProjectTab, DocumentsPanel::InputTab,
                                               DocumentsPanel::ResultsTab})
                                documents_->preview(tab).clear();
                            },
                            [this] {
                              document_.clear();
                              documents_->preview(DocumentsPanel::ProjectTab).clear();
                            }},
               &record_) {
  installCalculationRules(project_);
  look_ = new LookAndFeel(this);
  setAcceptDrops(true);
  buildPanels();
  buildMenus();
  readSettings();
  connect(&project_, &Project::captionRefreshRequested, this, &MainWindow::refreshCaption);
  connect(&project_, &Project::modifiedChanged, this, &MainWindow::refreshCaption);
  connect(&project_, &Project::gridRowsRefreshRequested, this, &MainWindow::refreshParameters);
  connect(&project_, &Project::bulkUpdateFinished, this, &MainWindow::refreshParameters);
  refreshCaption();
  refreshParameters();
}

MainWindow::~MainWindow() {
  // The panels and models read the project: they go while it is still there.
  project_.disconnect(this);
  protocol_.disconnect(this);
  delete treeDock_;
  delete sourceDock_;
  delete protocolDock_;
  delete documents_;
  delete treeModel_;
  delete protocolModel_;
}

void MainWindow::buildPanels() {
  documents_ = new DocumentsPanel(this);
  setCentralWidget(documents_);
  connect(documents_, &DocumentsPanel::failed, this, &MainWindow::showError);
  connect(documents_, &DocumentsPanel::exportRequested, this, &MainWindow::exportDocument);
  connect(documents_, &DocumentsPanel::printRequested, this, &MainWindow::printDocument);

  // The tree with its buttons.
  auto* treePanel = new QWidget(this);
  auto* treeLayout = new QVBoxLayout(treePanel);
  treeLayout->setContentsMargins(2, 2, 2, 2);
  auto* treeBar = new QToolBar(treePanel);
  treeBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  const auto command = [this](auto action) {
    return [this, action] {
      try {
        action();
      } catch (const Error& e) {
        project_.table().cancel();
        showError(e.message());
      }
    };
  };
  // A new row is named by the user at once, in place.
  const auto add = [this](NewRowKind kind) {
    if (commands_.add(kind) == 0) return;
    tree_->edit(treeModel_->indexOf(project_.table().current()));
  };
  treeBar->addAction(u"Выработку"_s, this, command([add] { add(NewRowKind::Working); }))
      ->setToolTip(u"Добавить выработку"_s);
  treeBar
      ->addAction(u"Спаренную выработку"_s, this,
                  command([add] { add(NewRowKind::PairedWorking); }))
      ->setToolTip(u"Добавить выработку в группу"_s);
  treeBar->addAction(u"Группу"_s, this, command([add] { add(NewRowKind::Group); }))
      ->setToolTip(u"Добавить группу спаренных выработок"_s);
  treeBar->addAction(u"Копировать"_s, this, command([this] { commands_.copyCurrent(); }));
  treeBar->addAction(u"Удалить"_s, this, command([this] { commands_.deleteCurrent(); }));
  treeLayout->addWidget(treeBar);
  treeModel_ = new ProjectTreeModel(project_, commands_, this);
  tree_ = new QTreeView(treePanel);
  tree_->setModel(treeModel_);
  tree_->setHeaderHidden(true);
  tree_->setDragDropMode(QAbstractItemView::InternalMove);
  tree_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  treeLayout->addWidget(tree_);
  connect(treeModel_, &ProjectTreeModel::refused, this, &MainWindow::showError);
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            const RowKey key = treeModel_->keyOf(current);
            if (key != 0 && key != project_.table().current()) project_.table().setCurrent(key);
          });
  connect(&project_, &Project::currentRowChanged, this, [this](RowKey key) {
    const QModelIndex at = treeModel_->indexOf(key);
    if (at.isValid() && tree_->currentIndex() != at) tree_->setCurrentIndex(at);
  });
  treeDock_ = new QDockWidget(u"Дерево проекта"_s, this);
  treeDock_->setObjectName(u"dpTree"_s);
  treeDock_->setWidget(treePanel);
  addDockWidget(Qt::LeftDockWidgetArea, treeDock_);

  // The parameters of the focused working, read-only until the grid comes.
  parameters_ = new QTableWidget(0, 2, this);
  parameters_->setHorizontalHeaderLabels({u"Параметр"_s, u"Значение"_s});
  parameters_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  parameters_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  parameters_->verticalHeader()->hide();
  parameters_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sourceDock_ = new QDockWidget(u"Исходные данные"_s, this);
  sourceDock_->setObjectName(u"dpSource"_s);
  sourceDock_->setWidget(parameters_);
  addDockWidget(Qt::LeftDockWidgetArea, sourceDock_);
  splitDockWidget(treeDock_, sourceDock_, Qt::Vertical);

  protocolModel_ = new ProtocolModel(protocol_, project_, this);
  protocolList_ = new QListView(this);
  protocolList_->setModel(protocolModel_);
  protocolList_->setIconSize(QSize(16, 16));
  connect(protocolList_, &QListView::activated, protocolModel_, &ProtocolModel::activate);
  protocolDock_ = new QDockWidget(u"Протокол расчета"_s, this);
  protocolDock_->setObjectName(u"dpProtocol"_s);
  protocolDock_->setWidget(protocolList_);
  addDockWidget(Qt::BottomDockWidgetArea, protocolDock_);
  connect(&protocol_, &Protocol::entryAdded, protocolList_,
          [this] { protocolList_->scrollToBottom(); });
}

void MainWindow::buildMenus() {
  QMenu* file = menuBar()->addMenu(u"&Файл"_s);
  file->addAction(u"&Создать"_s, QKeySequence(u"Ctrl+N"_s), this,
                  [this] { session_.newProject(); });
  file->addAction(u"&Открыть..."_s, QKeySequence(u"Ctrl+O"_s), this, [this] {
    if (!session_.checkSaved()) return;
    const QString name =
        QFileDialog::getOpenFileName(this, u"Открыть проект"_s, QString(), kProjectFilter);
    if (!name.isEmpty()) openFile(name);
  });
  saveAction_ = file->addAction(u"&Сохранить"_s, QKeySequence(u"Ctrl+S"_s), this,
                                [this] { session_.save(); });
  file->addAction(u"Сохранить как..."_s, this, [this] {
    if (const std::optional<QString> name = prompts_.chooseSaveFile()) session_.saveAs(*name);
  });
  QMenu* exports = file->addMenu(u"Экспорт"_s);
  exports->addActions(documents_->exportMenu().actions());
  file->addSeparator();
  file->addAction(u"&Печать..."_s, QKeySequence(u"Ctrl+P"_s), this, &MainWindow::printDocument);
  file->addSeparator();
  recentMenu_ = file->addMenu(u"Последние проекты"_s);
  file->addSeparator();
  file->addAction(u"В&ыход"_s, this, &QWidget::close);

  QMenu* calc = menuBar()->addMenu(u"Расчет"_s);
  calc->addAction(u"Расчет"_s, QKeySequence(Qt::Key_F9), this, &MainWindow::calculate);
  documentAction_ = calc->addAction(u"Проект установки"_s, this, &MainWindow::prepareDocument);
  calc->addAction(u"Редактировать страницу"_s, this, &MainWindow::editPage);

  QMenu* view = menuBar()->addMenu(u"&Вид"_s);
  for (QDockWidget* dock : {treeDock_, sourceDock_, protocolDock_})
    view->addAction(dock->toggleViewAction());
  look_->buildMenu(*view->addMenu(u"Оболочка"_s));

  QMenu* help = menuBar()->addMenu(u"Справка"_s);
  help->addAction(u"О программе..."_s, this, [this] { showAbout(); });
}

// "О программе": the version and how to reach the maker; the links open in
// the desktop's browser and mail program.
void MainWindow::showAbout() {
  QDialog dialog(this);
  dialog.setWindowTitle(u"О программе"_s);
  auto* layout = new QVBoxLayout(&dialog);
  auto* text = new QLabel(
      u"<p style='font-size:14pt'><b>ВЕНТОРИКС</b></p>"
      u"<p>Расчет проветривания подготовительных выработок<br>и проект установки ВМП</p>"
      u"<p>Версия: "_s +
          programVersion().toHtmlEscaped() +
          u"</p><p><a href='https://norvelo.example/ventorix'>norvelo.example/ventorix</a><br>"
          u"<a href='mailto:ventorix@norvelo.example'>ventorix@norvelo.example</a></p>"_s,
      &dialog);
  text->setOpenExternalLinks(true);
  text->setTextInteractionFlags(Qt::TextBrowserInteraction);
  layout->addWidget(text);
  auto* buttons = new QDialogButtonBox(&dialog);
  buttons->addButton(u"ОК"_s, QDialogButtonBox::AcceptRole);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  layout->addWidget(buttons);
  dialog.exec();
}

void MainWindow::buildRecentMenu() {
  recentMenu_->clear();
  for (const QString& name : session_.recentFiles())
    recentMenu_->addAction(name, this, [this, name] {
      if (session_.checkSaved()) openFile(name);
    });
  recentMenu_->setEnabled(!session_.recentFiles().isEmpty());
}

void MainWindow::refreshCaption() {
  setWindowTitle(session_.caption());
  if (saveAction_) saveAction_->setEnabled(project_.isModified());
  buildRecentMenu();
}

void MainWindow::refreshParameters() {
  if (project_.inBulkUpdate()) return;
  const RowKey key = project_.table().current();
  const bool working = key != 0 && project_.table().contains(key) && !project_.currentIsGroup();
  parameters_->setEnabled(working);
  if (documentAction_) documentAction_->setEnabled(working);
  parameters_->setRowCount(0);
  if (!working) return;
  for (const GridRow& row : gridRows()) {
    const std::optional<Field> field = gridRowField(row);
    if (!field || fieldInfo(*field).type == FieldType::Picture) continue;
    const int r = parameters_->rowCount();
    parameters_->insertRow(r);
    parameters_->setItem(r, 0, new QTableWidgetItem(row.caption.toString()));
    parameters_->setItem(
        r, 1, new QTableWidgetItem(variantToString(project_.table().storedValue(key, *field))));
  }
}

void MainWindow::showError(const QString& message) {
  prompts_.showMessage(MessageKind::Error, message);
}

bool MainWindow::openFile(const QString& fileName) {
  const bool opened = session_.openProject(fileName);
  buildRecentMenu();
  return opened;
}

void MainWindow::calculate() {
  CalcRunHooks hooks;
  hooks.prepareSummaries = [this] {
    summaries_.prepare(project_);
    documents_->preview(DocumentsPanel::InputTab).setDocument(summaries_.input());
    documents_->preview(DocumentsPanel::ResultsTab).setDocument(summaries_.results());
  };
  hooks.clearSummaries = [this] {
    summaries_.clear();
    documents_->preview(DocumentsPanel::InputTab).clear();
    documents_->preview(DocumentsPanel::ResultsTab).clear();
  };
  hooks.prepareProjectDocument = [this] { prepareDocument(); };
  hooks.fanCache = &fans_;
  try {
    runCalculation(project_, protocol_, record_, prompts_, hooks, CalcPipeline{},
                   calcSettingsFrom(settings_.coolerEdit));
  } catch (const Error& e) {
    showError(e.message());
  }
}

void MainWindow::prepareDocument() {
  try {
    WaitPanel wait(prompts_, u"Пожалуйста, подождите. Идет подготовка документа."_s);
    if (!document_.prepare(project_, record_, prompts_)) return;
    wait.close();
    documents_->preview(DocumentsPanel::ProjectTab).setDocument(document_.document());
    documents_->setCurrentTab(DocumentsPanel::ProjectTab);
  } catch (const Error& e) {
    showError(e.message());
  }
}

void MainWindow::exportDocument(int format) {
  const auto& formats = reports::exportFormats();
  if (format < 0 || format >= static_cast<int>(formats.size())) return;
  if (documents_->activePreview().pageCount() == 0) {
    showError(reports::kEmptyDocument.toString());
    return;
  }
  const reports::ExportFormat& f = formats[static_cast<size_t>(format)];
  QString name = QFileDialog::getSaveFileName(this, f.description, QString(), f.filter);
  if (name.isEmpty()) return;
  if (QFileInfo(name).suffix().isEmpty()) name += u'.' + f.extension;
  documents_->exportActive(format, name);
}

// The engine has no page designer: the page in front goes to the desktop's
// word processor as RTF, where the engineer can adjust its wording.
void MainWindow::editPage() {
  const DocumentPreview& preview = documents_->activePreview();
  if (preview.pageCount() == 0) return;
  reports::PreparedDocument page;
  page.title = preview.document().title;
  page.pages.push_back(preview.document().pages[static_cast<size_t>(preview.currentPage() - 1)]);
  const QString file = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                           .filePath(u"ventorix-page-%1.rtf"_s.arg(preview.currentPage()));
  try {
    reports::exportDocumentToFile(page, reports::ExportKind::Rtf, file);
  } catch (const Error& e) {
    showError(e.message());
    return;
  }
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
    showError(u"Не удалось открыть страницу в текстовом редакторе: "_s + file);
}

void MainWindow::printDocument() {
  const reports::PreparedDocument& doc = documents_->activePreview().document();
  if (doc.isEmpty()) return;
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  QPainter painter;
  for (size_t i = 0; i < doc.pages.size(); ++i) {
    const reports::PreparedPage& page = doc.pages[i];
    printer.setPageOrientation(page.size.width() > page.size.height() ? QPageLayout::Landscape
                                                                      : QPageLayout::Portrait);
    if (i == 0 ? !painter.begin(&printer) : !printer.newPage()) break;
    const QRectF paper = printer.pageRect(QPrinter::DevicePixel);
    const double scale =
        std::min(paper.width() / page.size.width(), paper.height() / page.size.height());
    painter.save();
    painter.scale(scale, scale);
    reports::paintPage(painter, page);
    painter.restore();
  }
  if (painter.isActive()) painter.end();
}

void MainWindow::readSettings() {
  settings_ = readAppSettings(store_);
  session_.setRecentFiles(settings_.recentFiles);
  const WindowPlacement& w = settings_.window;
  resize(w.width.value_or(998), w.height.value_or(778));
  if (w.left && w.top) move(*w.left, *w.top);
  if (w.windowState == 2) setWindowState(Qt::WindowMaximized);
  // The panels' layout of an older version is forgotten.
  if (keepLayoutsOfThisVersion(store_, settings_, programVersion()))
    restoreState(store_.value(u"Main/Layout/State"_s).toByteArray());
  buildRecentMenu();
}

void MainWindow::writeSettings() {
  settings_.recentFiles = session_.recentFiles();
  settings_.window.windowState = isMaximized() ? 2 : isMinimized() ? 1 : 0;
  if (!isMaximized() && !isMinimized()) {
    settings_.window.width = width();
    settings_.window.height = height();
    settings_.window.left = x();
    settings_.window.top = y();
  }
  writeAppSettings(store_, settings_, programVersion());
  store_.setValue(u"Main/Layout/State"_s, saveState());
  store_.sync();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!session_.checkSaved()) {
    event->ignore();
    return;
  }
  writeSettings();
  event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty() || !urls.front().isLocalFile()) return;
  event->acceptProposedAction();
  if (session_.checkSaved()) openFile(urls.front().toLocalFile());
}

}  // namespace vx::ui
