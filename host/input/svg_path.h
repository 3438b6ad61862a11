// SVG path data read as SVG renders a path whose data holds an error: up to
// the error, the rest dropped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bevelhost/path.h"

namespace bevelhost {

struct PathUpToError {
    std::vector<Contour> contours;  // the commands before the error
    std::string error;              // "path data at character 12: ...", or empty
};

// As parseSvgPath, but an error in the data ends the path there instead of
// throwing.  Limits (points, the input range) still throw Error.
PathUpToError parseSvgPathUpToError(std::string_view data, double tolerance,
                                    size_t maxPoints = kMaxShapePoints);

}  // namespace bevelhost
