/* bevelhost.h from C: the pictures equal bevel-render's for the same
 * settings as a batch line, failures come back as statuses and messages,
 * and renders from several threads at once equal those made one at a time.
 *
 * Usage: c_api_test pixels|errors|threads BEVEL_RENDER WORK_DIR */
#include <png.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "bevelhost.h"

/* Counted by CHECK on the main thread only, so it needs no lock. The render threads keep their own
   counts, and main turns this one into the exit status. */
static int failures = 0;

/* Reports and counts a failure, then carries on, so code that depends on the condition must test
   it again. The do-while makes it one statement under an if without braces. The condition's text
   is printed through %s, so a percent sign in it is not taken as a format. */
#define CHECK(condition, ...)                                               \
    do {                                                                    \
        if (!(condition)) {                                                 \
            fprintf(stderr, "%s:%d: %s: ", __FILE__, __LINE__, #condition); \
            fprintf(stderr, __VA_ARGS__);                                   \
            fprintf(stderr, "\n");                                          \
            ++failures;                                                     \
        }                                                                   \
    } while (0)

/* Settings for both bevel-render --batch and bevelhost_render. */
static const char* const kPictures[] = {
    "{\"demo\": \"star\", \"style\": \"arc\", \"band\": 9, \"angle\": 45, \"altitude\": 40}",
    "{\"text\": \"Ag\", \"size\": 60, \"style\": 12, \"sunken\": true, \"face\": \"#c04020\","
    " \"samples\": 2, \"background\": \"#e8e0c8\"}",
    "{\"shape\": \"M 4 4 H 60 V 40 H 4 Z M 20 14 H 44 V 30 H 20 Z\", \"placement\": \"outer\","
    " \"join\": \"round\", \"band\": 5, \"canvas\": [80, 60], \"zoom\": 2, \"gloss\": \"rings\"}",
    "{\"demo\": \"ring\", \"style\": \"bands-four\", \"placement\": \"pillow\", \"depth\": 250,"
    " \"soften\": 1.5, \"fill-opacity\": 40, \"compression\": \"best\"}",
};
/* An enum rather than a const int, because C wants a constant expression for the array size in
   testThreads. It follows the table when a picture is added. */
enum { kPictureCount = sizeof kPictures / sizeof kPictures[0] };

/* Whoever receives a decoded picture frees its rgba. */
typedef struct {
    int width, height;
    unsigned char* rgba; /* width * 4 bytes a row */
} picture;

/* Second half of a read that the caller has begun, when the header's width and height are known.
   The format is set first because PNG_IMAGE_SIZE depends on it: 10 x 5 pixels in RGBA need 10 * 4
   * 5 = 200 bytes. The row stride of 0 asks libpng for rows without padding. On failure rgba is
   NULL and nothing is left for the caller to free. */
static int decode(png_image* image, picture* out) {
    image->format = PNG_FORMAT_RGBA;
    out->width = (int)image->width;
    out->height = (int)image->height;
    out->rgba = malloc(PNG_IMAGE_SIZE(*image));
    if (out->rgba == NULL || !png_image_finish_read(image, NULL, out->rgba, 0, NULL)) {
        free(out->rgba);
        out->rgba = NULL;
        return 0;
    }
    return 1;
}

/* libpng wants the struct zeroed and its version set before a read begins. decode runs only if the
   header was read. */
static int readPngFile(const char* path, picture* out) {
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    return png_image_begin_read_from_file(&image, path) && decode(&image, out);
}

/* The same for a PNG in memory. The bytes must stay allocated until decode returns, since libpng
   still reads from them there. */
static int readPngBytes(const unsigned char* bytes, size_t size, picture* out) {
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    return png_image_begin_read_from_memory(&image, bytes, size) && decode(&image, out);
}

/* bevel-render's picture of `settings` given as a batch line. */
static int nativePicture(const char* bevelRender, const char* workDir, const char* settings,
                         picture* out) {
    char batch[4096], output[4096], command[16384];
    FILE* file;
    sprintf(batch, "%s/line.jsonl", workDir);
    sprintf(output, "%s/native.png", workDir);
    file = fopen(batch, "w");
    if (file == NULL) return 0;
    /* Puts an output path in front of the test's own settings: settings + 1 skips their opening
       brace, so {"demo": "star"} becomes {"output": "...", "demo": "star"}. The settings must
       therefore be an object with at least one key. */
    fprintf(file, "{\"output\": \"%s\", %s\n", output, settings + 1);
    /* Closing flushes the line to disk before the other process reads it. */
    fclose(file);
    sprintf(command, "'%s' --batch '%s'", bevelRender, batch);
    /* The same file name serves every picture, so an old one is removed first. Otherwise a run
       that wrote nothing could be compared against the previous picture. */
    remove(output);
    return system(command) == 0 && readPngFile(output, out);
}

/* Counts unequal bytes between a packed picture and rows that lie stride bytes apart. With a width
   of 10, byte 3 of row 2 is a->rgba[83] on one side and data[2 * stride + 3] on the other. Only
   the dimensions of `a` are known here, so the caller must first make sure both sizes agree. */
static long differingBytes(const picture* a, const unsigned char* data, size_t stride) {
    long differing = 0;
    int y;
    size_t x;
    for (y = 0; y < a->height; ++y) {
        const unsigned char* row = data + (size_t)y * stride;
        for (x = 0; x < (size_t)a->width * 4; ++x) {
            if (row[x] != a->rgba[(size_t)y * a->width * 4 + x]) ++differing;
        }
    }
    return differing;
}

/* For each picture, bevel-render's file is the reference, and both the raw pixels and the decoded
   PNG from the C API must equal it byte for byte. */
static void testPixels(const char* bevelRender, const char* workDir) {
    int i;
    for (i = 0; i < kPictureCount; ++i) {
        char error[512];
        bevelhost_image image;
        picture native, fromPng;
        unsigned char* png = NULL;
        size_t pngSize = 0;
        int status;
        /* Without a reference there is nothing to compare, and native may not have been filled in,
           so the rest of the round, including its free, is skipped. */
        if (!nativePicture(bevelRender, workDir, kPictures[i], &native)) {
            CHECK(0, "bevel-render drew no picture for %s", kPictures[i]);
            continue;
        }
        status = bevelhost_render(kPictures[i], &image, error, sizeof error);
        CHECK(status == BEVELHOST_OK, "%s: %s", kPictures[i], error);
        if (status == BEVELHOST_OK) {
            CHECK(image.width == native.width && image.height == native.height,
                  "%s: %dx%d, bevel-render %dx%d", kPictures[i], image.width, image.height,
                  native.width, native.height);
            CHECK(image.stride == (size_t)image.width * 4, "stride %lu",
                  (unsigned long)image.stride);
            /* Tested again because CHECK does not stop: comparing pictures of different sizes
               would read past the smaller one. */
            if (image.width == native.width && image.height == native.height) {
                const long differing = differingBytes(&native, image.data, image.stride);
                CHECK(differing == 0, "%s: %ld bytes differ", kPictures[i], differing);
            }
        }
        /* Needs no test of the status, because a failed render leaves data NULL. */
        bevelhost_free(image.data);

        status = bevelhost_render_png(kPictures[i], &png, &pngSize, error, sizeof error);
        CHECK(status == BEVELHOST_OK, "%s: %s", kPictures[i], error);
        /* fromPng owns memory only when decoding succeeded, so it is freed inside this branch. */
        if (status == BEVELHOST_OK && readPngBytes(png, pngSize, &fromPng)) {
            CHECK(fromPng.width == native.width && fromPng.height == native.height, "png size");
            if (fromPng.width == native.width && fromPng.height == native.height) {
                CHECK(differingBytes(&native, fromPng.rgba, (size_t)fromPng.width * 4) == 0,
                      "%s: the PNG's pixels differ", kPictures[i]);
            }
            free(fromPng.rgba);
        } else {
            /* Reached when the render failed as well as when its bytes could not be decoded, so a
               failed render is counted twice. */
            CHECK(0, "%s: no PNG to decode", kPictures[i]);
        }
        bevelhost_free(png);
        free(native.rgba);
    }
}

static void testErrors(void) {
    /* Each case goes through both render functions and must give the same status. An empty message
       matches any text, as strncmp then compares zero characters; such cases still have to produce
       some message. */
    static const struct {
        const char* settings;
        int status;
        const char* message; /* the start of it */
    } cases[] = {
        {"{\"demo\": \"star\",", BEVELHOST_ERROR_SETTINGS, "not JSON: "},
        {"[1, 2]", BEVELHOST_ERROR_SETTINGS, ""},
        {"{\"demo\": \"star\", \"bnad\": 4}", BEVELHOST_ERROR_SETTINGS, "unknown setting \"bnad\""},
        {"{\"demo\": \"star\", \"band\": -1}", BEVELHOST_ERROR_SETTINGS,
         "setting \"band\" must be"},
        {"{\"demo\": \"star\", \"output\": \"x.png\"}", BEVELHOST_ERROR_SETTINGS,
         "setting \"output\" is for batch files"},
        {"{\"demo\": \"star\", \"maps\": \"maps\"}", BEVELHOST_ERROR_SETTINGS,
         "setting \"maps\" is for batch files"},
        {"{\"shape\": \"/nonexistent/shape.svg\"}", BEVELHOST_ERROR_RENDER, ""},
        {"{\"demo\": \"star\", \"band\": 16000, \"placement\": \"outer\"}", BEVELHOST_ERROR_RENDER,
         ""},
    };
    size_t i;
    char error[256];
    bevelhost_image image;
    /* Starts as a non-null pointer, and pngSize as 7, so that the first failing call must visibly
       clear them. The address is only a marker and is never freed. */
    unsigned char* png = (unsigned char*)error;
    size_t pngSize = 7;
    for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        int status;
        /* Filled with a nonzero pattern so that the zeros checked below can only come from the
           call itself. */
        memset(&image, 0x5a, sizeof image);
        status = bevelhost_render(cases[i].settings, &image, error, sizeof error);
        CHECK(status == cases[i].status, "%s: status %d (%s)", cases[i].settings, status, error);
        /* Only the start is compared, since the rest may hold details such as the parser's own
           words. */
        CHECK(strncmp(error, cases[i].message, strlen(cases[i].message)) == 0, "%s: \"%s\"",
              cases[i].settings, error);
        /* Every failure must give a message, and one that stays on a single line. */
        CHECK(error[0] != '\0' && strchr(error, '\n') == NULL, "%s: \"%s\"", cases[i].settings,
              error);
        CHECK(image.data == NULL && image.width == 0 && image.height == 0 && image.stride == 0,
              "%s: the image is not cleared", cases[i].settings);
        status = bevelhost_render_png(cases[i].settings, &png, &pngSize, error, sizeof error);
        CHECK(status == cases[i].status && png == NULL && pngSize == 0, "%s: png status %d",
              cases[i].settings, status);
    }

    /* A message cut to the buffer, always terminated; no buffer at all. */
    {
        /* The buffer is larger than the size passed, which leaves bytes to show an overrun. With
           size 5, "unknown setting ..." is cut to the 4 characters "unkn" plus the terminator at
           index 4, and the 'x' at index 5 must survive. */
        char small[8];
        memset(small, 'x', sizeof small);
        CHECK(bevelhost_render("{\"bnad\": 1}", &image, small, 5) == BEVELHOST_ERROR_SETTINGS,
              "small buffer");
        CHECK(strcmp(small, "unkn") == 0 && small[5] == 'x', "cut to \"%s\"", small);
        /* With one byte there is room for the terminator alone, so the message becomes empty while
           the status still tells of the failure. */
        CHECK(bevelhost_render("{\"bnad\": 1}", &image, small, 1) == BEVELHOST_ERROR_SETTINGS &&
                  small[0] == '\0',
              "one byte");
        CHECK(bevelhost_render("{\"bnad\": 1}", &image, NULL, 0) == BEVELHOST_ERROR_SETTINGS,
              "no buffer");
        /* Success must not depend on having an error buffer either. */
        CHECK(bevelhost_render("{\"demo\": \"star\"}", &image, NULL, 0) == BEVELHOST_OK &&
                  image.data != NULL,
              "a render without an error buffer");
        bevelhost_free(image.data);
    }

    /* NULL arguments. */
    CHECK(bevelhost_render(NULL, &image, error, sizeof error) == BEVELHOST_ERROR_ARGUMENT &&
              strcmp(error, "settings_json is NULL") == 0 && image.data == NULL,
          "NULL settings: %s", error);
    /* The settings pointer is tested before the others, so it has to be valid here for the call to
       reach the check on `out`. The two PNG calls below do likewise. */
    CHECK(bevelhost_render("{\"demo\": \"star\"}", NULL, error, sizeof error) ==
                  BEVELHOST_ERROR_ARGUMENT &&
              strcmp(error, "out is NULL") == 0,
          "NULL image: %s", error);
    CHECK(bevelhost_render_png("{\"demo\": \"star\"}", NULL, &pngSize, error, sizeof error) ==
                  BEVELHOST_ERROR_ARGUMENT &&
              pngSize == 0,
          "NULL png: %s", error);
    CHECK(bevelhost_render_png("{\"demo\": \"star\"}", &png, NULL, error, sizeof error) ==
                  BEVELHOST_ERROR_ARGUMENT &&
              png == NULL,
          "NULL png_size: %s", error);
    /* Has no result to check: the test passes by returning from the call. */
    bevelhost_free(NULL);

    /* The names of the one settings table, without the batch's files. */
    {
        const size_t count = bevelhost_setting_count();
        int sawBand = 0, sawOutput = 0;
        for (i = 0; i < count; ++i) {
            const char* name = bevelhost_setting_name(i);
            CHECK(name != NULL && name[0] != '\0', "name %lu", (unsigned long)i);
            /* The strcmp calls below need a real string, and CHECK has only recorded the failure. */
            if (name == NULL) continue;
            sawBand |= strcmp(name, "band") == 0;
            sawOutput |= strcmp(name, "output") == 0 || strcmp(name, "maps") == 0;
        }
        /* A lower bound rather than an exact count, so that adding a setting does not break the
           test while a nearly empty table still does. */
        CHECK(count > 30 && sawBand && !sawOutput, "%lu names", (unsigned long)count);
        /* Valid indices end at count - 1, so count itself is the first one beyond. */
        CHECK(bevelhost_setting_name(count) == NULL, "a name past the end");
    }
    CHECK(strcmp(bevelhost_version(), BEVEL_VERSION) == 0, "version %s", bevelhost_version());
}

/* Each thread renders every picture, starting at its own, and counts the
 * ones that differ from the single-thread result. */
typedef struct {
    /* `expected` is shared by all threads and only read. `mismatches` is written by its own thread
       and read by the main one after the join. */
    int first;
    const bevelhost_image* expected;
    int mismatches;
} threadWork;

static void* renderAll(void* argument) {
    threadWork* work = argument;
    int k;
    for (k = 0; k < kPictureCount; ++k) {
        /* Wraps round the table, so each thread covers every picture in a different phase: with 4
           pictures, first = 2 gives 2, 3, 0, 1. */
        const int i = (work->first + k) % kPictureCount;
        const bevelhost_image* want = &work->expected[i];
        bevelhost_image got;
        char error[256];
        /* The order matters: data is NULL after a failed render, and memcmp may run only once both
           sizes are known to agree, because it takes its length from `want`. */
        if (bevelhost_render(kPictures[i], &got, error, sizeof error) != BEVELHOST_OK ||
            got.width != want->width || got.height != want->height ||
            memcmp(got.data, want->data, want->stride * (size_t)want->height) != 0) {
            /* Kept in the thread's own record, as CHECK would change the shared failure count
               without a lock. */
            ++work->mismatches;
        }
        bevelhost_free(got.data);
    }
    return NULL;
}

/* Renders every picture once on this thread as the reference, then has six threads render them all
   at the same time and compare. */
static void testThreads(void) {
    enum { kThreads = 6 };
    bevelhost_image expected[kPictureCount];
    pthread_t threads[kThreads];
    threadWork work[kThreads];
    char error[256];
    int i;
    for (i = 0; i < kPictureCount; ++i) {
        CHECK(bevelhost_render(kPictures[i], &expected[i], error, sizeof error) == BEVELHOST_OK,
              "%s", error);
    }
    /* If a reference could not be made, the threads would have nothing valid to compare with. */
    if (failures) return;
    for (i = 0; i < kThreads; ++i) {
        /* With six threads and four pictures the starts are 0, 1, 2, 3, 0, 1, so different
           pictures compete for the renderer and two of them are also asked for twice at once. */
        work[i].first = i % kPictureCount;
        work[i].expected = expected;
        work[i].mismatches = 0;
        CHECK(pthread_create(&threads[i], NULL, renderAll, &work[i]) == 0, "thread %d", i);
    }
    for (i = 0; i < kThreads; ++i) {
        /* The join must come before mismatches is read: it ensures that the thread has finished
           writing. It also keeps `work` and `expected`, which live in this function's frame, in
           place while threads use them. */
        pthread_join(threads[i], NULL);
        CHECK(work[i].mismatches == 0, "thread %d: %d pictures differ", i, work[i].mismatches);
    }
    /* Freed only after every join, because all threads compare against these pixels. */
    for (i = 0; i < kPictureCount; ++i) bevelhost_free(expected[i].data);
}

/* Runs one group of tests per call. All three arguments are required, even though only "pixels"
   uses the last two. Exits with 0 when every check held, 1 when some failed, and 2 for a wrong
   argument count or an unknown mode. */
int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: c_api_test pixels|errors|threads BEVEL_RENDER WORK_DIR\n");
        return 2;
    }
    if (strcmp(argv[1], "pixels") == 0)
        testPixels(argv[2], argv[3]);
    else if (strcmp(argv[1], "errors") == 0)
        testErrors();
    else if (strcmp(argv[1], "threads") == 0)
        testThreads();
    else
        return 2;
    if (failures) fprintf(stderr, "%d checks failed\n", failures);
    return failures ? 1 : 0;
}
