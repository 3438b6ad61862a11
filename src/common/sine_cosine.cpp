#include "common/sine_cosine.h"

#include "common/double_double.h"
#include "common/quarter_turn_reduction.h"

namespace bevel {

namespace {

// 1/n! for n = 0 to 29 as double-doubles.
constexpr DoubleDouble kInverseFactorials[] = {
    {0x1p+0, 0.0},
    {0x1p+0, 0.0},
    {0x1p-1, 0.0},
    {0x1.5555555555555p-3, 0x1.5555555555555p-57},
    {0x1.5555555555555p-5, 0x1.5555555555555p-59},
    {0x1.1111111111111p-7, 0x1.1111111111111p-63},
    {0x1.6c16c16c16c17p-10, -0x1.f49f49f49f49fp-65},
    {0x1.a01a01a01a01ap-13, 0x1.a01a01a01a01ap-73},
    {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76},
    {0x1.71de3a556c734p-19, -0x1.c154f8ddc6c00p-73},
    {0x1.27e4fb7789f5cp-22, 0x1.cbbc05b4fa99ap-76},
    {0x1.ae64567f544e4p-26, -0x1.c062e06d1f209p-80},
    {0x1.1eed8eff8d898p-29, -0x1.2aec959e14c06p-83},
    {0x1.6124613a86d09p-33, 0x1.f28e0cc748ebep-87},
    {0x1.93974a8c07c9dp-37, 0x1.05d6f8a2efd1fp-92},
    {0x1.ae7f3e733b81fp-41, 0x1.1d8656b0ee8cbp-97},
    {0x1.ae7f3e733b81fp-45, 0x1.1d8656b0ee8cbp-101},
    {0x1.952c77030ad4ap-49, 0x1.ac981465ddc6cp-103},
    {0x1.6827863b97d97p-53, 0x1.eec01221a8b0bp-107},
    {0x1.2f49b46814157p-57, 0x1.2650f61dbdcb4p-112},
    {0x1.e542ba4020225p-62, 0x1.ea72b4afe3c2fp-120},
    {0x1.71b8ef6dcf572p-66, -0x1.d043ae40c4647p-120},
    {0x1.0ce396db7f853p-70, -0x1.aebcdbd20331cp-124},
    {0x1.761b41316381ap-75, -0x1.3423c7d91404fp-130},
    {0x1.f2cf01972f578p-80, -0x1.9ada5fcc1ab14p-135},
    {0x1.3f3ccdd165fa9p-84, -0x1.58ddadf344487p-139},
    {0x1.88e85fc6a4e5ap-89, -0x1.71c37ebd16540p-143},
    {0x1.d1ab1c2dccea3p-94, 0x1.054d0c78aea14p-149},
    {0x1.0a18a2635085dp-98, 0x1.b9e2e28e1aa54p-153},
    {0x1.259f98b4358adp-103, 0x1.eaf8c39dd9bc5p-157},
};

// Taylor terms up to r^29 / 29! and r^28 / 28!: for |r| <= pi/4 the first
// term left out is below 2^-118 of the sum.
constexpr int kLastTerm = 14;
// From term 8 on (z^8 / 16! < 2^-53 for z = r^2 <= 0.62) the terms are so
// small that double precision carries them to 2^-106 of the sum.
constexpr int kFirstDoubleTerm = 8;

// sum over k of (-1)^k z^k / (2k + offset)!, for offset 1 (sine over r) and
// 0 (cosine), by Horner's rule: the small terms in double, the rest in
// double-double.
DoubleDouble alternatingSeries(DoubleDouble z, int offset) {
    auto coefficient = [&](int k) {
        const DoubleDouble c = kInverseFactorials[2 * k + offset];
        return k % 2 == 0 ? c : -c;
    };
    double tail = coefficient(kLastTerm).hi;
    for (int k = kLastTerm - 1; k >= kFirstDoubleTerm; --k) tail = tail * z.hi + coefficient(k).hi;
    DoubleDouble sum = {tail, 0.0};
    for (int k = kFirstDoubleTerm - 1; k >= 0; --k) sum = sum * z + coefficient(k);
    return sum;
}

// Below 2^-27, x - x^3/6 and 1 - x^2/2 lie within half an ulp of x and 1.
constexpr double kTiny = 0x1p-27;
// The double just below pi/4: up to here no reduction is needed.
constexpr double kQuarterPiBelow = 0x1.921fb54442d18p-1;

}  // namespace

SineCosine sineCosine(double x) {
    if (!(x - x == 0.0)) return {x - x, x - x};  // NaN or infinite: NaN
    const double magnitude = x < 0 ? -x : x;
    if (magnitude < kTiny) return {x, 1.0};

    QuarterTurns turns{0, {magnitude, 0.0}};
    if (magnitude > kQuarterPiBelow) turns = reduceByQuarterTurns(magnitude);
    const DoubleDouble r = turns.remainder;
    const DoubleDouble z = r * r;
    // Each double-double is normalised, so its hi is its value rounded once.
    const double sine = (r * alternatingSeries(z, 1)).hi;
    const double cosine = alternatingSeries(z, 0).hi;

    // sin and cos of x = q pi/2 + r by the quadrant q.
    SineCosine result;
    switch (turns.quadrant) {
        case 0:
            result = {sine, cosine};
            break;
        case 1:
            result = {cosine, -sine};
            break;
        case 2:
            result = {-sine, -cosine};
            break;
        default:
            result = {-cosine, sine};
            break;
    }
    if (x < 0) result.sine = -result.sine;
    return result;
}

}  // namespace bevel
