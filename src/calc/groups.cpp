#include "calc/calc_steps.h"
#include "calc/calc_texts.h"
#include "model/errors.h"
#include "model/formula.h"
#include "model/number_format.h"
#include "model/variant_convert.h"

#include <QLocale>

#include <map>
#include <optional>

namespace vx {
namespace {

// What the phase keeps of one group while it runs.
struct Group {
  QString name;
  int workings = 0;
  double sumIppoln = 0;
  double sumIppolnug = 0;
  std::optional<double> largest;  // the largest delivery (halved for schemes 6 and 8)
  RowKey largestWorking = 0;
  double air = 0;  // the sum of air quantities at the fans
  QString deliveries;
  bool hasSupplier = false;
  double supplierIpar = 0;
  double supplierIparug = 0;
  int supplierNper = 0;
};

bool twinFans(int scheme) {
  return scheme == 6 || scheme == 8;
}

// A number as the list of deliveries shows it: the shortest text of up to
// 15 significant digits with the user's decimal separator.
QString number(double v) {
  return formatShortest(v, QLocale());
}

QString deliveryText(double Qv, int scheme) {
  return twinFans(scheme) ? number(Qv / 2) + u';' + number(Qv / 2) : number(Qv);
}

[[noreturn]] void groupError(QStringView text, int groupId) {
  throw ECalcException(text.toString().arg(groupId), gridRow(u"VOZDUHOPODACHA"));
}

}  // namespace

void calcGroups(CalcContext& ctx) {
  ProjectTable& table = ctx.project.table();
  const auto get = [&](RowKey key, Field f) { return variantToDouble(table.storedValue(key, f)); };
  const auto getInt = [&](RowKey key, Field f) { return variantToInt(table.storedValue(key, f)); };

  std::map<int, Group> groups;
  std::vector<RowKey> workings;
  for (RowKey key : table.rowsInOrder()) {
    if (getInt(key, Field::IS_GROUP) == 1)
      groups[getInt(key, Field::ID)].name = variantToString(table.storedValue(key, Field::shtrek));
    else
      workings.push_back(key);
  }

  // Pass 1: counts, sums, the largest delivery and the air-supplying working.
  for (RowKey key : workings) {
    const int parent = getInt(key, Field::PARENT_ID);
    if (parent == 0) continue;
    table.setCurrent(key);
    Group& g = groups[parent];
    ++g.workings;
    g.sumIppoln += get(key, Field::Ippoln);
    g.sumIppolnug += get(key, Field::Ippolnug);
    const double Qv = get(key, Field::Qvr);
    const double m = twinFans(getInt(key, Field::COOLING_SCHEME_CODE)) ? Qv / 2 : Qv;
    if (!g.largest || *g.largest < m) {
      g.largest = m;
      g.largestWorking = key;
    }
    if (getInt(key, Field::VOZDUHOPODACHA) != 0) {
      if (g.hasSupplier) groupError(texts::kSeveralSuppliers, parent);
      g.hasSupplier = true;
      g.supplierIpar = get(key, Field::Ipar);
      g.supplierIparug = get(key, Field::Iparug);
      g.supplierNper = getInt(key, Field::Nper);
    }
  }

  // Pass 2: the air at the fans and the list of deliveries.
  for (auto& [id, g] : groups) g.air = 0;
  for (RowKey key : workings) {
    const int parent = getInt(key, Field::PARENT_ID);
    const double Qv = get(key, Field::Qvr);
    const double kr = get(key, Field::KOEFREGUL);
    const int scheme = getInt(key, Field::COOLING_SCHEME_CODE);
    const double k = twinFans(scheme) ? 1.215 : 1.43;
    if (parent != 0) {
      Group& g = groups[parent];
      if (key == g.largestWorking) {
        g.air += Qv * k * kr;
        g.deliveries =
            deliveryText(Qv, scheme) + (g.deliveries.isEmpty() ? QString() : u';' + g.deliveries);
      } else {
        g.air += Qv * kr;
        g.deliveries += (g.deliveries.isEmpty() ? QString() : QStringLiteral(";")) + number(Qv);
      }
    } else {
      table.setCurrent(key);
      table.edit();
      table.setValue(Field::RASHODVMESTEUST, round2(kr * Qv * k));
      table.setValue(Field::Qvr_list, deliveryText(Qv, scheme));
      table.post();
    }
  }

  // Pass 3, in storage order: the group's values in every working's row and
  // the checks of items 7.14 and 7.16 and of the concentrations.
  for (RowKey key : table.rowsInStorageOrder()) {
    if (getInt(key, Field::IS_GROUP) == 1) continue;
    table.setCurrent(key);
    table.edit();
    const auto set = [&](Field f, const QVariant& v) { table.setValue(f, v); };
    const QString shtrek = variantToString(table.value(Field::shtrek));
    const int parent = getInt(key, Field::PARENT_ID);
    if (parent == 0) {
      set(Field::SHTREK_GROUP, shtrek);
      for (Field f : {Field::VALID714, Field::VALID716, Field::VALIDKONCMETAN, Field::VALIDKONCCO2})
        set(f, 1);
      set(Field::VALUE716CO2, 0.0);
      set(Field::VALUE716METAN, 0.0);
      set(Field::Qupar, get(key, Field::RASHODVMESTEUST));
      table.post();
      continue;
    }
    const Group& g = groups[parent];
    const double C = get(key, Field::DOPUSTKONCMETANA);
    const double C0 = get(key, Field::KONCVSVEZHSTRUEMETAN);
    const double Cco2 = get(key, Field::DOPUSTKONCCO2);
    const double C0co2 = get(key, Field::KONCVSVEZHSTRUECO2);
    const double Qv = get(key, Field::Qvr);

    set(Field::SHTREK_GROUP, QString(g.name.leftJustified(255, u' ') + shtrek));
    set(Field::SHTREKS_IN_GROUP, g.workings);
    const double air = round2(g.air);
    set(Field::RASHODVMESTEUST, air);
    set(Field::Qvr_list, g.deliveries);
    set(Field::Nper, g.supplierNper);
    const double Qupar = round2((1 + 0.025 * g.supplierNper) * air);
    set(Field::Qupar, Qupar);
    const double Ippar = round2(g.sumIppoln);
    const double Ipparug = round2(g.sumIppolnug);
    set(Field::Ippar, Ippar);
    set(Field::Ipparug, Ipparug);
    if (!g.hasSupplier) {
      table.post();
      groupError(texts::kNoSupplier, parent);
    }
    const double Ipar = round2(g.supplierIpar);
    const double Iparug = round2(g.supplierIparug);
    set(Field::Ipar, Ipar);
    set(Field::Iparug, Iparug);
    const double Iparsh = round2(Qv / air * Ipar);
    const double Iparugsh = round2(Qv / air * Iparug);
    set(Field::Iparsh, Iparsh);
    set(Field::Iparugsh, Iparugsh);

    int valid714 = 1, valid716 = 1, validMethane = 1, validCO2 = 1;
    // Item 7.14: enough air where the fans stand.
    // Both tests are made, so that either division by zero ends the phase.
    const double neededForMethane = fin(Ipar * 100 / (0.5 - C0));
    const double neededForCO2 = fin(Iparug * 100 / (0.25 - C0co2));
    if (air < neededForMethane || air < neededForCO2) valid714 = 0;
    // Item 7.16: the group's gases diluted by the air at the paired workings.
    const bool co2 = getInt(key, Field::CALC_CO2) == 1;
    const double value716Methane = round2(Ippar * 100 / (C - C0));
    const double value716CO2 = co2 ? round2(Ipparug * 100 / (Cco2 - C0co2)) : 0;
    set(Field::VALUE716METAN, value716Methane);
    set(Field::VALUE716CO2, value716CO2);
    if (value716Methane > Qupar || value716CO2 > Qupar) valid716 = 0;
    // The concentrations at the face and at the mouth.
    const double Qzpr = get(key, Field::Qzpr);
    const double Qpr = get(key, Field::Qpr);
    if (Qzpr < fin((get(key, Field::Izp) + Iparsh) * 100 / (C - C0)) ||
        Qpr < fin((get(key, Field::Ip) + Iparsh) * 100 / (C - C0)))
      validMethane = 0;
    if (co2 && (Qzpr < fin((get(key, Field::Izpug) + Iparugsh) * 100 / (Cco2 - C0co2)) ||
                Qpr < fin((get(key, Field::Ipug) + Iparugsh) * 100 / (Cco2 - C0co2))))
      validCO2 = 0;
    set(Field::VALID714, valid714);
    set(Field::VALID716, valid716);
    set(Field::VALIDKONCMETAN, validMethane);
    set(Field::VALIDKONCCO2, validCO2);
    table.post();
  }
}

}  // namespace vx
