// Reads any text as the XML form of a fan kept in a working.
#include "ductfan/fan_store.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString xml =
      QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  try {
    vx::CoolerStore fan;
    fan.loadFromXml(xml);
    const QString written = fan.saveToXml();
    vx::CoolerStore again;
    again.loadFromXml(written);
    for (int i = 0; i < again.NormalCharacter.Angles.count(); ++i)
      again.NormalCharacter.Angles[i].Spline.build();
  } catch (const vx::ECharacteristicXml&) {
  }
  return 0;
}
