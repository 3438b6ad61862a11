/*
 * Rewrites XML text by finding the DOCTYPE's internal subset, gathering its quoted entity values
 * into a map and copying what follows with references replaced. The copying lives in Expander,
 * where expand() scans text and expanded() resolves one name by calling expand() on its value, so
 * the two recurse together. They share the finished values and the stack of names still being
 * resolved. Output goes through append(), which holds the size limit.
 */
#include "input/svg_entities.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "bevelhost/error.h"
#include "common/quoted_excerpt.h"

namespace bevelhost {

namespace {

using Entities = std::unordered_map<std::string, std::string>;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The general entities declared with a quoted value in the subset; those
// of parameter or external kind are left out (and their references stay).
Entities declaredIn(std::string_view subset) {
    Entities out;
    size_t i = 0;
    while ((i = subset.find("<!ENTITY", i)) != std::string_view::npos) {
        // Steps over the eight characters of "<!ENTITY", so the next search cannot find the same
        // declaration again.
        i += 8;
        while (i < subset.size() && isBlank(subset[i])) ++i;
        if (i >= subset.size() || subset[i] == '%') continue;
        const size_t nameBegin = i;
        while (i < subset.size() && !isBlank(subset[i])) ++i;
        const std::string name(subset.substr(nameBegin, i - nameBegin));
        while (i < subset.size() && isBlank(subset[i])) ++i;
        // An external entity has SYSTEM or PUBLIC here instead of a quote, so it is skipped.
        if (i >= subset.size() || (subset[i] != '"' && subset[i] != '\'')) continue;
        const char quote = subset[i];
        const size_t end = subset.find(quote, i + 1);
        if (end == std::string_view::npos) break;
        // try_emplace keeps the first value when a name is declared twice, which is the XML rule.
        out.try_emplace(name, subset.substr(i + 1, end - i - 1));
        i = end + 1;
    }
    return out;
}

// Each entity's value is expanded once and kept, so that a value used many
// times is copied whole rather than expanded again each time.
class Expander {
  public:
    explicit Expander(const Entities& entities) : entities_(entities) {}

    void expand(std::string_view text, std::string& out) {
        size_t i = 0;
        while (i < text.size()) {
            const size_t amp = text.find('&', i);
            if (amp == std::string_view::npos) {
                append(out, text.substr(i));
                return;
            }
            append(out, text.substr(i, amp - i));
            const size_t semi = text.find(';', amp);
            const auto it = semi == std::string_view::npos
                                ? entities_.end()
                                : entities_.find(std::string(text.substr(amp + 1, semi - amp - 1)));
            // Unknown names, such as the built-in amp or a character reference, stay for the
            // parser. Copying just the ampersand lets the scan find a later reference: in "&a
            // b&ns;" the name "a b&ns" fails, then "&ns;" is found.
            if (it == entities_.end()) {
                append(out, "&");
                i = amp + 1;
                continue;
            }
            append(out, expanded(it->first, it->second));
            i = semi + 1;
        }
    }

  private:
    static constexpr size_t kMaxNesting = 32;

    const std::string& expanded(const std::string& name, const std::string& value) {
        if (const auto done = done_.find(name); done != done_.end()) return done->second;
        // Checked before the depth, so a cycle is reported as one and not as deep nesting.
        if (std::find(open_.begin(), open_.end(), name) != open_.end()) {
            throw Error("XML entity " + quotedExcerpt(name) + " refers to itself");
        }
        if (open_.size() >= kMaxNesting) {
            throw Error("XML entities nested deeper than " + std::to_string(kMaxNesting) +
                        " levels");
        }
        open_.push_back(name);
        std::string out;
        expand(value, out);  // as deep as entities nest, which kMaxNesting bounds
        open_.pop_back();
        // The map's references survive rehashing, so the returned one stays good while more values
        // are added.
        return done_.emplace(name, std::move(out)).first->second;
    }

    void append(std::string& out, std::string_view s) {
        if (out.size() + s.size() > kMaxExpandedSvgBytes) {
            throw Error("XML entities expand beyond " + std::to_string(kMaxExpandedSvgBytes >> 20) +
                        " MiB");
        }
        out.append(s);
    }

    const Entities& entities_;
    std::unordered_map<std::string, std::string> done_;
    std::vector<std::string> open_;
};

}  // namespace

std::string withSvgEntitiesExpanded(std::string_view xml) {
    const size_t doctype = xml.find("<!DOCTYPE");
    if (doctype == std::string_view::npos) return std::string(xml);
    const size_t open = xml.find('[', doctype);
    const size_t firstClose = xml.find('>', doctype);
    // A '[' after the first '>' belongs to the document's content, not to the DOCTYPE.
    if (open == std::string_view::npos || open > firstClose) return std::string(xml);
    const size_t close = xml.find("]", open);
    if (close == std::string_view::npos) return std::string(xml);
    const Entities entities = declaredIn(xml.substr(open + 1, close - open - 1));
    if (entities.empty()) return std::string(xml);
    // The text up to the subset's ']' is copied as written, declarations included, and counts
    // towards the size limit.
    std::string out(xml.substr(0, close));
    Expander(entities).expand(xml.substr(close), out);
    return out;
}

}  // namespace bevelhost
