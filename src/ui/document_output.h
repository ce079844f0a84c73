#pragma once

#include <QObject>

class QWidget;

namespace vx::ui {

class DocumentsPanel;

// What leaves the program from the preview in front: the export to a file
// chosen in a dialog, the print through the system's print dialog, and the
// page handed to the desktop's word processor ("Редактировать страницу").
class DocumentOutput : public QObject {
  Q_OBJECT

 public:
  DocumentOutput(QWidget& window, DocumentsPanel& documents);

  // format: the index in the export list.
  void exportDocument(int format);
  void print();
  void editPage();

 Q_SIGNALS:
  void failed(const QString& message);

 private:
  QWidget& window_;
  DocumentsPanel& documents_;
};

}  // namespace vx::ui
