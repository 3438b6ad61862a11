// Generates generated_tables.cpp: the intensity curve, the eight profile
// tables and the two slope tables, each evaluated from its rule in double
// precision.  Usage: generate_tables OUTPUT.cpp
//
// The generator refuses to write a table whose unrounded values come close
// to a rounding boundary, since there the last bit of a libm function could
// change an entry.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kSqrt2 = 1.4142135623730951;
constexpr int kPositions = 1024;
constexpr int kCurveSize = 16512;
constexpr int kCurveFormulaEnd = 16383;  // the formula reaches 256 here

// The unrounded value must stay this far from the integer it is rounded at,
// unless it lies exactly on it.
constexpr double kMargin = 1e-6;

void checkMargin(const char* table, int entry, double value) {
    const double nearest = std::nearbyint(value);
    const double distance = std::fabs(value - nearest);
    if (distance != 0.0 && distance < kMargin) {
        std::fprintf(stderr, "%s[%d] = %.12f lies too close to %g\n", table, entry, value, nearest);
        std::exit(1);
    }
}

// --- intensity curve -------------------------------------------------------

std::vector<int64_t> intensityCurve() {
    std::vector<int64_t> curve(kCurveSize, 255);
    for (int i = 0; i < kCurveFormulaEnd; ++i) {
        const double value = (256.0 / kPi) * std::acos(1.0 - i / 8191.5);
        checkMargin("IntensityCurve", i, value);
        curve[i] = static_cast<int64_t>(std::floor(value));
    }
    return curve;
}

// --- profile geometry ------------------------------------------------------

// h(q): the normal's horizontal component along the facet direction.
double profileSlope(int style, double q) {
    switch (style) {
        case 1:
            return (q - 512.0) / 512.0;
        case 2:
            return (q - 512.0) / (512.0 * kSqrt2);
        case 4:
            return (1024.0 - q) / 1024.0;
        case 5:
            return (1024.0 - q) / (1024.0 * kSqrt2);
        case 6:
            return q / 1024.0;
        case 7:
            return q / (1024.0 * kSqrt2);
        case 12:  // three arcs over 40 %, 20 % and 40 % of the band
            if (q < 409.6) return (q - 204.8) / (204.8 * kSqrt2);
            if (q < 614.4) return (512.0 - q) / (102.4 * kSqrt2);
            return (q - 819.2) / (204.8 * kSqrt2);
        case 14:  // five arcs: quarters rise, eighths fall
            if (q < 256.0) return (q - 128.0) / (128.0 * kSqrt2);
            if (q < 384.0) return (320.0 - q) / (64.0 * kSqrt2);
            if (q < 640.0) return (q - 512.0) / (128.0 * kSqrt2);
            if (q < 768.0) return (704.0 - q) / (64.0 * kSqrt2);
            return (q - 896.0) / (128.0 * kSqrt2);
    }
    std::abort();
}

std::vector<int64_t> profileTable(int style) {
    // Style 1 reaches a horizontal normal and is scaled one bit lower.
    const double scale = style == 1 ? 33554432.0 : 67108864.0;
    const double half = style == 12 ? 0.5 : 0.0;
    const std::string name = "ProfileTable" + std::to_string(style);
    std::vector<int64_t> table(kPositions);
    for (int i = 0; i < kPositions; ++i) {
        const double h = profileSlope(style, i);
        const double value = scale * std::sqrt(1.0 - h * h) + half;
        checkMargin(name.c_str(), i, value);
        table[i] = static_cast<int64_t>(std::floor(value));
    }
    return table;
}

// 1024 x h(i), written as the arcs' own closed forms.
double slopeTimes1024(int style, int i) {
    if (style == 12) {
        if (i <= 409) return (5.0 * i - 1024.0) / kSqrt2;
        if (i <= 614) return (2560.0 - 5.0 * i) * kSqrt2;
        return (5.0 * i - 4096.0) / kSqrt2;
    }
    if (i <= 255) return 4.0 * kSqrt2 * (i - 128.0);
    if (i <= 383) return 8.0 * kSqrt2 * (320.0 - i);
    if (i <= 639) return 4.0 * kSqrt2 * (i - 512.0);
    if (i <= 767) return 8.0 * kSqrt2 * (704.0 - i);
    return 4.0 * kSqrt2 * (i - 896.0);
}

std::vector<int64_t> slopeTable(int style) {
    // Style 12 adds one half before truncating toward zero, style 14 does not.
    const double half = style == 12 ? 0.5 : 0.0;
    const std::string name = "SlopeTable" + std::to_string(style);
    std::vector<int64_t> table(kPositions);
    for (int i = 0; i < kPositions; ++i) {
        const double value = slopeTimes1024(style, i) + half;
        checkMargin(name.c_str(), i, value);
        table[i] = static_cast<int64_t>(std::trunc(value));
    }
    return table;
}

// --- output ----------------------------------------------------------------

void writeArray(std::FILE* out, const char* type, const char* name, const std::vector<int64_t>& v) {
    std::fprintf(out, "\nalignas(64) const %s %s[%zu] = {\n", type, name, v.size());
    const size_t perLine = v.size() > kPositions ? 16 : 8;
    for (size_t i = 0; i < v.size(); ++i) {
        std::fprintf(out, "%s%lld,", i % perLine == 0 ? "    " : " ", static_cast<long long>(v[i]));
        if (i % perLine == perLine - 1 || i + 1 == v.size()) std::fputc('\n', out);
    }
    std::fprintf(out, "};\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out,
                 "// Generated by src/tables/generate_tables.cpp: do not edit.\n"
                 "// Regenerate with: generate_tables src/tables/generated_tables.cpp\n"
                 "// (the test 'generated tables are up to date' compares the two).\n"
                 "// clang-format off\n"
                 "#include \"tables/tables.h\"\n\n"
                 "namespace bevel::tables {\n");
    writeArray(out, "uint8_t", "kIntensityCurve", intensityCurve());
    for (int style : {1, 2, 4, 5, 6, 7, 12, 14}) {
        const std::string name = "kProfileTable" + std::to_string(style);
        writeArray(out, "int32_t", name.c_str(), profileTable(style));
    }
    writeArray(out, "int32_t", "kSlopeTable12", slopeTable(12));
    writeArray(out, "int32_t", "kSlopeTable14", slopeTable(14));
    std::fprintf(out, "\n}  // namespace bevel::tables\n");
    if (std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
