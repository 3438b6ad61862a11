// Writes the Inkscape extension's dialog (bevel.inx) at build time: the
// template with every "@PARAM key ...@" line replaced by that setting's
// <param> from the setting table (its kind, range or choices, default and
// help), so that the dialog offers only what bevel-render takes.
//
//   bevel-inkscape-inx TEMPLATE OUTPUT
//
// A line may narrow the table's range for the dialog's spin button, and
// must where the table has none (angles) or an infinite one: "@PARAM
// miter-limit max=20@".  A narrowed range outside the table's is refused.
// "precision=N" gives a number's decimals (default 1), "label=Text_here"
// the label (underscores for spaces; default: the key in words).
#include <cctype>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bevelhost/css_colour.h"
#include "bevelhost/setting_table.h"
#include "bevelhost/styles.h"

namespace {

using bevelhost::SettingRow;
using bevelhost::ValueKind;

// Carries the message that main prints after the template's path before returning 1.
struct Failure {
    std::string why;
};

// Works one character at a time, so the ampersand of an entity it has just added is not escaped
// again. Double quotes are replaced as well because the results also go into quoted attributes.
std::string xml(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string number(double d) {
    std::ostringstream s;
    // Fifteen digits print 0.1 as 0.1, while the stream's default of six would turn 1234567 into
    // 1.23457e+06.
    s.precision(15);
    s << d;
    return s.str();
}

// "miter-limit" as "Miter limit".
std::string labelOf(std::string_view key) {
    std::string label(key);
    for (char& c : label) {
        if (c == '-') c = ' ';
    }
    if (!label.empty())
        label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
    return label;
}

// "key a=1 b=2" into the key and its options.
struct ParamLine {
    std::string key;
    std::map<std::string, std::string> options;
};

// Splits at white space, so a value cannot contain a blank; that is why labels are written with
// underscores.
ParamLine parseLine(const std::string& body) {
    std::istringstream words(body);
    ParamLine p;
    words >> p.key;
    for (std::string word; words >> word;) {
        const size_t eq = word.find('=');
        if (eq == std::string::npos) throw Failure{"'" + word + "' is not name=value"};
        // Only the first equals sign separates, so label=a=b gives the value a=b. A name given
        // twice keeps its last value.
        p.options[word.substr(0, eq)] = word.substr(eq + 1);
    }
    return p;
}

double optionNumber(const ParamLine& p, const std::string& name, double otherwise) {
    const auto it = p.options.find(name);
    if (it == p.options.end()) return otherwise;
    try {
        size_t used = 0;
        const double d = std::stod(it->second, &used);
        // The whole text must be used: for 12px, stod stops after 2 of 4 characters and the value
        // is refused. Infinities and NaN are refused too, and whatever stod throws ends in the
        // same Failure below.
        if (used == it->second.size() && std::isfinite(d)) return d;
    } catch (const std::exception&) {
    }
    throw Failure{p.key + ": " + name + "=" + it->second + " is not a number"};
}

// The dialog's range: the table's, narrowed by the line; never wider.
std::pair<double, double> rangeOf(const SettingRow& row, const ParamLine& p, double step) {
    const bool unbounded = row.kind == ValueKind::Angle;
    // aboveLow marks a low end that is itself not allowed, so the dialog starts one step higher: a
    // low of 0 with a step of 0.1 gives 0.1. An angle gets infinite ends here, which forces the
    // line to give both min and max.
    const double tableLow = unbounded ? -HUGE_VAL : row.aboveLow ? row.low + step : row.low;
    const double tableHigh = unbounded ? HUGE_VAL : row.high;
    const double low = optionNumber(p, "min", tableLow);
    const double high = optionNumber(p, "max", tableHigh);
    if (!std::isfinite(low) || !std::isfinite(high)) {
        throw Failure{p.key + ": the table gives no finite range; give min= and max="};
    }
    // For a table range of 0 to 10, max=20 is refused and max=5 passes. Reversed ends are refused
    // as well.
    if (low < tableLow || high > tableHigh || low > high) {
        throw Failure{p.key + ": " + number(low) + " to " + number(high) +
                      " is outside the table's range " + bevelhost::rangeText(row)};
    }
    return {low, high};
}

std::string colourValue(std::string_view css) {
    const bevelhost::Rgb c = bevelhost::parseColour(css);
    // Inkscape's colour parameter is one unsigned number, 0xRRGGBBAA.
    const unsigned long rgba = (static_cast<unsigned long>(c.r) << 24) |
                               (static_cast<unsigned long>(c.g) << 16) |
                               (static_cast<unsigned long>(c.b) << 8) | c.a;
    return std::to_string(rgba);
}

// Inkscape's option group starts at its first option: the default goes
// first, the others follow in the table's order.
std::string options(const std::vector<std::pair<std::string, std::string>>& values,
                    std::string_view preferred, const std::string& indent) {
    std::string out;
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& [value, label] : values) {
            // Pass 0 lets through only the preferred value and pass 1 only the others: a, b, c
            // with b preferred come out as b, a, c. If none matches, the order is simply the
            // table's.
            if ((value == preferred) != (pass == 0)) continue;
            out += indent + "  <option value=\"" + xml(value) + "\">" + xml(label) + "</option>\n";
        }
    }
    return out;
}

std::string description(const SettingRow& row) {
    std::string d(row.help);
    // This is the table's range, even where the line narrows the one the control accepts.
    if (const std::string range = bevelhost::rangeText(row); !range.empty())
        d += " (" + range + ")";
    return d;
}

std::string param(const SettingRow& row, const ParamLine& p, const std::string& indent) {
    std::string label = labelOf(row.key);
    if (const auto it = p.options.find("label"); it != p.options.end()) {
        label = it->second;
        for (char& c : label) {
            if (c == '_') c = ' ';
        }
    }
    // The tag is left open here, so that each kind below can add its type and limits before
    // closing it.
    const std::string head = indent + "<param name=\"" + xml(row.key) + "\" gui-text=\"" +
                             xml(label) + "\" gui-description=\"" + xml(description(row)) + "\"";
    const std::string value = xml(row.defaultValue);
    switch (row.kind) {
        case ValueKind::Number:
        case ValueKind::Angle: {
            const int precision = static_cast<int>(optionNumber(p, "precision", 1));
            // The step is the smallest change the decimals can show: precision 2 gives 0.01.
            const auto [low, high] = rangeOf(row, p, std::pow(10.0, -precision));
            return head + " type=\"float\" precision=\"" + std::to_string(precision) + "\" min=\"" +
                   number(low) + "\" max=\"" + number(high) + "\">" + value + "</param>\n";
        }
        case ValueKind::Whole: {
            const auto [low, high] = rangeOf(row, p, 1.0);
            return head + " type=\"int\" min=\"" + number(low) + "\" max=\"" + number(high) +
                   "\">" + value + "</param>\n";
        }
        case ValueKind::Flag:
            // The table's default is not consulted for a flag; the box starts unticked.
            return head + " type=\"bool\">false</param>\n";
        case ValueKind::Colour:
            return head + " type=\"color\" appearance=\"colorbutton\">" +
                   colourValue(row.defaultValue) + "</param>\n";
        case ValueKind::Choice:
        case ValueKind::Contour: {
            std::vector<std::pair<std::string, std::string>> values;
            for (std::string_view c : row.choices) values.emplace_back(c, c);
            // The default is passed unescaped, because options compares it with the raw values and
            // does its own escaping.
            return head + " type=\"optiongroup\" appearance=\"combo\">\n" +
                   options(values, row.defaultValue, indent) + indent + "</param>\n";
        }
        case ValueKind::Style: {
            std::vector<std::pair<std::string, std::string>> values;
            for (int s = 0; s < bevelhost::kStyleCount; ++s) {
                const auto look = bevelhost::styleLook(s);
                // The bare style name is the option's value; the looks, raised and sunken, appear
                // only in its label.
                values.emplace_back(bevelhost::styleName(s),
                                    std::string(bevelhost::styleName(s)) + " (" +
                                        std::string(look.raised) +
                                        "; sunken: " + std::string(look.sunken) + ")");
            }
            return head + " type=\"optiongroup\" appearance=\"combo\">\n" +
                   options(values, row.defaultValue, indent) + indent + "</param>\n";
        }
        default:
            // Stops the run, so a setting of an unsupported kind cannot silently drop out of the
            // dialog.
            throw Failure{std::string(row.key) + ": the dialog has no control for this kind"};
    }
}

std::string dialog(std::istream& in) {
    std::ostringstream out;
    std::set<std::string> placed;
    const std::string mark = "@PARAM ";
    for (std::string line; std::getline(in, line);) {
        const size_t start = line.find(mark);
        if (start == std::string::npos) {
            out << line << "\n";
            continue;
        }
        const size_t end = line.rfind('@');
        // If the mark's own @ is the last one on the line, end equals start and the closing @ is
        // absent. Past this check end lies at or after the end of the mark, so the length below
        // cannot wrap.
        if (end <= start) throw Failure{"'" + line + "' does not end in @"};
        const ParamLine p = parseLine(line.substr(start + mark.size(), end - start - mark.size()));
        const SettingRow* row = bevelhost::findSettingRow(p.key);
        // The key must be in the table, be open to the command line and have an apply.
        if (!row || !(row->sources & bevelhost::kCommandLine) || !row->apply) {
            throw Failure{"'" + p.key + "' is no setting of bevel-render's pictures"};
        }
        if (!placed.insert(p.key).second) throw Failure{"'" + p.key + "' is placed twice"};
        // The text before the mark serves as the indent and is repeated before the option lines;
        // text after the closing @ is dropped.
        out << param(*row, p, line.substr(0, start));
    }
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: bevel-inkscape-inx TEMPLATE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }
    try {
        // The whole dialog is built before the output is opened, so a Failure leaves an existing
        // output file as it was.
        const std::string text = dialog(in);
        std::ofstream out(argv[2]);
        out << text;
        // The flush brings out late write errors, and a file that could not be opened fails here
        // too, so both return 1.
        return out.flush() ? 0 : 1;
    } catch (const Failure& f) {
        std::cerr << argv[1] << ": " << f.why << "\n";
        return 1;
    }
}
