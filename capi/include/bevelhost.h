/* bevelhost.h: the host's render in one call, for C and anything with a C
 * foreign-function interface (Python's ctypes, C#, Rust, Go, ...).
 *
 * The settings are one JSON object, read exactly as a line of
 * `bevel-render --batch` is read: the keys are bevel-render's long option
 * names ("text", "style", "band", "angle", ...) and take the same values,
 * with the same defaults and the same messages.  The source is one of
 * "text", "demo" or "shape"; "shape" also takes path data or contours
 * inline.  A "background" naming a PNG file is read from that file.  The
 * batch's file keys ("output", "maps") are refused, since the picture comes
 * back to the caller; "compression" chooses the PNG's trade of time against
 * size.  bevelhost_setting_name lists the keys taken.
 *
 * Every function returns; none throws, exits or prints.  A failure returns a
 * nonzero code and writes a one-line message into `error` (cut to
 * `error_size` bytes and always terminated, unless `error` is NULL or
 * `error_size` is 0).  Nothing needs to be initialised first.
 *
 * Thread safety: every function may be called from any thread, also from
 * several at once.  The bevel library keeps one global context, so renders
 * take turns: a render waits while another draws.
 *
 * Plain C89, no compiler extensions. */
#ifndef BEVELHOST_H
#define BEVELHOST_H

#include <stddef.h>

/* The library's build exports these functions; nothing else leaves it. */
#if defined(BEVELHOST_C_BUILDING) && defined(__GNUC__)
#define BEVELHOST_API __attribute__((visibility("default")))
#else
#define BEVELHOST_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* What a function returns. */
enum bevelhost_status {
    BEVELHOST_OK = 0,
    /* A setting is missing, unknown or has a wrong value, or the text is
     * not JSON: the caller's to change. */
    BEVELHOST_ERROR_SETTINGS = 1,
    /* The settings were taken but the picture could not be made: a font or
     * file that cannot be read, a band too wide for the canvas, ... */
    BEVELHOST_ERROR_RENDER = 2,
    BEVELHOST_ERROR_OUT_OF_MEMORY = 3,
    /* A pointer that must not be NULL was. */
    BEVELHOST_ERROR_ARGUMENT = 4
};

/* A picture: 8-bit RGBA (not premultiplied), rows top to bottom, row y at
 * data + y * stride.  Its data belongs to the caller, who hands it to
 * bevelhost_free. */
typedef struct bevelhost_image {
    int width;
    int height;
    size_t stride; /* bytes from one row to the next: width * 4 */
    unsigned char* data;
} bevelhost_image;

/* Renders the picture of `settings_json` (UTF-8) into `out`.  On failure
 * `out` holds zeros and a NULL data. */
BEVELHOST_API int bevelhost_render(const char* settings_json, bevelhost_image* out, char* error,
                                   size_t error_size);

/* The same picture as a PNG file's bytes, as bevel-render writes them:
 * `*png` points to `*png_size` bytes for bevelhost_free.  On failure
 * `*png` is NULL and `*png_size` 0. */
BEVELHOST_API int bevelhost_render_png(const char* settings_json, unsigned char** png,
                                       size_t* png_size, char* error, size_t error_size);

/* Frees what bevelhost_render or bevelhost_render_png handed out; NULL is
 * taken and does nothing. */
BEVELHOST_API void bevelhost_free(void* memory);

/* The host's version, "MAJOR.MINOR.PATCH", as bevel-render --version. */
BEVELHOST_API const char* bevelhost_version(void);

/* The settings' keys that bevelhost_render takes, in bevel-render's --help
 * order: indices 0 to bevelhost_setting_count() - 1; NULL beyond.  The
 * strings live as long as the library is loaded. */
BEVELHOST_API size_t bevelhost_setting_count(void);
BEVELHOST_API const char* bevelhost_setting_name(size_t index);

#ifdef __cplusplus
}
#endif

#endif /* BEVELHOST_H */
