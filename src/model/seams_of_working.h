#pragma once

#include "model/seam_table.h"

#include <QObject>

#include <vector>

namespace vx {

class Project;

// The seams of one working as the seams dialog edits them: a list in the
// seams table's order with a current seam, edited one at a time through the
// table's buffer, every change announced so that a grid can follow.
// Positions are 0-based; -1 is "none".
class SeamsOfWorking : public QObject {
  Q_OBJECT

 public:
  SeamsOfWorking(Project& project, int workingId, QObject* parent = nullptr);
  // A pending edit is posted (or a new seam left empty dropped).
  ~SeamsOfWorking() override;

  int workingId() const { return workingId_; }
  int count() const { return static_cast<int>(keys_.size()); }
  SeamKey keyAt(int position) const;
  int positionOf(SeamKey key) const;
  int current() const { return current_; }
  // Moves to another seam, leaving the pending edit as a table does.
  void setCurrent(int position);

  QVariant value(int position, BedField field) const;
  // Puts the seam into edit (making it current) and stores the value; the
  // seams table's reactions run on the buffer.
  void setValue(int position, BedField field, const QVariant& value);

  // Browse, or the state of the current seam's edit.
  EditState state() const;
  bool canPost() const { return state() != EditState::Browse; }

  // A new seam of this working before the current one (at the end when there
  // is none), made current and left in the buffer.
  void insert();
  // Deletes the current seam (a new one not yet posted is simply dropped).
  void removeCurrent();
  void post();
  void cancel();
  // Leaves the buffer: posted when something was entered, else dropped.
  void finishEditing();

  // Puts every seam through edit, runs its derived contents again (as a
  // change of the ash content does) and posts it; then the first seam is
  // current. The seams come from older versions or the file with values the
  // rule never saw.
  void recomputeAll();

 Q_SIGNALS:
  void seamInserted(int position);
  void seamRemoved(int position);
  // Any value of the seam, its derived ones included.
  void seamChanged(int position);
  // The order or the whole list changed: read everything again.
  void seamsReset();
  void currentChanged(int position);
  void stateChanged();

 private:
  enum class Leave { Post, Cancel, Pending };
  bool editingHere() const;
  void leave(Leave how);
  // Sorts the stored seams after a post, keeping the current one current.
  void reorder();

  SeamTable& seams_;
  int workingId_;
  std::vector<SeamKey> keys_;
  int current_ = -1;
};

}  // namespace vx
