#pragma once

#include <QLabel>

namespace vx {
class Project;
}

namespace vx::ui {

// A short note under the calculation's protocol naming the workings whose
// working point lies left of their fan curve's pressure maximum. It is not
// part of the protocol: the protocol stays the run's own. Hidden while no
// working has such a point.
class StabilityNote : public QLabel {
  Q_OBJECT

 public:
  explicit StabilityNote(Project& project, QWidget* parent = nullptr);

  // Looks at the stored results of every working again.
  void refresh();

 private:
  Project& project_;
};

}  // namespace vx::ui
