// Reads any bytes as a fan file (".cl2" or ".clr"): read or refused, and a
// fan that was read writes a file that reads again. (Points with equal flows
// change places on each reading, so the bytes need not stay the same.)
#include "ductfan/fan_files.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  vx::CoolerStore fan;
  try {
    fan = vx::parseFanFile(bytes, QStringLiteral("fuzz.cl2"));
  } catch (const vx::EFanFile&) {
    return 0;
  }
  // A name read from the code page can always be written in it, and what
  // was written must read: an exception here is a finding.
  (void)vx::parseFanFile(vx::writeCl2(fan), fan.FileName);
  return 0;
}
