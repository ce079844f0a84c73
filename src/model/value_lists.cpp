/*
 * Holds the fixed value lists the grid offers for fields, keyed by upper-case field name, and the
 * water inflow coefficient table. The lists are built once, on first use, in a function-local
 * static, and lookups return pointers into it that stay valid for the rest of the program. The two
 * scheme code lists are built by their own functions, which also fill the map's two scheme
 * entries.
 */
#include "model/value_lists.h"

#include "model/project_texts.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

// The static is initialised once, even when the first calls come at the same time. The bool after
// each list is ValueList::editable: only the duct type, sealing method and duct condition lists
// accept typed text.
const QHash<QString, ValueList>& lists() {
  static const QHash<QString, ValueList> all = {
      {u"SREDSTVAPROVED"_s, {{u"Комбайн"_s, u"Буровзрывной"_s}, false}},
      {u"SPOSOBPROVED"_s,
       {{texts::kDrivingInCoal.toString(), texts::kDrivingInRock.toString(),
         texts::kCrossCut.toString(), texts::kUndercutOneLayer.toString(),
         texts::kUndercutSecondLayer.toString()},
        false}},
      {u"PRRASCHFAKTGAZ"_s,
       {{texts::kNaturalContent.toString(), texts::kActualContent.toString()}, false}},
      {u"POOL"_s,
       {{u"Кузнецкий"_s, u"Донецкий"_s, u"Львовско-Волынский"_s, u"Карагандинский (К18-К10)"_s,
         u"Карагандинский (К7-К1, долинская свита)"_s, u"Экибастузский"_s, u"Печорский"_s,
         u"Партизанский"_s, u"Угловский"_s, u"Воркутинский (Мощный, Тройной, Четвертый, Пятый)"_s,
         u"Воркутинский (Тройной после подработки)"_s, u"Подмосковный"_s, u"Другой"_s},
        false}},
      {u"TIPTRUB"_s,
       {{texts::kRigidDuct.toString(), texts::kFlexibleDuct.toString(),
         texts::kNewFlexibleDuct.toString(), texts::kCombinedDuct.toString()},
        true}},
      {u"SPOSOBUPLOTN"_s,
       {{u"Резиновыми прокладками с синтетической мастикой"_s,
         u"Прокладками из пенькового каната и промасленного картона"_s,
         u"Резиновыми прокладками с дополнительным уплотнением пеньковым жгутом"_s,
         u"Резиновыми прокладками"_s},
        true}},
      {u"SOSTTRUB"_s, {{u"новые"_s, u"бывшие в употреблении"_s}, true}},
      {u"VID_PEREPADA"_s, {{u"с компрессией"_s, u"с депрессией"_s}, false}},
      {u"PRIZNAKRASHCO2"_s,
       {{u"по природной углекислотообильности"_s, u"по фактической углекислотообильности"_s},
        false}},
      {u"TIPUGLA"_s, {{u"каменный, бурый"_s, u"антрацитовый"_s}, false}},
      {u"GORIZONT"_s, {{u"откаточный"_s, u"вентиляционный"_s}, false}},
      {u"PRISECH_SCHEME_CODE"_s, {undercutSchemeCodes(), false}},
      {u"COOLING_SCHEME_CODE"_s, {connectionSchemeCodes(), false}},
  };
  return all;
}

constexpr WaterInflowEntry kWaterInflow[] = {
    {0.8, u"Приток до 1 м3/ч или глубина < 200 м"},
    {0.6, u"Приток до 6 м3/ч и глубина > 200 м"},
    {0.3, u"Приток до 15 м3/ч и глубина > 200 м"},
    {0.15, u"Приток более 15 м3/ч и глубина > 200 м"},
};

}  // namespace

const ValueList* fieldValueList(QStringView fieldName) {
  const auto& all = lists();
  // Every key is upper case, so upper-casing the name is what makes the lookup ignore letter case:
  // "tiptrub" finds TIPTRUB.
  const auto it = all.constFind(fieldName.toString().toUpper());
  return it == all.constEnd() ? nullptr : &*it;
}

std::span<const WaterInflowEntry> waterInflowTable() {
  return kWaterInflow;
}

QStringList undercutSchemeCodes() {
  return {u"1а"_s, u"1б"_s, u"1в"_s, u"1г"_s, u"2а"_s, u"2б"_s, u"2в"_s};
}

QStringList connectionSchemeCodes() {
  QStringList codes;
  // The codes "1" through "8", as text.
  for (int code = 1; code <= 8; ++code) codes << QString::number(code);
  return codes;
}

}  // namespace vx
