// SVG files for builds of the host without pugixml (the WebAssembly build,
// whose page reads SVG in JavaScript and hands over path data).
#include "bevelhost/error.h"
#include "input/svg_document.h"

namespace bevelhost {

SvgDocument readSvgDocument(std::string_view, double) {
    throw Error("this build of the host reads no SVG files: give the shape as path data");
}

}  // namespace bevelhost
