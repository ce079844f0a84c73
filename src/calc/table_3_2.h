#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <span>

namespace vx {

// Regulation table 3.2: the residual methane content per unit of combustible
// mass, by basin group and volatile yield.
struct ResidualContentRow {
  QStringView group;
  double volatileFrom;  // %
  double volatileTo;    // %
  double xogFrom;       // m³/t at volatileFrom
  double xogTo;         // m³/t at volatileTo
};

std::span<const ResidualContentRow> table3_2();

// The basin group of a basin for table 3.2; "Другой" for any basin the table
// has no rows for.
QString basinGroup(const QString& pool);

// Xог of a tabulated basin group at the volatile yield V; none for "Другой".
std::optional<double> residualContentG(const QString& pool, double V);

}  // namespace vx
