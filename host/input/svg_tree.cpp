/*
 * Grows an element tree from calls in document order, with open_ as the stack of elements not yet
 * closed. Attributes and text go to the top of that stack, and a new element becomes its child.
 * Bounds are checked before anything is stored, and finish() gives the tree only after the root is
 * closed.
 */
#include "input/svg_tree.h"

#include "bevelhost/error.h"

namespace bevelhost {

const std::string* SvgElement::attribute(std::string_view attributeName) const {
    for (const auto& [key, value] : attributes) {
        if (key == attributeName) return &value;
    }
    return nullptr;
}

void SvgTreeBuilder::open(std::string name) {
    if (open_.empty() && rootDone_) throw Error("more than one root element");
    if (open_.size() >= static_cast<size_t>(kMaxSvgNesting)) {
        throw Error("elements nested deeper than " + std::to_string(kMaxSvgNesting) + " levels");
    }
    if (++elements_ > kMaxSvgElements) {
        throw Error("more than " + std::to_string(kMaxSvgElements) + " elements");
    }
    // The first element fills root_ itself, which has no parent to hold it.
    SvgElement* element = &root_;
    if (!open_.empty()) {
        // Only the innermost open element gains children, so the pointers
        // to its ancestors stay valid.
        element = &open_.back()->children.emplace_back();
    }
    element->name = std::move(name);
    open_.push_back(element);
}

void SvgTreeBuilder::attribute(std::string name, std::string value) {
    if (open_.empty()) throw Error("an attribute outside any element");
    open_.back()->attributes.emplace_back(std::move(name), std::move(value));
}

void SvgTreeBuilder::text(std::string_view text) {
    if (open_.empty()) throw Error("text outside any element");
    // Counted over all elements together, so many small sheets meet the same bound as one large
    // one.
    textBytes_ += text.size();
    if (textBytes_ > kMaxSvgStyleBytes) {
        throw Error("style sheets of more than " + std::to_string(kMaxSvgStyleBytes) + " bytes");
    }
    open_.back()->text.append(text);
}

void SvgTreeBuilder::close() {
    if (open_.empty()) throw Error("an element closed that was not open");
    open_.pop_back();
    // Becomes true only when the root itself closes; from then on open() refuses another element.
    rootDone_ = open_.empty();
}

SvgElement SvgTreeBuilder::finish() {
    if (!rootDone_ || !open_.empty()) throw Error("no complete root element");
    // The root is moved out, so a second finish() must throw instead of handing over an emptied
    // tree.
    rootDone_ = false;
    return std::move(root_);
}

}  // namespace bevelhost
