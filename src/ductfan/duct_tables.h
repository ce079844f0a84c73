#pragma once

#include <span>
#include <stdexcept>

namespace vx {

// A look-up outside a regulation table. Its callers replace it by their own
// message; the duct search treats it as a flow beyond the table's reach.
class ETableRange : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Table 7.19: leakage coefficient of flexible ducts. One row per diameter
// band and length; the coefficients belong to the flows 0.5, 1.0, … m³/s.
struct Table719Row {
  int band;    // round(d / 0.2): 3, 4 or 5 for 0.6, 0.8 and 1.0 m
  int length;  // m
  int count;   // number of flows in the row
  double k[20];
};
std::span<const Table719Row> table719();

// Table 7.21: leakage coefficient of the sleeve section of a combined duct.
struct Table721Row {
  double lengthFrom, lengthTo;      // m
  double diameterFrom, diameterTo;  // m
  double flowFrom, flowTo;          // m³/min
  double kFrom, kTo;                // at diameterFrom and at diameterTo
};
std::span<const Table721Row> table721();

// The coefficient of table 7.19 for the diameter d (m), the length L (m) and
// the flow Q (m³/min), interpolated; raises ETableRange outside the table.
double table719Kuttr(double d, double L, double Q);

// The coefficient of table 7.21, interpolated across the diameter; raises
// ETableRange outside the table.
double table721Kuttr(double d, double L, double Q);

}  // namespace vx
