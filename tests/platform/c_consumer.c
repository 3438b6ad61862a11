/* A host written in C: bevel.h compiles as C, and the shared library (the
 * DLL on Windows, bound by ordinal through its import library) links and
 * runs.  Exits 0 when every check holds. */
#include <stdio.h>
#include <string.h>

#include "bevel.h"

static int failures = 0;

static void check(int ok, const char* what) {
    if (!ok) {
        printf("FAILED: %s\n", what);
        ++failures;
    }
}

int main(void) {
    enum { kWidth = 8, kHeight = 8 };
    static uint8_t pixels[kWidth * kHeight * 4];
    BevelBitmapInfoHeader header;
    /* A 4 x 6 pixel rectangle leaning toward +x. */
    const BevelFixed16 quad[8] = {2 << 16, 1 << 16, 2 << 16, 7 << 16,
                                  6 << 16, 7 << 16, 6 << 16, 1 << 16};

    check(BevelGetVersion() == BEVEL_VERSION, "version");
    check(BevelFillQuad(quad, 1.0, 0.0) == -1, "fill before set-up fails");
    check(BevelGetError() == BEVEL_ERR_NOT_SET_UP, "not set up");
    check(BevelClearError() == 0 && BevelGetError() == BEVEL_OK, "clear error");

    memset(&header, 0, sizeof header);
    header.biSize = sizeof header;
    header.biWidth = kWidth;
    header.biHeight = kHeight;
    header.biPlanes = 1;
    header.biBitCount = 24;
    check(BevelSetTarget(&header, pixels, STYLE_PLANE, 0.0f, 0.0f) == -1, "24 bits rejected");
    check(BevelGetError() == BEVEL_ERR_BAD_BITMAP, "bad bitmap");
    BevelClearError();

    header.biBitCount = 32;
    memset(pixels, 0xFF, sizeof pixels);
    /* Light from straight above: every plane facet gets intensity 162. */
    check(BevelSetTarget(&header, pixels, STYLE_PLANE, 0.0f, 0.0f) == 0, "set-up");
    check(BevelFillQuad(quad, 1.0, 0.0) == 0, "fill");
    {
        const uint8_t* inside = pixels + (4 * kWidth + 4) * 4;
        const uint8_t* outside = pixels + (4 * kWidth + 0) * 4;
        /* 2.5 of the 4 pixels from the outer line to the inner line. */
        check(inside[0] == 0x80 && inside[1] == 0x02, "position 640 inside the facet");
        check(inside[3] == 162, "intensity inside the facet");
        check(inside[2] == 0xFF, "byte 2 untouched");
        check(outside[0] == 0xFF && outside[1] == 0xFF && outside[3] == 0xFF,
              "pixel outside the facet untouched");
    }
    check(BevelGetError() == BEVEL_OK, "no error after success");

    if (failures == 0) printf("C consumer: all checks passed\n");
    return failures == 0 ? 0 : 1;
}
