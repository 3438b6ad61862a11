// An SVG document as its elements alone: each one's name, attributes and
// child elements.  Text, comments and processing instructions are left out,
// as the shape reader needs none of them.  Natively pugixml gives the tree
// (svg_xml.h); the page's browser parses the file and hands the tree over
// as JSON rows (svg_tree_json.h).  Both build it through SvgTreeBuilder, so
// the same bounds hold whichever way the file came.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bevelhost {

// Deeper than any drawing nests its groups, shallow enough that reading the
// tree element by element stays far from the end of the stack.
inline constexpr int kMaxSvgNesting = 256;
// Every element that draws gives at least three outline points, and a shape
// holds at most kMaxShapePoints (2^20) of them, so a file of more elements
// than this could not draw them all anyway; the bound keeps pugixml's
// document and the tree together near 100 MB.
inline constexpr size_t kMaxSvgElements = size_t{1} << 18;
// Style sheets of a file together: far more than a drawing's, and a bound on
// the work of matching their rules.
inline constexpr size_t kMaxSvgStyleBytes = size_t{1} << 20;

struct SvgElement {
    std::string name;  // as written, with any prefix: "path", "inkscape:grid"
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<SvgElement> children;
    // The text inside a <style> element (its sheet); other elements' text
    // is not kept.
    std::string text;

    // The attribute's value, or nullptr when the element has none of that name.
    const std::string* attribute(std::string_view attributeName) const;
};

// Builds a tree from elements in document order: open() an element, give
// its attributes, open its children, close() it.  Throws Error as soon as
// the nesting or the number of elements goes beyond the bounds above.
class SvgTreeBuilder {
  public:
    void open(std::string name);
    void attribute(std::string name, std::string value);
    // Text inside the element being read, added to what it holds.
    void text(std::string_view text);
    void close();
    int depth() const { return static_cast<int>(open_.size()); }
    // The root, once every element is closed.
    SvgElement finish();

  private:
    SvgElement root_;
    std::vector<SvgElement*> open_;  // the path from the root to the element being read
    size_t elements_ = 0;
    size_t textBytes_ = 0;
    bool rootDone_ = false;
};

}  // namespace bevelhost
