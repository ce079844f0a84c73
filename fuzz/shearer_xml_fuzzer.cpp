// Reads any bytes as the shearer reference: the reader takes them or refuses
// them with its own error, and whatever it takes writes a file that reads
// again and then writes the very same bytes.
#include "model/shearer_table.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  std::vector<vx::Shearer> rows;
  try {
    rows = vx::readShearerXml(bytes);
  } catch (const vx::Error&) {
    return 0;
  }
  // Past the reader nothing may raise: an exception here is a finding.
  const QByteArray written = vx::writeShearerXml(rows);
  const std::vector<vx::Shearer> again = vx::readShearerXml(written);
  if (again.size() != rows.size() || vx::writeShearerXml(again) != written) std::abort();
  return 0;
}
