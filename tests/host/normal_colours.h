// The colours before screen and multiply at 75 % became the defaults: the
// highlight and the shadow laid over the face as they are, at full
// strength.  For tests that look at that plain arithmetic, and for the
// golden pictures taken with it.
#pragma once

#include "bevelhost/colours.h"

namespace hosttest {

inline bevelhost::Colours normalColours() {
    bevelhost::Colours c;
    c.highlightMode = bevelhost::BlendMode::Normal;
    c.shadowMode = bevelhost::BlendMode::Normal;
    c.highlightOpacity = 1.0;
    c.shadowOpacity = 1.0;
    return c;
}

}  // namespace hosttest
