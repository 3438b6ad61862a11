/*
 * Resolves written element names against the namespace bindings in scope and makes labels for
 * messages. A caller descending the tree derives each element's bindings from its parent's with
 * within(), then asks svgName() on the result, so an element's own declarations apply to its own
 * name too.
 */
#include "input/svg_names.h"

#include <algorithm>
#include <cctype>

#include "bevelhost/error.h"
#include "common/quoted_excerpt.h"

namespace bevelhost {

namespace {

std::string_view prefixOf(std::string_view name) {
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
}

// Whether a name can be shown in a message as it stands; elementLabel() quotes and shortens the
// others.
bool plainName(std::string_view name) {
    constexpr size_t kLongest = 40;
    return !name.empty() && name.size() <= kLongest &&
           std::all_of(name.begin(), name.end(), [](char c) {
               // The cast matters because isalnum is undefined for negative char values, which
               // UTF-8 bytes can be.
               return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ||
                      c == ':' || c == '.';
           });
}

}  // namespace

std::string_view localName(std::string_view name) {
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool declaresNamespaces(const SvgElement& element) {
    return std::any_of(element.attributes.begin(), element.attributes.end(), [](const auto& a) {
        return a.first == "xmlns" || a.first.rfind("xmlns:", 0) == 0;
    });
}

SvgNamespaces SvgNamespaces::within(const SvgElement& element) const {
    // Works on a copy, so declarations on one element do not reach its siblings.
    SvgNamespaces out = *this;
    for (const auto& [name, value] : element.attributes) {
        std::string prefix;
        if (name == "xmlns") {
            prefix = "";
        } else if (name.rfind("xmlns:", 0) == 0) {
            // Six is the length of "xmlns:".
            prefix = name.substr(6);
        } else {
            continue;
        }
        const auto it = std::find_if(out.bindings_.begin(), out.bindings_.end(),
                                     [&](const auto& b) { return b.first == prefix; });
        // Overwriting keeps one entry per prefix, so the inner declaration hides the outer one. It
        // also means that redeclaring a prefix still works when the limit is reached.
        if (it != out.bindings_.end()) {
            it->second = value;
        } else if (out.bindings_.size() < kMaxNamespacesInScope) {
            out.bindings_.emplace_back(prefix, value);
        } else {
            throw Error("more than " + std::to_string(kMaxNamespacesInScope) +
                        " XML namespaces in scope at " + elementLabel(element, element.name));
        }
    }
    return out;
}

std::string SvgNamespaces::svgName(std::string_view written) const {
    const std::string_view prefix = prefixOf(written);
    const auto it = std::find_if(bindings_.begin(), bindings_.end(),
                                 [&](const auto& b) { return b.first == prefix; });
    if (it == bindings_.end()) {
        // Unprefixed without a default namespace: SVG, as most files that
        // leave out xmlns mean it.  An undeclared prefix: not SVG.
        return prefix.empty() ? std::string(written) : std::string();
    }
    // With "s" bound to the SVG URI, "s:rect" gives "rect"; with "s" bound to any other URI it
    // gives an empty name. An empty default, xmlns="", likewise takes unprefixed names out of SVG.
    return it->second == kSvgNamespaceUri ? std::string(localName(written)) : std::string();
}

std::string elementLabel(const SvgElement& element, std::string_view name, bool withId) {
    std::string label = plainName(name) ? "<" + std::string(name) : "<" + quotedExcerpt(name, 40);
    const std::string* id = withId ? element.attribute("id") : nullptr;
    if (id) label += " id=" + quotedExcerpt(*id, 40);
    return label + ">";
}

}  // namespace bevelhost
