// Text for builds of the host without FreeType and HarfBuzz (the WebAssembly build, whose
// page sets text in JavaScript and hands over path data).
#include "bevelhost/error.h"
#include "bevelhost/text.h"

namespace bevelhost {

SetText setText(std::string_view, const TextStyle&, double) {
    throw Error("this build of the host has no text: give the shape as path data");
}

Shape textShape(const std::string&, std::string_view, double, double) {
    throw Error("this build of the host has no text: give the shape as path data");
}

}  // namespace bevelhost
