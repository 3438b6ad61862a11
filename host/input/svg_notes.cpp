/*
 * Tallies unread things by name and collects warnings up to a limit, then turns both into text on
 * request. The index maps a name to its slot in the counts, which keep the order of first
 * appearance.
 */
#include "input/svg_notes.h"

namespace bevelhost {

void SvgNotes::unread(const std::string& what) {
    const auto [it, added] = index_.try_emplace(what, counts_.size());
    if (added) counts_.emplace_back(what, 0);
    ++counts_[it->second].second;
}

void SvgNotes::warn(std::string line) {
    if (warnings_.size() < kWarningsKept) {
        warnings_.push_back(std::move(line));
    } else {
        ++warningsLeftOut_;
    }
}

std::string SvgNotes::unreadText() const {
    std::string text;
    for (size_t i = 0; i < counts_.size() && i < kNamesShown; ++i) {
        if (!text.empty()) text += ", ";
        text += counts_[i].first + " (" + std::to_string(counts_[i].second) + ")";
    }
    // This counts kinds, not occurrences: with 15 names, 12 are listed and "and 3 more kinds"
    // follows.
    if (counts_.size() > kNamesShown) {
        text += " and " + std::to_string(counts_.size() - kNamesShown) + " more kinds";
    }
    return text;
}

std::vector<std::string> SvgNotes::warnings() const {
    std::vector<std::string> out = warnings_;
    if (warningsLeftOut_ > 0) {
        out.push_back("and " + std::to_string(warningsLeftOut_) + " more warnings like these");
    }
    return out;
}

}  // namespace bevelhost
