/*
 * Checks and parses what the user types for a fan: names, blade angles and speeds. It also orders
 * a family's curves and fits a parabola through two points. makeFanChoice packs a chosen fan and
 * curve, with its XML and report picture, into a FanChoice. writeFanChoice copies that choice
 * either into a Doc or into the project table, switching the table to editing when it is only
 * browsing.
 */
#include "ductfan/fan_editing.h"

#include "ductfan/working_point.h"
#include "model/project.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace vx {

QString fanNameCharacterError(const QString& name) {
  // The message is returned for the first forbidden character found. An empty result means the
  // name is allowed.
  for (const QChar c : {u':', u'/', u'\\', u';'})
    if (name.contains(c)) return texts::kFanNameBadCharacters.toString();
  return {};
}

QString fanNameTakenError(const FanDatabase& database, const QString& name) {
  // The comparison ignores letter case, so "Fan" and "FAN" clash.
  return database.indexOfName(name) >= 0 ? texts::kFanNameTaken.toString() : QString();
}

namespace {

// A whole number as the user types it: digits with an optional sign,
// surrounding blanks ignored.
std::optional<int> parseWhole(const QString& text) {
  bool ok = false;
  // toInt refuses decimals, empty text and values outside int, so "12.0" gives nothing.
  const int v = text.trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return v;
}

}  // namespace

std::optional<int> parseBladeAngle(const QString& text) {
  const auto v = parseWhole(text);
  // Both bounds are inclusive: -90 and 90 are accepted.
  if (!v || *v < -90 || *v > 90) return std::nullopt;
  return v;
}

std::optional<int> parseRotSpeed(const QString& text) {
  const auto v = parseWhole(text);
  // A speed of 0 is accepted.
  if (!v || *v < 0) return std::nullopt;
  return v;
}

QString curveCaption(const CoolAngle& curve) {
  return u"%1°, %2 об/мин"_s.arg(curve.Angle).arg(curve.RotSpeed);
}

void sortCurves(CoolAngleList& curves) {
  std::vector<CoolAngle> items;
  items.reserve(static_cast<size_t>(curves.count()));
  for (int i = 0; i < curves.count(); ++i) items.push_back(curves[i]);
  // The stable sort orders by angle, then by speed, and keeps the original order of exact ties.
  std::stable_sort(items.begin(), items.end(), [](const CoolAngle& a, const CoolAngle& b) {
    return a.Angle != b.Angle ? a.Angle < b.Angle : a.RotSpeed < b.RotSpeed;
  });
  curves.clear();
  // addAngle keeps equal angles in the order they come, which is now the
  // order of the speeds.
  for (CoolAngle& item : items) curves[curves.addAngle(item.Angle)] = std::move(item);
}

// The fit is H = A − B·Q² through both points. For (1, 100) and (2, 70): B = (70−100)/(1−4) = 10
// and A = 100 + 10 = 110, so H(2) = 110 − 40 = 70.
std::optional<Parabola> fitParabola(double Q1, double H1, double Q2, double H2) {
  if (Q1 == Q2) return std::nullopt;
  const bool firstLarger = Q1 > Q2;
  const double Qa = firstLarger ? Q1 : Q2, Ha = firstLarger ? H1 : H2;
  const double Qb = firstLarger ? Q2 : Q1, Hb = firstLarger ? H2 : H1;
  Parabola p;
  p.B = (Ha - Hb) / (Qb * Qb - Qa * Qa);
  p.A = Hb + p.B * Qb * Qb;
  // Flows of equal size and opposite sign make the denominator zero. The finiteness check refuses
  // them.
  if (!std::isfinite(p.A) || !std::isfinite(p.B)) return std::nullopt;
  return p;
}

void scaleDatabaseToScheme(FanDatabase& database, int schemeCode) {
  for (CoolerStore& fan : database.fans()) scaleToScheme(fan, schemeCode);
}

FanChoice makeFanChoice(const CoolerStore& fan, int curve, FanChart chart) {
  FanChoice choice;
  choice.Fan = fan.Name;
  choice.ActiveCoolerAngle = curve;
  // Raises std::out_of_range for a curve the fan does not have.
  choice.CoolerAngle = fan.NormalCharacter.Angles[curve].Angle;
  choice.CoolerStore = fan.saveToXml();
  // The chart is taken by value, so marking the curve and the title leaves the caller's chart
  // unchanged.
  chart.selectedCurve = curve;
  chart.title = fan.Name;
  choice.COOLCHARPIC = reportFanChart(chart, fan.NormalCharacter);
  return choice;
}

void writeFanChoice(Doc& d, const FanChoice& choice) {
  d.Fan = choice.Fan;
  d.ActiveCoolerAngle = choice.ActiveCoolerAngle;
  d.CoolerAngle = choice.CoolerAngle;
  d.CoolerStore = choice.CoolerStore;
  d.COOLCHARPIC = choice.COOLCHARPIC;
}

void writeFanChoice(Project& project, const FanChoice& choice) {
  ProjectTable& table = project.table();
  // Only a browsing table is switched to editing. Any other state is left as it is.
  if (table.state() == EditState::Browse) table.edit();
  table.setValue(Field::Fan, choice.Fan);
  table.setValue(Field::ActiveCoolerAngle, choice.ActiveCoolerAngle);
  table.setValue(Field::CoolerAngle, choice.CoolerAngle);
  table.setValue(Field::CoolerStore, choice.CoolerStore);
  // The picture is wrapped in a QVariant so the table can hold it.
  table.setValue(Field::COOLCHARPIC, QVariant::fromValue(choice.COOLCHARPIC));
}

}  // namespace vx
