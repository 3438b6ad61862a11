// Writes bevel-render's man page at build time: the template with every
// "@OPTION key@" line replaced by that row's entry in the setting table (its
// value, help, range or choices and default), so that the page cannot drift
// from the options.  Every command-line row must have its place.
//
//   bevel-render-man TEMPLATE OUTPUT
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "bevelhost/setting_table.h"
#include "bevelhost/styles.h"

namespace {

using bevelhost::SettingRow;
using bevelhost::ValueKind;

// Text as roff shows it: a backslash is \e, a minus in an option \-.
std::string roff(std::string_view text, bool minus = false) {
    // Works byte by byte, so characters outside ASCII pass through unchanged. Running text leaves
    // `minus` off and keeps its plain hyphens; names, choices and defaults turn it on.
    std::string out;
    for (char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-' && minus) {
            out += "\\-";
        } else {
            out += c;
        }
    }
    return out;
}

// The text is escaped before the font switches go round it, or their own backslashes would be
// doubled into visible ones. "a-b" becomes \fBa\-b\fR.
std::string bold(std::string_view text) { return "\\fB" + roff(text, true) + "\\fR"; }

std::string optionLine(const SettingRow& row) {
    // Only the output row has a short form, so its name reads "\-o, \-\-output".
    const std::string name =
        (row.key == "output" ? "\\-o, " : "") + roff("--", true) + roff(row.key, true);
    if (row.kind == ValueKind::Flag) return ".B " + name;
    // .BI sets its arguments in bold and italic by turns. The quotes keep the space after the name
    // inside the bold argument, and the value's name follows in italic.
    return ".BI \"" + name + " \" " + roff(row.valueName);
}

// Collects whatever parts apply to the row, joined by "; ", and returns an empty string if there
// are none, so that entry() adds no blank line to the page.
std::string details(const SettingRow& row) {
    std::string d;
    const auto add = [&](const std::string& part) { d += (d.empty() ? "" : "; ") + part; };
    if (row.kind == ValueKind::Choice || row.kind == ValueKind::Contour) {
        std::string list;
        for (size_t i = 0; i < row.choices.size(); ++i) {
            // The last choice is joined by " or " and the others by commas: three choices read "a,
            // b or c", two read "a or b".
            if (i) list += i + 1 == row.choices.size() ? " or " : ", ";
            list += bold(row.choices[i]);
        }
        add((row.kind == ValueKind::Contour ? "presets " : "one of ") + list);
    }
    if (row.kind == ValueKind::Style) {
        std::string list;
        for (int s = 0; s < bevelhost::kStyleCount; ++s) {
            list += (s ? ", " : "") + roff(bevelhost::styleName(s), true);
        }
        add("by number 0 to " + std::to_string(bevelhost::kStyleCount - 1) +
            " or by name: " + list);
    }
    if (const std::string range = bevelhost::rangeText(row); !range.empty()) {
        add("range " + range);
    }
    if (!row.defaultValue.empty()) add("default " + roff(row.defaultValue, true));
    if (d.empty()) return d;
    // Every part begins with a plain lower-case word, so the first character is never the
    // backslash of an escape. The cast is needed because toupper is undefined for a negative char.
    d[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(d[0])));
    return d + ".";
}

std::string entry(const SettingRow& row) {
    // .TP takes the one line after it as the tag and indents what follows, so optionLine() must
    // stay a single line.
    std::string text = ".TP\n" + optionLine(row) + "\n" + roff(row.help) + ".\n";
    if (const std::string d = details(row); !d.empty()) text += d + "\n";
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: bevel-render-man TEMPLATE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    std::ostringstream page;
    // Holds views of the rows' own keys, not of `key` below, which ends with each turn of the
    // loop.
    std::set<std::string_view> placed;
    const std::string mark = "@OPTION ";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(mark, 0) != 0) {
            page << line << "\n";
            continue;
        }
        // Cuts off the mark and the closing "@": "@OPTION size@" has 13 characters, the mark 8,
        // which leaves the 4 of "size".
        const std::string key = line.substr(mark.size(), line.size() - mark.size() - 1);
        const SettingRow* row = bevelhost::findSettingRow(key);
        // The null test must come first, as the other two read the row. insert() reports false for
        // a key already placed, which catches a repeated line.
        if (!row || !(row->sources & bevelhost::kCommandLine) || !placed.insert(row->key).second) {
            std::cerr << argv[1] << ": '" << key << "' is no command-line setting, or twice\n";
            return 1;
        }
        page << entry(*row);
    }
    // The other direction: a row that the template never named stops the build step too.
    for (const SettingRow& row : bevelhost::settingTable()) {
        if ((row.sources & bevelhost::kCommandLine) && !placed.count(row.key)) {
            std::cerr << argv[1] << ": no place for --" << row.key << "\n";
            return 1;
        }
    }
    // Opened only now, since opening truncates: a template that fails a check leaves an earlier
    // page as it was.
    std::ofstream out(argv[2]);
    out << page.str();
    // A file that could not be opened or written shows here as a failed stream and gives exit code
    // 1.
    return out.flush() ? 0 : 1;
}
