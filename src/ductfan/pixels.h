#pragma once

namespace vx {

// A drawing coordinate as a whole pixel: rounded half to even, and kept
// within what a painter takes (a curve far off the chart must not overflow
// the integer; beyond the bounds the difference is below a pixel on any
// picture we draw). Not a number gives 0.
int toPixel(double v);

}  // namespace vx
