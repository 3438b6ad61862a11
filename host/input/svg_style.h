// The properties of SVG elements as the cascade gives them: presentation
// attributes, then <style> sheets (rules of simple selectors: type, .class,
// #id, *, type.class, in comma lists, by the weight of their selectors (an
// id above a class above a type) and their order), then the
// `style` attribute; inherited properties passed down from the parent, and
// "inherit" taking the parent's value for any property.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "input/svg_tree.h"

namespace bevelhost {

using SvgDeclarations = std::vector<std::pair<std::string, std::string>>;

// "fill: red; stroke: none" as its declarations, names in lower case.
SvgDeclarations parseSvgDeclarations(std::string_view text);

// Throws Error from matching() once the declarations applied to all the
// elements together pass kMaxAppliedDeclarations.
class SvgStyleSheet {
  public:
    // Adds the rules of a <style> element's text.  Rules whose selectors
    // are beyond simple ones are left out and counted.
    void add(std::string_view css);
    // The declarations of every rule matching the element, lowest priority first.
    SvgDeclarations matching(const SvgElement& element) const;
    size_t rulesLeftOut() const { return leftOut_; }

    // Declarations applied over the whole document, counted as they are,
    // so that many rules matching many elements end with one message.
    static constexpr size_t kMaxAppliedDeclarations = size_t{1} << 23;

  private:
    struct Rule {
        int weight;
        size_t order;
        size_t declarations;  // index into declarations_
    };
    void addRule(std::string_view selector, size_t declarations);

    std::vector<SvgDeclarations> declarations_;
    std::unordered_map<std::string, std::vector<Rule>> byType_, byClass_, byId_;
    // type.class selectors, keyed by the class; their type is kept beside.
    std::unordered_map<std::string, std::vector<std::pair<std::string, Rule>>> byTypedClass_;
    std::vector<Rule> universal_;
    size_t rules_ = 0;
    size_t leftOut_ = 0;
    mutable size_t applied_ = 0;
};

// One element's properties.  Only the values that SVG inherits are copied
// from the parent; the others are the element's own.
class SvgStyle {
  public:
    SvgStyle() = default;
    SvgStyle(const SvgStyle* parent, const SvgElement& element, const SvgStyleSheet& sheet);

    // The value, trimmed, or nothing when neither the element nor (for an
    // inherited property) an ancestor gives one.
    std::optional<std::string> get(std::string_view property) const;
    // Whether the value is the element's own, not handed down: an inherited
    // value is already computed, and relative ones must not apply again.
    bool declares(std::string_view property) const;
    // Paint declarations dropped for a value that is no paint, as CSS drops
    // a declaration in error ("fill \"notacolour\""), for a warning each.
    const std::vector<std::string>& dropped() const { return dropped_; }

  private:
    void set(const SvgStyle* parent, const std::string& property, const std::string& value);

    // Shared with the children that inherit them: a long value (a dash list
    // on a group) is held once, not copied into every element below.
    std::vector<std::pair<std::string, std::shared_ptr<const std::string>>> values_;
    std::vector<std::string> own_;  // names in values_ that the element gives itself
    std::vector<std::string> dropped_;
};

}  // namespace bevelhost
