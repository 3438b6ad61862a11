/*
 * Counts elements depth first on an explicit stack, treating what a <use> refers to as one more
 * child after its real ones. Finished counts are kept across calls, so a shared target is added as
 * a number and not walked again.
 */
#include "input/svg_expanded_size.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "input/svg_names.h"

namespace bevelhost {

const SvgElement* SvgExpandedSizes::referenceOf(const SvgElement& element) const {
    if (localName(element.name) != "use") return nullptr;
    const std::string* href = element.attribute("href");
    if (!href) href = element.attribute("xlink:href");
    if (!href || href->empty() || href->front() != '#') return nullptr;
    return byId_(std::string_view(*href).substr(1));
}

size_t SvgExpandedSizes::of(const SvgElement& element) {
    struct Step {
        const SvgElement* element;
        const SvgElement* reference;
        size_t next;  // the next child to count; children.size() is the reference
        size_t sum;
    };
    std::vector<Step> stack;
    std::unordered_set<const SvgElement*> open;
    auto push = [&](const SvgElement* e) {
        // The sum starts at 1 for the element itself. A <use> of a three-element group is 1 + 3 =
        // 4, and a group holding two of them is 1 + 4 + 4 = 9.
        stack.push_back({e, referenceOf(*e), 0, 1});
        open.insert(e);
    };
    size_t result = 0;
    push(&element);
    while (!stack.empty()) {
        Step& top = stack.back();
        const SvgElement* child = nullptr;
        if (top.next < top.element->children.size()) {
            child = &top.element->children[top.next];
        } else if (top.next == top.element->children.size() && top.reference) {
            child = top.reference;
        }
        // Once the sum passes the cap the remaining children are skipped. Clamping to cap_ + 1
        // also keeps multiplying references from overflowing.
        if (child && top.sum <= cap_) {
            ++top.next;
            if (const auto d = done_.find(child); d != done_.end()) {
                top.sum = std::min(cap_ + 1, top.sum + d->second);
            } else if (open.count(child)) {
                top.sum = std::min(cap_ + 1, top.sum + 1);
            } else {
                // Pushing may reallocate the stack and leave `top` dangling, so `next` is advanced
                // before and `top` is not touched after.
                push(child);
            }
            continue;
        }
        const size_t size = top.sum;
        done_[top.element] = size;
        open.erase(top.element);
        stack.pop_back();
        if (stack.empty()) {
            result = size;
        } else {
            stack.back().sum = std::min(cap_ + 1, stack.back().sum + size);
        }
    }
    return result;
}

}  // namespace bevelhost
