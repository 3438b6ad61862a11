#include "common/quarter_turn_reduction.h"

namespace bevel {

namespace {

// 2/pi in binary, 32 bits a word, the most significant first, after three
// zero words.  Word i then weighs 2^(64 - 32 i), which lines the words up with
// the argument's own 32-bit steps below.  1280 bits of 2/pi reach the largest
// double; the words match the classic table of fdlibm's __kernel_rem_pio2.
constexpr uint32_t kTwoOverPiWords[] = {
    0x00000000, 0x00000000, 0x00000000, 0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599,
    0x3C439041, 0xFE5163AB, 0xDEBBC561, 0xB7246E3A, 0x424DD2E0, 0x06492EEA, 0x09D1921C, 0xFE1DEB1C,
    0xB129A73E, 0xE88235F5, 0x2EBB4484, 0xE99C7026, 0xB45F7E41, 0x3991D639, 0x835339F4, 0x9C845F8B,
    0xBDF9283B, 0x1FF897FF, 0xDE05980F, 0xEF2F118B, 0x5A0A6D1F, 0x6D367ECF, 0x27CB09B7, 0x4F463F66,
    0x9E5FEA2D, 0x7527BAC7, 0xEBE5F17B, 0x3D0739F7, 0x8A5292EA, 0x6BFB5FB1, 0x1F8D5D08, 0x56033046,
    0xFC7B6BAB, 0xF0CFBC20, 0x9AF4361D,
};

// The words of 2/pi that one argument needs.  The product's fraction keeps 256
// bits; the words left out below the window change it by less than 2^-171
// quarter turns, while a double's remainder is never closer than about 2^-62
// to a multiple of pi/2, so the remainder stays good to 106 bits.
constexpr int kWindowWords = 9;
constexpr int kFractionWords = 8;
constexpr int kProductWords = kWindowWords + 3;

// The largest finite double has exponent step 971 / 32 = 30 (see below).
static_assert(sizeof kTwoOverPiWords / sizeof kTwoOverPiWords[0] >= 30 + 2 + kWindowWords);

constexpr DoubleDouble kHalfPi = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};

// The builtin behind std::bit_cast, which emscripten's C++ library lacks.
template <class To, class From>
To bitCast(From value) {
    return __builtin_bit_cast(To, value);
}

// 2^e as a double, for the normal range.
double powerOfTwo(int32_t e) { return bitCast<double>(static_cast<uint64_t>(e + 1023) << 52); }

// The fraction (256 bits, word 0 least significant) as a double-double: its
// leading 106 bits, which a double-double holds exactly.  The fraction is
// below 1/2 and, for a finite double, above 2^-171.
DoubleDouble fractionValue(const uint32_t (&fraction)[kFractionWords]) {
    int top = kFractionWords - 1;
    while (top > 0 && fraction[top] == 0) --top;
    if (fraction[top] == 0) return {0.0, 0.0};
    auto word = [&](int i) -> uint64_t { return i >= 0 ? fraction[i] : 0; };
    // Five words from the top one down, shifted so that the leading one bit
    // is bit 127 of high:low.
    const int shift = __builtin_clz(fraction[top]);
    const uint64_t first = word(top) << 32 | word(top - 1);
    const uint64_t second = word(top - 2) << 32 | word(top - 3);
    uint64_t high = first, low = second;
    if (shift > 0) {
        high = first << shift | second >> (64 - shift);
        low = second << shift | word(top - 4) >> (32 - shift);
    }
    // Bit 0 of low weighs 2^(32 (top - 3) - 256 - shift).  Both parts have 53
    // bits, so their conversions are exact.
    const int32_t lowWeight = 32 * (top - 3) - 256 - shift;
    const uint64_t head = high >> 11;
    const uint64_t tail = (high & 0x7FF) << 42 | low >> 22;
    const double hi = static_cast<double>(static_cast<int64_t>(head)) * powerOfTwo(lowWeight + 75);
    const double lo = static_cast<double>(static_cast<int64_t>(tail)) * powerOfTwo(lowWeight + 22);
    return detail::quickTwoSum(hi, lo);
}

}  // namespace

QuarterTurns reduceByQuarterTurns(double x) {
    // x = m 2^e with a 53-bit integer m (x >= pi/4 is normal).
    const uint64_t bits = bitCast<uint64_t>(x);
    const int32_t e = static_cast<int32_t>((bits >> 52) & 0x7FF) - 1075;
    const uint64_t m = (bits & 0xFFFFFFFFFFFFFull) | 0x10000000000000ull;

    // e = 32 step + b with 0 <= b < 32, so x = (m 2^b) 2^(32 step), a three-word
    // integer times a whole number of words.
    const int32_t step = e >> 5;
    const int32_t b = e & 31;
    const uint64_t shiftedLow = m << b;
    const uint64_t shiftedHigh = b == 0 ? 0 : m >> (64 - b);
    const uint32_t argument[3] = {static_cast<uint32_t>(shiftedLow),
                                  static_cast<uint32_t>(shiftedLow >> 32),
                                  static_cast<uint32_t>(shiftedHigh)};

    // x 2/pi in quarter turns.  Word i of the table contributes
    // argument * word * 2^(32 (step + 2 - i)): the words before first give
    // multiples of 2^32 quarter turns, whole turns that change nothing.  With
    // the window's words as one integer (the first most significant), the
    // product is the quarter turns times 2^256: words 0 to 7 the fraction,
    // word 8 the low bits of the whole quarter turns.
    const int first = step + 2;
    uint32_t product[kProductWords] = {};
    for (int i = 0; i < 3; ++i) {
        uint64_t carry = 0;
        for (int t = 0; t < kWindowWords; ++t) {
            const uint64_t windowWord = kTwoOverPiWords[first + kWindowWords - 1 - t];
            const uint64_t sum = argument[i] * windowWord + product[i + t] + carry;
            product[i + t] = static_cast<uint32_t>(sum);
            carry = sum >> 32;
        }
        product[i + kWindowWords] = static_cast<uint32_t>(carry);
    }

    uint32_t quadrant = product[kFractionWords] & 3;
    uint32_t fraction[kFractionWords];
    for (int i = 0; i < kFractionWords; ++i) fraction[i] = product[i];
    // From half a quarter turn up, the remainder is negative toward the next
    // quadrant: 1 - fraction, by two's complement.
    const bool negative = (fraction[kFractionWords - 1] >> 31) != 0;
    if (negative) {
        quadrant = (quadrant + 1) & 3;
        uint64_t borrow = 0;
        for (int i = 0; i < kFractionWords; ++i) {
            const uint64_t difference = 0 - static_cast<uint64_t>(fraction[i]) - borrow;
            fraction[i] = static_cast<uint32_t>(difference);
            borrow = (difference >> 32) & 1;
        }
    }
    const DoubleDouble remainder = fractionValue(fraction) * kHalfPi;
    return {quadrant, negative ? -remainder : remainder};
}

}  // namespace bevel
