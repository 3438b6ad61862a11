// SVG text for builds of the host without pugixml (the WebAssembly build,
// whose page parses SVG files in the browser and hands over their element
// tree as {"svg": [...]} in the shape's JSON form).
#include "bevelhost/error.h"
#include "input/svg_xml.h"

namespace bevelhost {

SvgElement parseSvgXml(std::string_view) {
    throw Error(
        "this build of the host reads no SVG text: give the shape as path data or as the SVG's "
        "element tree, {\"svg\": [...]}");
}

}  // namespace bevelhost
