#include "automation/ventorix_app.h"

#include "model/errors.h"
#include "model/project_texts.h"
#include "model/variant_convert.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace vx::automation {

VentorixApp::VentorixApp(Project& project, ProjectSession& session, ProjectCommands& commands,
                         UserPrompts& silent, AutomationHost& host)
    : project_(project), session_(session), commands_(commands), silent_(silent), host_(host) {}

// A calculation runs on the program's own thread and lets events through
// while it shows its wait window: a client must not change the project
// under it.
void VentorixApp::refuseWhileBusy() const {
  if (host_.busy()) throw Error(kBusy.toString());
}

double VentorixApp::number(Field field) const {
  refuseWhileBusy();
  const ProjectTable& table = project_.table();
  if (table.isEmpty() || !table.contains(table.current())) return 0.0;
  return variantToDouble(table.value(field));
}

// A value goes into the row being edited; the table refuses any other
// moment with its own message, and nothing changes. An empty project has
// no row to be edited at all.
void VentorixApp::write(Field field, const QVariant& value) {
  refuseWhileBusy();
  ProjectTable& table = project_.table();
  if (table.isEmpty() || !table.contains(table.current()))
    throw ETableError(texts::kNoCurrentRow.toString());
  table.setValue(field, value);
}

double VentorixApp::clearence() const {
  return number(Field::sechvsvetu);
}

void VentorixApp::setClearence(double value) {
  if (!std::isfinite(value)) throw Error(kNotFinite.toString().arg(value));
  write(Field::sechvsvetu, value);
}

double VentorixApp::length() const {
  return number(Field::dlinatupika);
}

void VentorixApp::setLength(double value) {
  if (!std::isfinite(value)) throw Error(kNotFinite.toString().arg(value));
  write(Field::dlinatupika, value);
}

int VentorixApp::turnsCount90() const {
  return static_cast<int>(std::lround(number(Field::CHISLOPOVORTRUB90)));
}

void VentorixApp::setTurnsCount90(int value) {
  write(Field::CHISLOPOVORTRUB90, value);
}

int VentorixApp::turnsCount45() const {
  return static_cast<int>(std::lround(number(Field::CHISLOPOVORTRUB45)));
}

void VentorixApp::setTurnsCount45(int value) {
  write(Field::CHISLOPOVORTRUB45, value);
}

void VentorixApp::addRoad() {
  refuseWhileBusy();
  commands_.add(NewRowKind::Working);
}

// With a name the file is written without any box; an empty name asks the
// user for one in the program's save dialog. A failure reaches the client
// with its reason; the project stays modified and the old file intact.
void VentorixApp::save(const QString& fileName) {
  refuseWhileBusy();
  const bool saved = fileName.isEmpty() ? session_.save() : session_.saveAs(fileName, silent_);
  if (!saved) {
    const QString why = session_.lastError();
    throw Error(why.isEmpty() ? kSaveFailed.toString() : why);
  }
}

void VentorixApp::detach() {
  host_.detach();
}

void VentorixApp::show() {
  host_.showWindow();
}

void VentorixApp::hide() {
  host_.hideWindow();
}

}  // namespace vx::automation
