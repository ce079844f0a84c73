#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

namespace vx::test {

// Answers every message box that opens while it lives with the button of
// that text (a box of one button with that button) and remembers the boxes'
// texts and captions, so that a test never waits on a box nobody answers.
class BoxAnswerer {
 public:
  explicit BoxAnswerer(QString button) : button_(std::move(button)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || box == last_) return;
      last_ = box;
      texts << box->text();
      captions << box->windowTitle();
      for (QAbstractButton* b : box->buttons())
        if (b->text() == button_ || box->buttons().size() == 1) {
          b->click();
          return;
        }
      // A box without the button would leave the test waiting forever.
      ADD_FAILURE() << "no button " << button_.toStdString() << " on " << box->text().toStdString();
      box->done(0);
    });
    timer_.start(20);
  }
  QStringList texts;
  QStringList captions;

 private:
  QString button_;
  QPointer<QMessageBox> last_;  // answered; a box later at its address is new
  QTimer timer_;
};

}  // namespace vx::test
