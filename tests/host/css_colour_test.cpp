// The colour parser against colours written out by hand from CSS's rules,
// and what alpha does in a picture.
#include "bevelhost/css_colour.h"

#include <gtest/gtest.h>

#include <string>

#include "bevelhost/colours.h"
#include "bevelhost/error.h"
#include "normal_colours.h"
#include "one_sample_picture.h"

namespace {

struct Case {
    const char* text;
    int r, g, b, a;
};

TEST(CssColour, ReadsEveryFormCssHas) {
    const Case cases[] = {
        {"red", 255, 0, 0, 255},
        {"RebeccaPurple", 0x66, 0x33, 0x99, 255},
        {"aliceblue", 0xf0, 0xf8, 0xff, 255},    // first in the table
        {"yellowgreen", 0x9a, 0xcd, 0x32, 255},  // last
        {"grey", 128, 128, 128, 255},            // both spellings
        {"gray", 128, 128, 128, 255},
        {"transparent", 0, 0, 0, 0},
        {"  navy ", 0, 0, 128, 255},
        {"#0a7Bff", 10, 123, 255, 255},
        {"0a7bff", 10, 123, 255, 255},    // the old form without "#"
        {"#f80", 0xff, 0x88, 0x00, 255},  // each digit doubled
        {"#f808", 0xff, 0x88, 0x00, 0x88},
        {"#11223344", 0x11, 0x22, 0x33, 0x44},
        {"rgb(1, 2, 3)", 1, 2, 3, 255},
        {"rgb(1 2 3)", 1, 2, 3, 255},
        {"RGB( 10 , 20 , 30 )", 10, 20, 30, 255},
        {"rgba(1, 2, 3, 0.5)", 1, 2, 3, 128},  // 127.5 rounds up
        {"rgb(1 2 3 / 25%)", 1, 2, 3, 64},     // 63.75
        {"rgb(100%, 50%, 0%)", 255, 128, 0, 255},
        {"rgb(300, -5, 12.5)", 255, 0, 13, 255},  // clamped, rounded
        {"rgba(0, 0, 0, 2)", 0, 0, 0, 255},
        {"rgba(9, 9, 9)", 9, 9, 9, 255},  // rgba() without alpha
        {"hsl(0, 100%, 50%)", 255, 0, 0, 255},
        {"hsl(120, 50%, 50%)", 64, 191, 64, 255},  // 63.75, 191.25
        {"hsl(30 100% 50%)", 255, 128, 0, 255},    // 127.5 rounds up
        {"hsl(-120deg, 100%, 50%)", 0, 0, 255, 255},
        {"hsl(240deg 100% 25% / 0.5)", 0, 0, 128, 128},
        {"hsla(120, 50%, 50%, 0)", 64, 191, 64, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const bevelhost::Rgb got = bevelhost::parseColour(c.text);
        EXPECT_EQ(got.r, c.r);
        EXPECT_EQ(got.g, c.g);
        EXPECT_EQ(got.b, c.b);
        EXPECT_EQ(got.a, c.a);
    }
}

TEST(CssColour, RejectsWhatIsNoColour) {
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"", "is empty"},
        {"   ", "is empty"},
        {"reddish", "is not a CSS colour"},
        {"#12345", "is not of the form"},
        {"#12345g", "is not of the form"},
        {"#", "is not of the form"},
        {"fff", "is not a CSS colour"},  // short hex needs its "#"
        {"rgb(1, 2)", "needs three values"},
        {"rgb(1, 2, 3, 4, 5)", "needs three values"},
        {"rgb(1, 2, 3", "closing"},
        {"rgb(1, x, 3)", "'x' where a number belongs"},
        {"rgb(1, 2, nan)", "'nan' where a number belongs"},
        {"rgb(1, 2, 1e999)", "where a number belongs"},
        {"rgb(1 / 2 3)", "'/' out of place"},
        {"hsl(0, x, 50%)", "'x' where a number belongs"},
        {"hsv(0, 0%, 0%)", "is not a CSS colour"},
    };
    for (const auto& c : cases) {
        try {
            bevelhost::parseColour(c.text);
            ADD_FAILURE() << "accepted '" << c.text << "'";
        } catch (const bevelhost::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos)
                << c.text << ": " << e.what();
        }
    }
}

// Where alpha means something: the face's is the shape's opacity, the
// highlight's how far a lit band pixel moves toward it.
TEST(CssColour, AlphaInThePicture) {
    // Pixel 0 lies in the band at full intensity, pixel 1 in the face.
    bevelhost::BevelMap map{2, 1, {100, 0, 0, 255, 0xFF, 0xFF, 0, 0}};
    const bevelhost::Coverage coverage{2, 1, {1, 1}, {255, 255}};
    const struct {
        const char* face;
        const char* highlight;
        uint8_t bandRed, alpha;
    } cases[] = {
        {"#646464", "white", 255, 255},
        {"#646464", "#ffffff00", 100, 255},               // a transparent highlight: the face
        {"#646464", "rgb(255 255 255 / 50%)", 178, 255},  // 100 + 155 x 128/255, rounded
        {"#64646480", "white", 255, 128},
        {"transparent", "white", 255, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + c.highlight);
        bevelhost::Colours colours = hosttest::normalColours();
        colours.face = bevelhost::parseColour(c.face);
        colours.highlight = bevelhost::parseColour(c.highlight);
        const bevelhost::Image img = hosttest::oneSamplePicture(map, coverage, colours, 128);
        EXPECT_EQ(img.rgba[0], c.bandRed);
        EXPECT_EQ(img.rgba[4], colours.face.r);  // the face pixel keeps the face colour
        EXPECT_EQ(img.rgba[3], c.alpha);
        EXPECT_EQ(img.rgba[7], c.alpha);
    }
}

}  // namespace
