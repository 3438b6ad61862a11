// SVG text into its element tree (svg_tree.h), through pugixml.  Builds
// without pugixml (the WebAssembly build, whose page parses the file in the
// browser) have a stand-in that refuses the text.
#pragma once

#include <string_view>

#include "input/svg_tree.h"

namespace bevelhost {

// Throws Error("XML at byte N: ...") for malformed XML, and the tree's own
// errors for nesting or elements beyond its bounds.
SvgElement parseSvgXml(std::string_view xml);

}  // namespace bevelhost
