// The painted parts of a drawing (a document's elements, each turned by
// orientForUnion), gathered for their union under the nonzero rule.
//
// The fill rules' one sweep over all of them costs the square of the edges
// that lie side by side, and parts piled over each other put every edge
// beside thousands.  So parts that pile up (see pilesUp) and may cross are
// united here two at a time, each union keeping only its outline; others go
// on as they are, for the fill rules to resolve.
#pragma once

#include <vector>

#include "bevelhost/geometry.h"

namespace bevelhost {

class PaintedParts {
  public:
    void add(std::vector<Contour> part);
    // The contours that the nonzero rule fills as the union of the parts;
    // the parts are gone afterwards.
    std::vector<Contour> take();

  private:
    std::vector<std::vector<Contour>> parts_;
};

}  // namespace bevelhost
