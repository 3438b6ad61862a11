#include "input/svg_xml.h"

#include <cctype>
#include <pugixml.hpp>
#include <string>

#include "bevelhost/error.h"
#include "input/svg_entities.h"

namespace bevelhost {

namespace {

pugi::xml_node firstElementFrom(pugi::xml_node n) {
    while (n && n.type() != pugi::node_element) n = n.next_sibling();
    return n;
}

void openElement(SvgTreeBuilder& tree, const pugi::xml_node& n) {
    tree.open(n.name());
    for (const pugi::xml_attribute& a : n.attributes()) tree.attribute(a.name(), a.value());
    // Only a sheet's text is kept: the shape needs no other.
    const std::string_view name = n.name();
    if (name != "style" && !name.ends_with(":style")) return;
    for (const pugi::xml_node& t : n.children()) {
        if (t.type() == pugi::node_pcdata || t.type() == pugi::node_cdata) tree.text(t.value());
    }
}

// Counted in the text before pugixml builds its document, which would take
// several times the file's size: every "<" that starts a name may open an
// element (one in a comment is counted too, so the count is never short).
void refuseTooManyElements(std::string_view xml) {
    size_t starts = 0;
    for (size_t i = xml.find('<'); i != std::string_view::npos; i = xml.find('<', i + 1)) {
        const unsigned char next = i + 1 < xml.size() ? static_cast<unsigned char>(xml[i + 1]) : 0;
        if (std::isalpha(next) || next == '_' || next == ':' || next >= 0x80) ++starts;
    }
    if (starts > kMaxSvgElements) {
        throw Error("more than " + std::to_string(kMaxSvgElements) + " elements");
    }
}

}  // namespace

SvgElement parseSvgXml(std::string_view xml) {
    refuseTooManyElements(xml);
    pugi::xml_document doc;
    const std::string expanded = withSvgEntitiesExpanded(xml);
    const pugi::xml_parse_result parsed =
        doc.load_buffer(expanded.data(), expanded.size(), pugi::parse_default, pugi::encoding_auto);
    if (!parsed) {
        throw Error("XML at byte " + std::to_string(parsed.offset + 1) + ": " +
                    parsed.description());
    }
    // Walked without recursion: a hostile file nests as deep as it likes
    // until the tree refuses it.
    const pugi::xml_node root = doc.document_element();
    if (!root) throw Error("the XML holds no element");
    SvgTreeBuilder tree;
    pugi::xml_node n = root;
    for (;;) {
        openElement(tree, n);
        if (const pugi::xml_node child = firstElementFrom(n.first_child())) {
            n = child;
            continue;
        }
        for (;;) {
            tree.close();
            if (n == root) return tree.finish();
            if (const pugi::xml_node next = firstElementFrom(n.next_sibling())) {
                n = next;
                break;
            }
            n = n.parent();
        }
    }
}

}  // namespace bevelhost
