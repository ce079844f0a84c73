#pragma once

#include "reports/prepared_document.h"
#include "ui/document_preview.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QMenu;
class QTabWidget;
class QToolBar;

namespace vx::ui {

// The document panel: the three previews on their tabs ("Проект
// установки", "Исходные данные", "Результаты расчета") under one toolbar
// whose zoom, page and output commands act on the preview in front.
class DocumentsPanel : public QWidget {
  Q_OBJECT

 public:
  enum Tab { ProjectTab, InputTab, ResultsTab };

  explicit DocumentsPanel(QWidget* parent = nullptr);
  ~DocumentsPanel() override;

  DocumentPreview& preview(Tab tab) const;
  DocumentPreview& activePreview() const;
  void setCurrentTab(Tab tab);

  QComboBox& zoomBox() const { return *zoomBox_; }
  QLineEdit& pageBox() const { return *pageBox_; }
  // One entry per export format, in the formats' order; the main window's
  // "Файл" menu shows the same entries.
  QMenu& exportMenu() const { return *exportMenu_; }

  // Commands of the window that lead the toolbar (the run and the
  // document, shown by name; undo and redo, by icon), before the ones
  // added earlier and the preview's own.
  void addLeadingActions(const QList<QAction*>& actions,
                         Qt::ToolButtonStyle style = Qt::ToolButtonTextOnly);

  // The buttons of the toolbar, by their hints: "Увеличить", "Уменьшить",
  // "Страница целиком", … (for the main window's own and for tests).
  void trigger(const QString& hint);

  // Writes the active preview's document in the format (the export list's
  // index) to the file; failures go to failed().
  void exportActive(int format, const QString& fileName);

 Q_SIGNALS:
  // A command failed: the text for the user's error display.
  void failed(const QString& message);
  // The user chose an export entry: the main window asks for the file.
  void exportRequested(int format);
  void printRequested();

 private:
  // The box shows the text and the active preview takes it.
  void setZoomText(const QString& text);
  void applyZoomText(const QString& text);
  void showActiveState();
  void applyPageText(const QString& text);

  QToolBar* bar_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  DocumentPreview* previews_[3] = {};
  QComboBox* zoomBox_ = nullptr;
  QLineEdit* pageBox_ = nullptr;
  QMenu* exportMenu_ = nullptr;
  bool showing_ = false;   // the box shows a state, it does not apply one
  bool applying_ = false;  // the active preview takes the box's zoom
};

}  // namespace vx::ui
