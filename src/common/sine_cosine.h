// The library's own sine and cosine, the same bits on every platform: exact
// argument reduction and a double-double kernel, rounded once to double.
// Over every argument the light set-up can make (a float angle in degrees
// times the double nearest pi/180) the results are the correctly rounded
// ones; tests/trig/ holds the exhaustive check.
#pragma once

namespace bevel {

struct SineCosine {
    double sine;
    double cosine;
};

// sin x and cos x; NaN for NaN and infinities.
SineCosine sineCosine(double x);

}  // namespace bevel
