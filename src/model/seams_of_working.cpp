/*
 * Keeps an ordered list of keys for one working's seams and a current position, mirrors the seam
 * table, and signals each change to a view. Edits go into the table's single buffer. leave() ends
 * an edit by posting or cancelling it and then fixes the list. reorder() sorts again after a post
 * because names set the order. A seam being inserted sits in keys_ before it is stored, so the
 * list can hold a key that rowsOf does not return yet.
 */
#include "model/seams_of_working.h"

#include "model/project.h"

#include <algorithm>

namespace vx {

SeamsOfWorking::SeamsOfWorking(Project& project, int workingId, QObject* parent)
    : QObject(parent),
      seams_(project.seams()),
      workingId_(workingId),
      keys_(seams_.rowsOf(workingId)),
      current_(keys_.empty() ? -1 : 0) {}

SeamsOfWorking::~SeamsOfWorking() {
  // Only an edit of this working's seams is finished here; a buffered seam of another working is
  // left alone.
  if (editingHere()) seams_.postPending();
}

SeamKey SeamsOfWorking::keyAt(int position) const {
  return position >= 0 && position < count() ? keys_[static_cast<size_t>(position)] : 0;
}

int SeamsOfWorking::positionOf(SeamKey key) const {
  const auto it = std::find(keys_.begin(), keys_.end(), key);
  return it == keys_.end() ? -1 : static_cast<int>(it - keys_.begin());
}

bool SeamsOfWorking::editingHere() const {
  // The table's buffer may hold a seam of another working, and that counts as no edit here.
  return seams_.editing() != 0 && positionOf(seams_.editing()) >= 0;
}

EditState SeamsOfWorking::state() const {
  return editingHere() ? seams_.state() : EditState::Browse;
}

QVariant SeamsOfWorking::value(int position, BedField field) const {
  return seams_.value(keyAt(position), field);
}

void SeamsOfWorking::reorder() {
  const SeamKey currentKey = keyAt(current_);
  std::vector<SeamKey> sorted = seams_.rowsOf(workingId_);
  // A seam being started is not stored yet; it keeps its place.
  if (editingHere() && seams_.state() == EditState::Insert) {
    // The new seam goes back to its old position, clipped to the end of the sorted list.
    const int at = std::min(positionOf(seams_.editing()), static_cast<int>(sorted.size()));
    sorted.insert(sorted.begin() + at, seams_.editing());
  }
  // An unchanged order emits no signal.
  if (sorted == keys_) return;
  keys_ = std::move(sorted);
  Q_EMIT seamsReset();
  const int now = positionOf(currentKey);
  current_ = now >= 0 ? now : (keys_.empty() ? -1 : 0);
  Q_EMIT currentChanged(current_);
}

void SeamsOfWorking::leave(Leave how) {
  if (!editingHere()) return;
  const SeamKey key = seams_.editing();
  const bool started = seams_.state() == EditState::Insert;
  // Pending stores only a buffer that had a value set, so a new seam left empty is dropped.
  const bool store = how == Leave::Post || (how == Leave::Pending && seams_.bufferModified());
  if (store)
    seams_.post();
  else
    seams_.cancel();
  if (started && !store) {
    // Back to the seam that was current before the new one.
    const int at = positionOf(key);
    keys_.erase(keys_.begin() + at);
    Q_EMIT seamRemoved(at);
    // For example, with keys a, new, b and the new seam dropped at 1, current becomes 1, which is
    // b. A list left empty gives -1.
    current_ = std::min(at, count() - 1);
    Q_EMIT currentChanged(current_);
  } else {
    Q_EMIT seamChanged(positionOf(key));
    if (store) reorder();
  }
  Q_EMIT stateChanged();
}

void SeamsOfWorking::setCurrent(int position) {
  const SeamKey target = keyAt(position);
  // An invalid position, or the current one, changes nothing and keeps any pending edit.
  if (target == 0 || position == current_) return;
  if (editingHere() && seams_.editing() != target) leave(Leave::Pending);
  // Leaving may post and reorder, or drop a new seam, so the target's position is looked up again.
  const int now = positionOf(target);
  if (now < 0 || now == current_) return;
  current_ = now;
  Q_EMIT currentChanged(current_);
}

void SeamsOfWorking::setValue(int position, BedField field, const QVariant& value) {
  const SeamKey key = keyAt(position);
  if (key == 0) return;
  setCurrent(position);
  // The seam enters the buffer on its first value only, and later values go to the same buffer.
  if (seams_.editing() != key) {
    seams_.edit(key);
    Q_EMIT stateChanged();
  }
  seams_.setValue(key, field, value);
  Q_EMIT seamChanged(positionOf(key));
}

void SeamsOfWorking::insert() {
  leave(Leave::Pending);
  // The new seam takes the current seam's position and pushes it down one place. With no current
  // seam it goes at the end.
  const int at = current_ < 0 ? count() : current_;
  const SeamKey key = seams_.insert(workingId_);
  keys_.insert(keys_.begin() + at, key);
  current_ = at;
  Q_EMIT seamInserted(at);
  Q_EMIT currentChanged(current_);
  Q_EMIT stateChanged();
}

void SeamsOfWorking::removeCurrent() {
  const SeamKey key = keyAt(current_);
  if (key == 0) return;
  const bool wasEditing = editingHere();
  // The table drops a buffered new seam instead of erasing a stored row.
  seams_.remove(key);
  const int at = current_;
  keys_.erase(keys_.begin() + at);
  Q_EMIT seamRemoved(at);
  current_ = std::min(at, count() - 1);
  Q_EMIT currentChanged(current_);
  if (wasEditing) Q_EMIT stateChanged();
}

void SeamsOfWorking::post() {
  leave(Leave::Post);
}

void SeamsOfWorking::cancel() {
  leave(Leave::Cancel);
}

void SeamsOfWorking::finishEditing() {
  leave(Leave::Pending);
}

void SeamsOfWorking::recomputeAll() {
  leave(Leave::Pending);
  // The keys are read before the loop. Setting ZOLNOSTUGLA to its own value triggers the table's
  // rules for that field, and each post stores the seam and marks the project changed.
  for (SeamKey key : seams_.rowsOf(workingId_)) {
    seams_.edit(key);
    seams_.setValue(key, BedField::ZOLNOSTUGLA, seams_.value(key, BedField::ZOLNOSTUGLA));
    seams_.post();
  }
  // The list is rebuilt from storage and announced as a reset, so views read everything again.
  keys_ = seams_.rowsOf(workingId_);
  current_ = keys_.empty() ? -1 : 0;
  Q_EMIT seamsReset();
  Q_EMIT currentChanged(current_);
  Q_EMIT stateChanged();
}

}  // namespace vx
