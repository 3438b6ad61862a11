// How many elements drawing an element takes, the copies its <use>
// elements make included, so that a file of references that multiply (a
// billion laughs of <use>) is refused before any of it is drawn.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "input/svg_tree.h"

namespace bevelhost {

class SvgExpandedSizes {
  public:
    using ById = std::function<const SvgElement*(std::string_view id)>;

    // Counts stop at `cap` + 1: beyond it every count is too many alike.
    SvgExpandedSizes(ById byId, size_t cap) : byId_(std::move(byId)), cap_(cap) {}

    // The element, its descendants and, for every <use> among them, what
    // it refers to, counted again for each reference.  A reference back
    // into its own chain counts 1 (drawing refuses it).  Walked without
    // recursion, each element once.
    size_t of(const SvgElement& element);

  private:
    const SvgElement* referenceOf(const SvgElement& element) const;

    ById byId_;
    size_t cap_;
    std::unordered_map<const SvgElement*, size_t> done_;
};

}  // namespace bevelhost
