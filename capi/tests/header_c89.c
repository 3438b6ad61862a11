/* bevelhost.h is plain C89: this compiles with -std=c89 -pedantic. */
#include "bevelhost.h"

int bevelhost_header_is_c89(void);
int bevelhost_header_is_c89(void) {
    bevelhost_image image;
    image.width = 0;
    return image.width + BEVELHOST_OK;
}
