#include "ui/help_service.h"

#include "model/help_topics.h"
#include "ui/help_browser.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace vx::ui {
namespace {

constexpr char kTopicProperty[] = "vxHelpTopic";

}  // namespace

HelpService::HelpService(QWidget& window, QString folder)
    : QObject(&window), window_(window), folder_(std::move(folder)) {
  setTopic(&window_, kHelpMainWindow);
  qApp->installEventFilter(this);
}

HelpService::~HelpService() {
  qApp->removeEventFilter(this);
  delete browser_.data();
}

void HelpService::setTopic(QWidget* widget, int topic) {
  widget->setProperty(kTopicProperty, topic);
}

int HelpService::topicOf(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget())
    if (const int topic = w->property(kTopicProperty).toInt(); topic != kHelpNone) return topic;
  return kHelpMainWindow;
}

void HelpService::showTopic(int topic) {
  openBrowser().showTopic(topic);
}

void HelpService::showContents() {
  openBrowser().showContents();
}

// A modal dialog blocks every window but its own: the help window opened
// over one becomes the dialog's, and the main window's again afterwards.
HelpBrowser& HelpService::openBrowser() {
  QWidget* owner = QApplication::activeModalWidget();
  if (!owner) owner = &window_;
  if (browser_ && browser_->parentWidget() != owner) delete browser_.data();
  if (!browser_) browser_ = new HelpBrowser(folder_, owner);
  return *browser_;
}

bool HelpService::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
  // The event reaches the filter once per object on its way up: only the
  // widget it was sent to answers.
  auto* target = qobject_cast<QWidget*>(watched);
  if (!target || (browser_ && target->window() == browser_.data())) return false;
  showTopic(topicOf(target));
  return true;
}

}  // namespace vx::ui
