// Reads any text as a spline's XML, then builds and evaluates the curve and
// intersects it with a fixed one.
#include "ductfan/cube_spline.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString xml =
      QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  vx::CubeSpline s;
  try {
    s.loadFromXml(xml);
  } catch (const vx::ECharacteristicXml&) {
  }
  s.build();
  for (int i = 0; i <= 20; ++i) (void)s.value(i * 0.5);
  (void)s.getMaxima();
  vx::CubeSpline line;
  line.addPoint(0, 0);
  line.addPoint(10, 1000);
  (void)vx::intersectSplines(&line, &s);
  (void)vx::intersectSplines(&s, &line);
  return 0;
}
