#include "unknown_option.h"

#include <algorithm>
#include <string_view>

namespace bevelrender {

namespace {

// Edits (insertions, deletions, substitutions, swaps of neighbours) from
// one name to the other: the optimal string alignment distance.
size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t substitution = d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, substitution});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

std::vector<std::string> longNames(const CLI::App& app) {
    std::vector<std::string> names;
    for (const CLI::Option* option : app.get_options()) {
        for (const std::string& name : option->get_lnames()) names.push_back(name);
    }
    return names;
}

// The known name nearest to `name`, if it is a typo's distance away: at
// most one edit in three letters, and at most two.
std::optional<std::string> nearest(const std::string& name, const std::vector<std::string>& known) {
    std::optional<std::string> best;
    size_t bestDistance = std::min<size_t>(2, std::max<size_t>(1, name.size() / 3)) + 1;
    for (const std::string& candidate : known) {
        const size_t d = editDistance(name, candidate);
        if (d < bestDistance) {
            bestDistance = d;
            best = candidate;
        }
    }
    return best;
}

// Long options are cut to a readable length in the message.
constexpr size_t kMaxShownName = 60;

}  // namespace

std::optional<std::string> unknownOptionProblem(const CLI::App& app,
                                                const std::vector<std::string>& args) {
    const std::vector<std::string> known = longNames(app);
    for (const std::string& arg : args) {
        if (arg == "--") break;
        if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) continue;
        const std::string name = arg.substr(2, arg.find('=') - 2);
        if (std::find(known.begin(), known.end(), name) != known.end()) continue;
        std::string problem = "unknown option --" + name.substr(0, kMaxShownName);
        if (name.size() > kMaxShownName) problem += "...";
        if (const auto suggestion = nearest(name, known)) {
            problem += "; did you mean --" + *suggestion + "?";
        }
        return problem;
    }
    return std::nullopt;
}

}  // namespace bevelrender
