/*
 * bevel.h - shading of the lit border band (the bevel) of a vector shape.
 *
 * The host cuts the band into flat facets (quads and triangles in 16.16
 * fixed point) and hands them over one at a time.  The library scan-converts
 * each facet into a caller-owned 32-bit bitmap, keeps per pixel the smallest
 * position across the band and writes a light intensity next to it.
 *
 * Pixel layout, in memory byte order:
 *   bytes 0-1  position word, unsigned 16-bit little-endian (0 = outer line,
 *              1023 = inner line; initialise it to 65535 to accept any facet)
 *   byte 2     the host's: never changed by the library (the vector loops
 *              store it back with the value just read, so the host must not
 *              write the target from another thread while a fill runs)
 *   byte 3     light intensity, 0 to 255
 *
 * All state lives in one static record: calls must be serialised by the host.
 */
#ifndef BEVEL_H
#define BEVEL_H

#include <stdint.h>

/* Calling convention: cdecl on 32-bit Windows, the platform default elsewhere. */
#if defined(_WIN32) && !defined(_WIN64)
#define BEVEL_CDECL __cdecl
#else
#define BEVEL_CDECL
#endif

/* Export macro.  BEVEL_BUILDING is defined while the library itself is built;
 * BEVEL_STATIC selects the static library (libbevel_static.a, CMake target
 * Bevel::bevel_static, which defines it for its users). */
#if defined(BEVEL_STATIC)
#define BEVEL_API
#elif defined(_WIN32)
#if defined(BEVEL_BUILDING)
#define BEVEL_API __declspec(dllexport)
#else
#define BEVEL_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define BEVEL_API __attribute__((visibility("default")))
#else
#define BEVEL_API
#endif

#if defined(_WIN32)
#include <windows.h>
typedef BITMAPINFOHEADER BevelBitmapInfoHeader;
#else
/* Same 40-byte layout as the Windows BITMAPINFOHEADER.  The library reads only
 * biWidth (offset 4), biHeight (8), biPlanes (12) and biBitCount (14). */
typedef struct BevelBitmapInfoHeader {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
} BevelBitmapInfoHeader;
#endif

#if defined(__cplusplus)
static_assert(sizeof(BevelBitmapInfoHeader) == 40, "bitmap header must be 40 bytes");
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
_Static_assert(sizeof(BevelBitmapInfoHeader) == 40, "bitmap header must be 40 bytes");
#else
/* C99 has no static assertion (glibc's headers supply one, musl's do not):
 * an array of negative size fails instead. */
typedef char BevelBitmapInfoHeaderIs40Bytes[sizeof(BevelBitmapInfoHeader) == 40 ? 1 : -1];
#endif

/* Interface version 1.0 in 16.16 form, as returned by BevelGetVersion. */
#define BEVEL_VERSION 0x10000

/* Sticky error codes, read with BevelGetError.  No other value is stored. */
#define BEVEL_OK 0
#define BEVEL_ERR_BAD_BITMAP 1    /* BevelSetTarget: header not acceptable */
#define BEVEL_ERR_NULL_POINTER 6  /* null pixels, header or points pointer */
#define BEVEL_ERR_UNPAIRED_EDGE 8 /* a fill met a left edge with no partner */
#define BEVEL_ERR_NOT_SET_UP 12   /* a fill before any successful set-up */

/* Shading styles: the cross-section of the band.  Other numbers mean 0. */
#define STYLE_PLANE 0
#define STYLE_ARC 1
#define STYLE_SHALLOW_ARC 2
#define STYLE_PLATEAU_BANDS 3
#define STYLE_QUARTER_ARC_OUT 4
#define STYLE_SHALLOW_QUARTER_OUT 5
#define STYLE_QUARTER_ARC_IN 6
#define STYLE_SHALLOW_QUARTER_IN 7
#define STYLE_BANDS_HALF 8
#define STYLE_BANDS_THIRD 9
#define STYLE_BANDS_TWO_THIRDS 10
#define STYLE_BANDS_FOUR 11
#define STYLE_TRIPLE_ARC 12
#define STYLE_BANDS_SIX 13
#define STYLE_FIVE_ARC 14

/* 16.16 fixed point: one pixel is 65536. */
typedef int32_t BevelFixed16;

#if defined(__cplusplus)
extern "C" {
#endif

/* Ordinal 1.  Always BEVEL_VERSION. */
BEVEL_API int32_t BEVEL_CDECL BevelGetVersion(void);

/* Ordinal 2.  Validates the header (1 plane, 32 bits, width 0..16384,
 * height 0..65536, bottom-up), binds the pixels, stores the style and computes
 * the light: azimuth turns the light within the bitmap plane, tilt is its
 * angle from straight above, both in degrees.  0, or -1 with the error set;
 * a failed call leaves the previous binding untouched. */
BEVEL_API int32_t BEVEL_CDECL BevelSetTarget(const BevelBitmapInfoHeader* header, void* pixels,
                                             int32_t style, float azimuthDegrees,
                                             float tiltDegrees);

/* Ordinal 3.  points: x0, y0, x1, y1, x2, y2.  P0 is the outer point, P1-P2
 * the inner line.  (nx, ny): the horizontal direction the facet leans to. */
BEVEL_API int32_t BEVEL_CDECL BevelFillTriangle(const BevelFixed16* points, double nx, double ny);

/* Ordinal 4.  points: x0, y0 ... x3, y3.  P0-P1 is the outer line, the line
 * through P2 parallel to it the inner line. */
BEVEL_API int32_t BEVEL_CDECL BevelFillQuad(const BevelFixed16* points, double nx, double ny);

/* Ordinal 5.  Resets the sticky error to BEVEL_OK; returns 0. */
BEVEL_API int32_t BEVEL_CDECL BevelClearError(void);

/* Ordinal 6.  The sticky error code. */
BEVEL_API int32_t BEVEL_CDECL BevelGetError(void);

#if defined(__cplusplus)
}
#endif

#endif /* BEVEL_H */
