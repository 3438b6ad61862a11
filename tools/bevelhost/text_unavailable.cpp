// Text for builds of the host without FreeType (the WebAssembly build, whose
// page sets text in JavaScript and hands over path data).
#include "bevelhost/error.h"
#include "bevelhost/text.h"

namespace bevelhost {

Shape textShape(const std::string&, std::string_view, double, double) {
    throw Error("this build of the host has no text: give the shape as path data");
}

}  // namespace bevelhost
