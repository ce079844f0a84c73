/*
 * Implements the engine's UserPrompts with Qt widgets parented to parent_: modal message boxes,
 * the project save dialog and one reusable wait label. askYesNo and askYesNoCancel both go through
 * ask, which adds the Russian buttons and maps the clicked one back to an Answer. showWait creates
 * the label on its first call and only changes its text later, centres it on the parent, and lets
 * pending non-input events run so it is drawn before the caller's long work. hideWait only hides
 * the label; the destructor deletes it through the QPointer, which Qt sets to null if the parent
 * already destroyed it.
 */
#include "ui/widget_prompts.h"

#include "ui/file_dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace vx::ui {
namespace {

// Information and any value not listed in the switch reach the final return and get the
// Information icon.
QMessageBox::Icon iconOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::Warning:
      return QMessageBox::Warning;
    case MessageKind::Error:
      return QMessageBox::Critical;
    case MessageKind::Question:
      return QMessageBox::Question;
    case MessageKind::Information:
      break;
  }
  return QMessageBox::Information;
}

}  // namespace

WidgetPrompts::~WidgetPrompts() {
  delete wait_.data();
}

void WidgetPrompts::showMessage(MessageKind kind, const QString& text) {
  // NoButton leaves the box empty so that the one Russian "ОК" button added next is its only
  // button.
  QMessageBox box(iconOf(kind), messageCaption(kind), text, QMessageBox::NoButton, parent_);
  box.addButton(u"ОК"_s, QMessageBox::AcceptRole);
  box.exec();
}

Answer WidgetPrompts::ask(MessageKind kind, const QString& text, bool withCancel) {
  QMessageBox box(iconOf(kind), messageCaption(kind), text, QMessageBox::NoButton, parent_);
  QPushButton* yes = box.addButton(u"Да"_s, QMessageBox::YesRole);
  QPushButton* no = box.addButton(u"Нет"_s, QMessageBox::NoRole);
  // The cancel button exists only when asked for, and only then is it made the button that Escape
  // presses.
  QPushButton* cancel = withCancel ? box.addButton(u"Отмена"_s, QMessageBox::RejectRole) : nullptr;
  box.setDefaultButton(yes);
  if (cancel) box.setEscapeButton(cancel);
  box.exec();
  // Any result that matches neither yes nor no becomes Cancel, even when no cancel button was
  // shown.
  if (box.clickedButton() == yes) return Answer::Yes;
  if (box.clickedButton() == no) return Answer::No;
  return Answer::Cancel;
}

Answer WidgetPrompts::askYesNo(MessageKind kind, const QString& text) {
  return ask(kind, text, false);
}

Answer WidgetPrompts::askYesNoCancel(MessageKind kind, const QString& text) {
  return ask(kind, text, true);
}

std::optional<QString> WidgetPrompts::chooseSaveFile() {
  const QString chosen = chooseProjectToSave(parent_);
  // An empty path from the dialog becomes nullopt, so callers never get an empty file name.
  if (chosen.isEmpty()) return std::nullopt;
  return chosen;
}

void WidgetPrompts::showWait(const QString& text) {
  // The label is built once and reused; later calls only change its text and position.
  if (!wait_) {
    // A borderless strip over the main window: one line in bold red.
    wait_ = new QLabel(parent_, Qt::Tool | Qt::FramelessWindowHint);
    wait_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    wait_->setLineWidth(2);
    wait_->setAlignment(Qt::AlignCenter);
    wait_->setFixedSize(523, 43);
    QFont font = wait_->font();
    font.setBold(true);
    font.setPixelSize(16);
    wait_->setFont(font);
    QPalette palette = wait_->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    wait_->setPalette(palette);
    wait_->setAutoFillBackground(true);
  }
  wait_->setText(text);
  if (parent_) {
    // The label is a separate tool window placed in screen coordinates, so the parent's centre is
    // mapped to global coordinates first.
    const QPoint centre = parent_->mapToGlobal(parent_->rect().center());
    wait_->move(centre - QPoint(wait_->width() / 2, wait_->height() / 2));
  }
  wait_->show();
  // repaint draws the label at once, and processEvents without user input lets the window system
  // show it while clicks and keys stay queued.
  wait_->repaint();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WidgetPrompts::hideWait() {
  if (wait_) wait_->hide();
}

QWidget* WidgetPrompts::waitWindow() const {
  // Null both when the label was never created and when it is hidden.
  return wait_ && wait_->isVisible() ? wait_.data() : nullptr;
}

}  // namespace vx::ui
