/* The installed C entry point from a C program: the demo star as RGBA and as
 * PNG bytes, written beside the consumer for the check to look at. */
#include <bevelhost.h>
#include <stdio.h>

int main(void) {
    const char* settings = "{\"demo\": \"star\", \"style\": \"arc\"}";
    char error[256];
    bevelhost_image image;
    unsigned char* png;
    size_t size, i, opaque = 0;
    FILE* file;
    if (bevelhost_render(settings, &image, error, sizeof error) != BEVELHOST_OK) {
        fprintf(stderr, "render_c: %s\n", error);
        return 1;
    }
    for (i = 3; i < image.stride * (size_t)image.height; i += 4) opaque += image.data[i] == 255;
    printf("bevelhost %s: %dx%d, %lu opaque pixels\n", bevelhost_version(), image.width,
           image.height, (unsigned long)opaque);
    bevelhost_free(image.data);
    if (opaque == 0) return 1;
    if (bevelhost_render_png(settings, &png, &size, error, sizeof error) != BEVELHOST_OK) {
        fprintf(stderr, "render_c: %s\n", error);
        return 1;
    }
    file = fopen("star_c.png", "wb");
    if (file == NULL || fwrite(png, 1, size, file) != size) return 1;
    fclose(file);
    bevelhost_free(png);
    return 0;
}
