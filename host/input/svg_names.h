// Element names as XML namespaces give them: SVG's elements are those in
// its namespace, whatever prefix the file binds to it, and elements of
// other vocabularies (an editor's own) are told apart by their URI.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "input/svg_tree.h"

namespace bevelhost {

inline constexpr std::string_view kSvgNamespaceUri = "http://www.w3.org/2000/svg";

// The name after any prefix: "svg" for "svg:svg".
std::string_view localName(std::string_view name);

// Whether the element has xmlns or xmlns:prefix attributes.
bool declaresNamespaces(const SvgElement& element);

class SvgNamespaces {
  public:
    // Far more than any file binds, few enough that every element's name
    // is looked up among them quickly.
    static constexpr size_t kMaxNamespacesInScope = 256;

    // Throws Error beyond kMaxNamespacesInScope.
    // These bindings with the element's own declarations on top.
    SvgNamespaces within(const SvgElement& element) const;
    // The SVG name of an element so written, without its prefix, or empty
    // when it belongs to another vocabulary.  A file that declares no
    // default namespace has its unprefixed elements read as SVG.
    std::string svgName(std::string_view written) const;

  private:
    std::vector<std::pair<std::string, std::string>> bindings_;  // prefix ("" default), URI
};

// "<rect>" or "<rect id="a">" for messages, cut short and escaped.
std::string elementLabel(const SvgElement& element, std::string_view name, bool withId = true);

}  // namespace bevelhost
