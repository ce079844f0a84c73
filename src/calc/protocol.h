#pragma once

#include "model/project.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace vx {

// The link of a protocol line to the working and the grid row to correct.
struct ErrorLink {
  QString row;          // "vgParams" + field name; empty when there is none
  QString workingName;  // SHTREK of the row that was current when recorded
};

struct ProtocolEntry {
  QString text;
  std::optional<ErrorLink> link;  // information lines have none
};

// The protocol of a calculation run: error lines with their links and plain
// information lines. Views listen to its signals.
class Protocol : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  void clear();
  void addInfo(const QString& text);
  void addError(const QString& text, const QString& row, const QString& workingName);

  const std::vector<ProtocolEntry>& entries() const { return entries_; }
  // Error lines since the last clear(); information lines do not count.
  int errorCount() const { return errorCount_; }

 Q_SIGNALS:
  void cleared();
  void entryAdded(int index);

 private:
  std::vector<ProtocolEntry> entries_;
  int errorCount_ = 0;
};

// Brings the working of an error line forward (the first row with exactly
// that name) and returns the grid row to focus; nothing for an information
// line or a working that no longer exists.
std::optional<QString> goToErrorLine(Project& project, const ProtocolEntry& entry);

}  // namespace vx
