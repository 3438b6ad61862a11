// What reading an SVG file leaves out or drops, kept as it arrives in
// constant time per note and told in a bounded number of words.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace bevelhost {

class SvgNotes {
  public:
    // Names listed in the text of what is not read, and warning lines kept;
    // the rest are counted.
    static constexpr size_t kNamesShown = 12;
    static constexpr size_t kWarningsKept = 20;

    // Something the file holds that this reader does not read: "<text>", "stroke".
    void unread(const std::string& what);
    // One line about a value that was dropped, naming element and value.
    void warn(std::string line);

    // "<text> (2), stroke (5)" and "and 3 more kinds" beyond the names shown.
    std::string unreadText() const;
    // The warnings kept, and a last line counting those that were not.
    std::vector<std::string> warnings() const;

  private:
    std::unordered_map<std::string, size_t> index_;
    std::vector<std::pair<std::string, size_t>> counts_;
    std::vector<std::string> warnings_;
    size_t warningsLeftOut_ = 0;
};

}  // namespace bevelhost
