/*
 * Holds table 3.2 as one flat array and reads Xог from it. basinGroup maps a basin name to the
 * group label the rows carry. residualContentG gathers that group's rows and interpolates linearly
 * inside the volatile-yield interval that holds V, and takes the end values outside the table.
 */
#include "calc/table_3_2.h"

#include "model/formula.h"

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace vx {
namespace {

constexpr QStringView kDonetsk = u"Донецкий и Львовско-Волынский";
constexpr QStringView kKuznetsk = u"Кузнецкий";
constexpr QStringView kPartizansk = u"Партизанский и Угловский";
constexpr QStringView kKaraganda = u"Карагандинский, Экибастузский и Печорский";

// Rows of one group are not adjacent, but within each group the intervals ascend and meet end to
// end, which residualContentG relies on.
constexpr ResidualContentRow kRows[] = {
    {kDonetsk, 2, 8, 12.1, 5.3},     {kKuznetsk, 2, 8, 3.5, 3.5},
    {kPartizansk, 2, 8, 1.5, 1.5},   {kKuznetsk, 8, 12, 3.0, 3.0},
    {kPartizansk, 8, 12, 1.5, 1.5},  {kDonetsk, 8, 12, 5.3, 4.1},
    {kDonetsk, 12, 18, 4.1, 3.2},    {kKuznetsk, 12, 18, 2.5, 2.5},
    {kPartizansk, 12, 18, 1.5, 1.5}, {kKaraganda, 12, 18, 7.0, 6.0},
    {kKuznetsk, 18, 26, 2.0, 2.0},   {kDonetsk, 18, 26, 3.2, 2.6},
    {kPartizansk, 18, 26, 1.3, 1.3}, {kKaraganda, 18, 26, 6.0, 5.0},
    {kKuznetsk, 26, 35, 2.5, 2.5},   {kKaraganda, 26, 35, 5.0, 4.0},
    {kDonetsk, 26, 35, 2.6, 2.2},    {kPartizansk, 26, 35, 1.0, 1.0},
    {kKaraganda, 35, 42, 4.0, 3.0},  {kDonetsk, 35, 42, 2.2, 1.9},
    {kKuznetsk, 35, 42, 2.5, 2.5},   {kPartizansk, 35, 42, 1.0, 1.0},
    {kDonetsk, 42, 50, 1.9, 1.7},    {kKaraganda, 42, 50, 3.0, 2.0},
};

}  // namespace

std::span<const ResidualContentRow> table3_2() {
  return kRows;
}

QString basinGroup(const QString& pool) {
  if (pool == u"Донецкий" || pool == u"Львовско-Волынский") return kDonetsk.toString();
  if (pool == u"Карагандинский" || pool == u"Экибастузский" || pool == u"Печорский")
    return kKaraganda.toString();
  if (pool == u"Партизанский" || pool == u"Угловский") return kPartizansk.toString();
  if (pool == u"Кузнецкий") return kKuznetsk.toString();
  // Any unlisted basin falls here; no row carries this label, so residualContentG yields none for
  // it.
  return u"Другой"_s;
}

std::optional<double> residualContentG(const QString& pool, double V) {
  const QString group = basinGroup(pool);
  std::vector<const ResidualContentRow*> rows;  // in table order, ascending
  for (const ResidualContentRow& row : kRows)
    if (row.group == group) rows.push_back(&row);
  if (rows.empty()) return std::nullopt;
  for (const ResidualContentRow* row : rows) {
    // Intervals are half-open. For the Donetsk group, V = 8 uses the 8–12 row and gives 5.3, and V
    // = 10 gives 5.3 + (4.1 − 5.3)·2/4 = 4.7.
    if (row->volatileFrom <= V && V < row->volatileTo)
      return round2(row->xogFrom + (row->xogTo - row->xogFrom) * (V - row->volatileFrom) /
                                       (row->volatileTo - row->volatileFrom));
  }
  // Below the first interval the first row's start value is returned. At or above the last end the
  // last row's end value is returned, for example 1.7 for Donetsk at V = 50, without rounding.
  if (V < rows.front()->volatileFrom) return rows.front()->xogFrom;
  return rows.back()->xogTo;
}

}  // namespace vx
