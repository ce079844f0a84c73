#pragma once

#include "calc/fan_suggestions.h"

#include <QWidget>

#include <vector>

class QLabel;
class QTableWidget;

namespace vx::ui {

// "Подходящие вентиляторы": the fans, blade angles and schemes that meet the
// working's duty, best first. Choosing a line announces it; the fan window
// then shows that fan and angle.
class FanSuggestionList : public QWidget {
  Q_OBJECT

 public:
  explicit FanSuggestionList(QWidget* parent = nullptr);

  void setSuggestions(std::vector<FanSuggestion> suggestions);
  // Why there is no list (the working cannot be computed, no fan meets it).
  void setMessage(const QString& text);
  // What taking the chosen line changes besides the fan; empty: nothing.
  void setSchemeNote(const QString& text);
  const std::vector<FanSuggestion>& suggestions() const { return suggestions_; }
  QTableWidget& table() const { return *table_; }

 Q_SIGNALS:
  void chosen(const vx::FanSuggestion& suggestion);

 private:
  std::vector<FanSuggestion> suggestions_;
  QLabel* message_ = nullptr;
  QLabel* schemeNote_ = nullptr;
  QTableWidget* table_ = nullptr;
};

}  // namespace vx::ui
