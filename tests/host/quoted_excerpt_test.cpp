/*
 * Checks that quotedExcerpt turns any bytes into one short quoted line, first on a table of small
 * inputs and then on a megabyte of binary.
 */
#include "common/quoted_excerpt.h"

#include <gtest/gtest.h>

#include <string>

namespace bevelhost {
namespace {

struct ExcerptCase {
    const char* name;
    std::string input;
    std::string expected;
};

class QuotedExcerpt : public testing::TestWithParam<ExcerptCase> {};

TEST_P(QuotedExcerpt, IsOnePrintableLine) {
    EXPECT_EQ(quotedExcerpt(GetParam().input, 8), GetParam().expected);
}

// Only "cut" is longer than the limit of 8 bytes. Malformed UTF-8 is escaped byte by byte: ed a0
// 80 would be U+D800, f4 90 80 80 U+110000.
INSTANTIATE_TEST_SUITE_P(
    Inputs, QuotedExcerpt,
    testing::Values(ExcerptCase{"plain", "abc", "\"abc\""},
                    ExcerptCase{"controls", "a\nb\x01\"\\", "\"a\\nb\\x01\\\"\\\\\""},
                    ExcerptCase{"utf8_kept", "\xc3\xa9t\xc3\xa9", "\"\xc3\xa9t\xc3\xa9\""},
                    ExcerptCase{"overlong", "\xc0\xaf", "\"\\xc0\\xaf\""},
                    ExcerptCase{"surrogate", "\xed\xa0\x80", "\"\\xed\\xa0\\x80\""},
                    ExcerptCase{"above_unicode", "\xf4\x90\x80\x80", "\"\\xf4\\x90\\x80\\x80\""},
                    ExcerptCase{"truncated_sequence", "a\xe2\x82", "\"a\\xe2\\x82\""},
                    ExcerptCase{"cut", std::string(100, 'M'), "\"MMMMMMMM...\" (100 bytes)"}),
    [](const testing::TestParamInfo<ExcerptCase>& info) { return std::string(info.param.name); });

TEST(QuotedExcerptLength, StaysNearTheLimitForAnyInput) {
    // A lone 0x89 is not valid UTF-8, so each byte kept becomes four characters; the 32 leave room
    // for quotes, dots and the byte count.
    const std::string binary(1 << 20, '\x89');
    EXPECT_LT(quotedExcerpt(binary).size(), 4 * kExcerptBytes + 32);
}

}  // namespace
}  // namespace bevelhost
