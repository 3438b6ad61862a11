// Double-double arithmetic: a value carried as the unevaluated sum hi + lo of
// two doubles with |lo| <= ulp(hi) / 2, good to about 106 bits.  The sine and
// cosine use it so that their one final rounding to double is nearly always
// the correct one.
//
// Every step is plain IEEE double arithmetic in round-to-nearest (the
// library's float environment) without fused multiply-add (the build turns
// contraction off), so the results are the same bits on every platform.
// Products split their factors (Dekker), which is exact for |values| below
// about 2^995; the library's arguments stay far below that.
#pragma once

namespace bevel {

struct DoubleDouble {
    double hi;
    double lo;
};

namespace detail {

// a + b exactly as hi + lo, given |a| >= |b| or a == 0.
constexpr DoubleDouble quickTwoSum(double a, double b) {
    const double hi = a + b;
    return {hi, b - (hi - a)};
}

// a + b exactly as hi + lo, for any order of magnitude (Knuth).
constexpr DoubleDouble twoSum(double a, double b) {
    const double hi = a + b;
    const double bPart = hi - a;
    const double aPart = hi - bPart;
    return {hi, (a - aPart) + (b - bPart)};
}

// a split into two halves of 26 bits each, so that products of halves are
// exact in double.
constexpr DoubleDouble split(double a) {
    constexpr double kSplitter = 134217729.0;  // 2^27 + 1
    const double t = kSplitter * a;
    const double hi = t - (t - a);
    return {hi, a - hi};
}

// a * b exactly as hi + lo (Dekker).
constexpr DoubleDouble twoProduct(double a, double b) {
    const double hi = a * b;
    const DoubleDouble x = split(a);
    const DoubleDouble y = split(b);
    const double lo = ((x.hi * y.hi - hi) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo;
    return {hi, lo};
}

}  // namespace detail

constexpr DoubleDouble operator-(DoubleDouble a) { return {-a.hi, -a.lo}; }

constexpr DoubleDouble operator+(DoubleDouble a, DoubleDouble b) {
    const DoubleDouble s = detail::twoSum(a.hi, b.hi);
    const DoubleDouble t = detail::twoSum(a.lo, b.lo);
    const DoubleDouble u = detail::quickTwoSum(s.hi, s.lo + t.hi);
    return detail::quickTwoSum(u.hi, u.lo + t.lo);
}

constexpr DoubleDouble operator*(DoubleDouble a, DoubleDouble b) {
    const DoubleDouble p = detail::twoProduct(a.hi, b.hi);
    return detail::quickTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

}  // namespace bevel
