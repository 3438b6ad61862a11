/*
 * Works out which property values hold for an SVG element from its parent, its attributes and the
 * style sheets. SvgStyleSheet::add() cuts a sheet into declaration blocks and files its simple
 * selectors by type, class or id; matching() gathers the blocks that fit an element, weakest
 * first. SvgStyle's constructor lays these sources over one another through set(), where a later
 * value replaces an earlier one, so the order of its steps is the cascade. Sheets must be added
 * before the styles are built, and a parent's style before its children's.
 */
#include "input/svg_style.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "bevelhost/css_colour.h"
#include "bevelhost/error.h"
#include "common/quoted_excerpt.h"
#include "input/svg_number.h"

namespace bevelhost {

namespace {

std::string trimmed(std::string_view s) { return std::string(svgTrimmed(s)); }

// Works byte by byte. The cast is needed because tolower is undefined for negative values, which a
// plain char may hold.
std::string lowered(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The presentation attributes that change what an element covers or
// whether it shows; colours and the like are left to the picture.
// clang-format off
constexpr std::string_view kPresentation[] = {
    "fill", "fill-rule", "fill-opacity", "stroke", "stroke-width", "stroke-linecap",
    "stroke-linejoin", "stroke-miterlimit", "stroke-dasharray", "stroke-dashoffset",
    "stroke-opacity", "display", "visibility", "opacity", "clip-path", "clip-rule", "mask",
    "filter", "font-size", "color", "vector-effect", "overflow", "transform", "paint-order",
    "marker-start", "marker-mid", "marker-end"};
// clang-format on

constexpr std::string_view kNotInherited[] = {"display", "opacity",   "clip-path", "mask",
                                              "filter",  "transform", "overflow",  "vector-effect"};

bool among(std::string_view name, const auto& list) {
    return std::find(std::begin(list), std::end(list), name) != std::end(list);
}

// A value of fill, stroke or color that is neither a keyword, a reference
// nor a colour.
bool unreadablePaint(const std::string& property, const std::string& value) {
    if (property != "fill" && property != "stroke" && property != "color") return false;
    for (const char* keyword : {"none", "currentcolor", "inherit", "initial", "unset"}) {
        // With both ends given, equal also compares lengths, so "nonesuch" does not pass for
        // "none". Only the value's case is folded; the keywords in the list must be lower case.
        if (std::equal(
                value.begin(), value.end(), keyword, keyword + std::strlen(keyword),
                [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; })) {
            return false;
        }
    }
    if (value.rfind("url(", 0) == 0) return false;
    // parseColour reports failure by throwing, so the exception is the answer here and goes no
    // further.
    try {
        (void)parseColour(value);
        return false;
    } catch (const Error&) {
        return true;
    }
}

std::string withoutComments(std::string_view css) {
    std::string out;
    size_t i = 0;
    while (i < css.size()) {
        if (css.compare(i, 2, "/*") == 0) {
            const size_t end = css.find("*/", i + 2);
            if (end == std::string_view::npos) break;
            i = end + 2;
            out += ' ';
        } else {
            out += css[i++];
        }
    }
    return out;
}

// Bytes from 0x80 up belong to UTF-8 characters and pass. Blanks, ">", "[" and "." do not, which
// is how addRule() tells a plain name from a compound selector.
bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' ||
           (static_cast<unsigned char>(c) >= 0x80);
}

bool isName(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), isNameChar);
}

// The views point into the element's own attribute and are valid only as long as that is. A class
// named twice is returned twice.
std::vector<std::string_view> classesOf(const SvgElement& e) {
    std::vector<std::string_view> out;
    const std::string* c = e.attribute("class");
    if (!c) return out;
    std::string_view s = *c;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isSvgBlank(s[i])) ++i;
        const size_t begin = i;
        while (i < s.size() && !isSvgBlank(s[i])) ++i;
        if (i > begin) out.push_back(s.substr(begin, i - begin));
    }
    return out;
}

}  // namespace

// Keeps duplicates in the order written, so the last one wins when they are applied. An item
// without a colon is skipped, and only the first colon splits. Names are lowered but values keep
// their case, which ids in url() need.
SvgDeclarations parseSvgDeclarations(std::string_view text) {
    SvgDeclarations out;
    size_t i = 0;
    while (i < text.size()) {
        size_t end = text.find(';', i);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view item = text.substr(i, end - i);
        const size_t colon = item.find(':');
        if (colon != std::string_view::npos) {
            std::string value = trimmed(item.substr(colon + 1));
            // !important raises a declaration above the others in CSS;
            // here it is read as an ordinary one.
            if (const size_t bang = value.find("!important"); bang != std::string::npos) {
                value = trimmed(std::string_view(value).substr(0, bang));
            }
            out.emplace_back(lowered(trimmed(item.substr(0, colon))), std::move(value));
        }
        i = end + 1;
    }
    return out;
}

// May be called once per sheet: rule numbers go on counting, so at equal weight a later sheet
// beats an earlier one. Text after the last block is dropped.
void SvgStyleSheet::add(std::string_view cssText) {
    const std::string css = withoutComments(cssText);
    size_t i = 0;
    while (i < css.size()) {
        const size_t open = css.find('{', i);
        if (open == std::string::npos) return;
        const std::string selectors = trimmed(std::string_view(css).substr(i, open - i));
        if (!selectors.empty() && selectors.front() == '@') {
            // An at-rule's block, nested blocks and all, is left out.
            int depth = 0;
            // Counts braces to find the end of the outer block: "@media print { a { } }" goes 1,
            // 2, 1, 0. If it never closes, j reaches the end of the text and the loop stops.
            size_t j = open;
            for (; j < css.size(); ++j) {
                if (css[j] == '{') ++depth;
                if (css[j] == '}' && --depth == 0) break;
            }
            ++leftOut_;
            i = j + 1;
            continue;
        }
        // A block without its closing brace runs to the end of the text.
        const size_t close = css.find('}', open);
        const size_t end = close == std::string::npos ? css.size() : close;
        // The block is stored once and its rules refer to it by index, which stays valid as the
        // vector grows. "rect, .a { ... }" makes one block and two rules.
        declarations_.push_back(
            parseSvgDeclarations(std::string_view(css).substr(open + 1, end - open - 1)));
        size_t from = 0;
        // The <= lets an empty piece, as after a trailing comma, reach addRule(), which counts it
        // as left out.
        while (from <= selectors.size()) {
            size_t comma = selectors.find(',', from);
            if (comma == std::string::npos) comma = selectors.size();
            addRule(trimmed(std::string_view(selectors).substr(from, comma - from)),
                    declarations_.size() - 1);
            from = comma + 1;
        }
        i = end + 1;
    }
}

// Weights follow CSS specificity: 0 for "*", 1 for a type, 10 for a class, 11 for a type with a
// class, 100 for an id. A selector of any other form is only counted. It uses up an order number
// too, but the gap does no harm as the numbers are only compared.
void SvgStyleSheet::addRule(std::string_view selector, size_t declarations) {
    Rule rule{0, rules_++, declarations};
    if (selector == "*") {
        universal_.push_back(rule);
        return;
    }
    if (selector.size() > 1 && (selector[0] == '.' || selector[0] == '#') &&
        isName(selector.substr(1))) {
        rule.weight = selector[0] == '#' ? 100 : 10;
        (selector[0] == '#' ? byId_ : byClass_)[std::string(selector.substr(1))].push_back(rule);
        return;
    }
    if (isName(selector)) {
        rule.weight = 1;
        byType_[std::string(selector)].push_back(rule);
        return;
    }
    // "rect.big" is filed under "big" with "rect" beside it, so matching() can look it up by the
    // element's classes. "rect.a.b" fails here because the second part still holds a dot.
    const size_t dot = selector.find('.');
    if (dot != std::string_view::npos && isName(selector.substr(0, dot)) &&
        isName(selector.substr(dot + 1))) {
        rule.weight = 11;
        byTypedClass_[std::string(selector.substr(dot + 1))].emplace_back(
            std::string(selector.substr(0, dot)), rule);
        return;
    }
    ++leftOut_;
}

SvgDeclarations SvgStyleSheet::matching(const SvgElement& element) const {
    if (rules_ == 0) return {};
    std::vector<Rule> found(universal_);
    auto take = [&](const auto& map, std::string_view key) {
        const auto it = map.find(std::string(key));
        if (it != map.end()) found.insert(found.end(), it->second.begin(), it->second.end());
    };
    take(byType_, element.name);
    for (std::string_view c : classesOf(element)) {
        take(byClass_, c);
        const auto it = byTypedClass_.find(std::string(c));
        if (it == byTypedClass_.end()) continue;
        for (const auto& [type, rule] : it->second) {
            if (type == element.name) found.push_back(rule);
        }
    }
    if (const std::string* id = element.attribute("id")) take(byId_, trimmed(*id));
    // Weakest first, so the strongest is applied last. With ".a{fill:red} rect{fill:blue}", a rect
    // of class a gets blue, then red, and ends red although blue was written later.
    std::sort(found.begin(), found.end(), [](const Rule& a, const Rule& b) {
        return a.weight != b.weight ? a.weight < b.weight : a.order < b.order;
    });
    SvgDeclarations out;
    for (const Rule& r : found) {
        const SvgDeclarations& d = declarations_[r.declarations];
        // The sum runs on over all calls, bounding the work for the elements together. The extra 1
        // makes a rule with an empty block count as well.
        applied_ += d.size() + 1;
        if (applied_ > kMaxAppliedDeclarations) {
            throw Error("style sheets apply more than " + std::to_string(kMaxAppliedDeclarations) +
                        " declarations to the elements");
        }
        out.insert(out.end(), d.begin(), d.end());
    }
    return out;
}

// With fill="red", a sheet's "rect{fill:blue}" and style="fill:lime", a rect ends up lime. The
// parent's values are taken over as shared pointers, so no text is copied, and own_ starts empty
// because inherited values are not the element's own.
SvgStyle::SvgStyle(const SvgStyle* parent, const SvgElement& element, const SvgStyleSheet& sheet) {
    if (parent) {
        for (const auto& [name, value] : parent->values_) {
            if (!among(name, kNotInherited)) values_.emplace_back(name, value);
        }
    }
    for (const auto& [name, value] : element.attributes) {
        if (among(name, kPresentation)) set(parent, name, trimmed(value));
    }
    for (const auto& [name, value] : sheet.matching(element)) set(parent, name, value);
    if (const std::string* style = element.attribute("style")) {
        for (const auto& [name, value] : parseSvgDeclarations(*style)) set(parent, name, value);
    }
}

void SvgStyle::set(const SvgStyle* parent, const std::string& property, const std::string& value) {
    // Only the properties that can matter are kept: a sheet of thousands
    // of others would otherwise be copied into every element.
    if (!among(property, kPresentation)) return;
    // Returning before anything is stored keeps the weaker value: fill="red" stays red under a
    // style of "fill:bogus". The dropped text is noted for later.
    if (unreadablePaint(property, value)) {
        dropped_.push_back(property + " " + quotedExcerpt(value));
        return;
    }
    std::optional<std::string> v = value;
    // An explicit "inherit" also reaches properties that are not handed down otherwise, such as
    // opacity. "unset" does so only for those that are; for the rest it acts like "initial". An
    // empty v means no value at all.
    if (value == "inherit") {
        v = parent ? parent->get(property) : std::nullopt;
    } else if (value == "initial" || value == "unset") {
        v = std::nullopt;
        if (value == "unset" && parent && !among(property, kNotInherited))
            v = parent->get(property);
    }
    // Tells whether the value now in force is the element's own; a later "inherit" or "initial"
    // takes back an earlier declaration.
    const bool own = v && value != "inherit" && value != "unset";
    const auto mine = std::find(own_.begin(), own_.end(), property);
    if (own && mine == own_.end()) own_.push_back(property);
    if (!own && mine != own_.end()) own_.erase(mine);
    const auto it = std::find_if(values_.begin(), values_.end(),
                                 [&](const auto& p) { return p.first == property; });
    if (!v) {
        if (it != values_.end()) values_.erase(it);
    } else if (it != values_.end()) {
        // Replaces the pointer and not the string behind it, which the parent may share. There is
        // one entry per property, so get() can stop at the first.
        it->second = std::make_shared<const std::string>(std::move(*v));
    } else {
        values_.emplace_back(property, std::make_shared<const std::string>(std::move(*v)));
    }
}

// False for a value that was merely inherited, even though get() finds it.
bool SvgStyle::declares(std::string_view property) const {
    return std::find(own_.begin(), own_.end(), property) != own_.end();
}

// nullopt means that nothing is set, so the caller has to supply the property's initial value.
std::optional<std::string> SvgStyle::get(std::string_view property) const {
    for (const auto& [name, value] : values_) {
        if (name == property) return *value;
    }
    return std::nullopt;
}

}  // namespace bevelhost
