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

using bevelhost::SettingSpec;
using bevelhost::ValueKind;

// Text as roff shows it: a backslash is \e, a minus in an option \-.
std::string roff(std::string_view text, bool minus = false) {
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

std::string bold(std::string_view text) { return "\\fB" + roff(text, true) + "\\fR"; }

std::string optionLine(const SettingSpec& spec) {
    const std::string name =
        (spec.key == "output" ? "\\-o, " : "") + roff("--", true) + roff(spec.key, true);
    if (spec.kind == ValueKind::Flag) return ".B " + name;
    return ".BI \"" + name + " \" " + roff(spec.valueName);
}

std::string details(const SettingSpec& spec) {
    std::string d;
    const auto add = [&](const std::string& part) { d += (d.empty() ? "" : "; ") + part; };
    if (spec.kind == ValueKind::Choice || spec.kind == ValueKind::Contour) {
        std::string list;
        for (size_t i = 0; i < spec.choices.size(); ++i) {
            if (i) list += i + 1 == spec.choices.size() ? " or " : ", ";
            list += bold(spec.choices[i]);
        }
        add((spec.kind == ValueKind::Contour ? "presets " : "one of ") + list);
    }
    if (spec.kind == ValueKind::Style) {
        std::string list;
        for (int s = 0; s < bevelhost::kStyleCount; ++s) {
            list += (s ? ", " : "") + roff(bevelhost::styleName(s), true);
        }
        add("by number 0 to " + std::to_string(bevelhost::kStyleCount - 1) +
            " or by name: " + list);
    }
    if (const std::string range = bevelhost::rangeText(spec); !range.empty()) {
        add("range " + range);
    }
    if (!spec.defaultValue.empty()) add("default " + roff(spec.defaultValue, true));
    if (d.empty()) return d;
    d[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(d[0])));
    return d + ".";
}

std::string entry(const SettingSpec& spec) {
    std::string text = ".TP\n" + optionLine(spec) + "\n" + roff(spec.help) + ".\n";
    if (const std::string d = details(spec); !d.empty()) text += d + "\n";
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
    std::set<std::string_view> placed;
    const std::string mark = "@OPTION ";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(mark, 0) != 0) {
            page << line << "\n";
            continue;
        }
        const std::string key = line.substr(mark.size(), line.size() - mark.size() - 1);
        const SettingSpec* spec = bevelhost::findSettingSpec(key);
        if (!spec || !(spec->sources & bevelhost::kCommandLine) ||
            !placed.insert(spec->key).second) {
            std::cerr << argv[1] << ": '" << key << "' is no command-line setting, or twice\n";
            return 1;
        }
        page << entry(*spec);
    }
    for (const SettingSpec& spec : bevelhost::settingTable()) {
        if ((spec.sources & bevelhost::kCommandLine) && !placed.count(spec.key)) {
            std::cerr << argv[1] << ": no place for --" << spec.key << "\n";
            return 1;
        }
    }
    std::ofstream out(argv[2]);
    out << page.str();
    return out.flush() ? 0 : 1;
}
