// The command line and a batch line take and refuse the same values with the
// same message: every row of the setting table that both take, fed its
// kind's edge values both ways through the built bevel-render.
//
// Every case names the output "x.jpg", which both refuse once the settings
// have passed and before any work is done: that refusal is the acceptance.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "bevelhost/numbers.h"
#include "bevelhost/setting_table.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using bevelhost::SettingRow;
using bevelhost::ValueKind;
using nlohmann::json;

constexpr const char* kRefusedOutput = "x.jpg";

// One value of one setting, as the command line's text; the batch line
// takes it as a number where the text reads as one, else as a string.
struct Case {
    std::string key;
    std::string text;
    json value;  // what the batch line holds
};

std::string exactText(double d) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", d);
    return text;
}

Case numberCase(const SettingRow& row, double d) { return {std::string(row.key), exactText(d), d}; }

Case textCase(const SettingRow& row, const std::string& text) {
    const std::optional<double> d = bevelhost::parseNumber(text);
    return {std::string(row.key), text, d ? json(*d) : json(text)};
}

// Values no number row takes: not finite, beyond floats, not a number.
void addNotNumbers(const SettingRow& row, std::vector<Case>& cases) {
    for (const char* t : {"nan", "inf", "-inf", "1e39", "-1e39", "abc", "", "12px"}) {
        cases.push_back(textCase(row, t));
    }
}

void addRangeEdges(const SettingRow& row, std::vector<Case>& cases) {
    const double inf = std::numeric_limits<double>::infinity();
    const double low = row.aboveLow ? std::nextafter(row.low, inf) : row.low;
    cases.push_back(numberCase(row, low));
    cases.push_back(numberCase(row, row.aboveLow ? row.low : std::nextafter(row.low, -inf)));
    cases.push_back(numberCase(row, row.low - 1));
    if (std::isfinite(row.high)) {
        cases.push_back(numberCase(row, row.high));
        cases.push_back(numberCase(row, std::nextafter(row.high, inf)));
        cases.push_back(numberCase(row, row.high + 1));
        cases.push_back(numberCase(row, (low + row.high) / 2));
    } else {
        cases.push_back(numberCase(row, row.low + 1000));
    }
    if (row.kind == ValueKind::Whole) cases.push_back(numberCase(row, row.low + 0.5));
    addNotNumbers(row, cases);
}

// The edge values of the row's kind, and a few of its own.
std::vector<Case> edgeCases(const SettingRow& row) {
    std::vector<Case> cases;
    const auto add = [&](std::initializer_list<const char*> texts) {
        for (const char* t : texts) cases.push_back(textCase(row, t));
    };
    switch (row.kind) {
        case ValueKind::Number:
        case ValueKind::Whole:
            addRangeEdges(row, cases);
            break;
        case ValueKind::Angle:
            add({"0", "-720", "3.4e38", "-3.4e38", "3.5e38"});
            addNotNumbers(row, cases);
            break;
        case ValueKind::Choice:
            for (std::string_view c : row.choices) add({std::string(c).c_str()});
            for (std::string_view c : row.aliases) add({std::string(c).c_str()});
            add({"nope", "", "5", "INNER", " left"});
            break;
        case ValueKind::Colour:
            add({"#102030", "red", "rgb(1 2 3 / 50%)", "reddish", "", "#12345"});
            break;
        case ValueKind::Style:
            add({"0", "14", "arc", "triple-arc", "15", "-1", "1.5", "1e39", "nan", "nope", ""});
            break;
        case ValueKind::Canvas:
            add({"10x10", "16384X1", "10x", "x10", "0x10", "16385x10", "10x10x", "-5x5", "1.5x2",
                 "4294967306x10", "nan", ""});
            break;
        case ValueKind::Background:
            add({"#e0d8c0", "transparent", "missing.png", "nope", ""});
            break;
        case ValueKind::Contour:
            for (std::string_view c : row.choices) add({std::string(c).c_str()});
            add({"0,0;255,255", "0,0; 128,255 ;255,0", "0,0", "0,0;0,9", "0,0;256,1", "nope", "",
                 "1,2,3;4,5"});
            break;
        case ValueKind::Text:
            add({"Hi", ""});
            break;
        case ValueKind::Path:
            if (row.key != "output") add({"some-name"});
            break;
        case ValueKind::Shape:
            add({"missing.json"});
            break;
        case ValueKind::Flag:
            break;  // an option without a value: nothing to compare
    }
    return cases;
}

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (const SettingRow& row : bevelhost::settingTable()) {
        const unsigned both = bevelhost::kCommandLine | bevelhost::kBatch;
        if (!row.apply || (row.sources & both) != both) continue;
        for (Case& c : edgeCases(row)) cases.push_back(std::move(c));
    }
    // A few by hand: the output's own refusals, and a text source.
    const SettingRow& output = *bevelhost::findSettingRow("output");
    cases.push_back(textCase(output, "picture.jpg"));
    cases.push_back(textCase(output, "/"));
    return cases;
}

bool isSource(const std::string& key) { return key == "text" || key == "demo" || key == "shape"; }

class SettingsParity : public hosttest::ScratchDirTest {
  protected:
    // bevel-render's one line on standard error, without its frame.
    std::string commandLineMessage(const Case& c) {
        std::vector<std::string> args;
        if (!isSource(c.key)) args = {"--demo", "star"};
        args.push_back("--" + c.key);
        args.push_back(c.text);
        if (c.key != "output") args.insert(args.end(), {"-o", kRefusedOutput});
        const std::string err = run(args);
        const std::string head = "bevel-render: ", tail = " (see --help)\n";
        if (err.rfind(head, 0) != 0 || err.size() < head.size() + tail.size() ||
            err.compare(err.size() - tail.size(), tail.size(), tail) != 0) {
            return "unexpected: " + err;
        }
        return err.substr(head.size(), err.size() - head.size() - tail.size());
    }

    // Each case's message from one batch of them all, its setting named
    // as the command line names it.
    std::vector<std::string> batchMessages(const std::vector<Case>& cases) {
        std::ofstream lines(dir_ / "cases.jsonl");
        for (const Case& c : cases) {
            json line = isSource(c.key) ? json::object() : json{{"demo", "star"}};
            line[c.key] = c.value;
            if (c.key != "output") line["output"] = kRefusedOutput;
            lines << line.dump() << "\n";
        }
        lines.close();
        std::istringstream err(run({"--batch", "cases.jsonl", "--jobs", "4"}));
        std::vector<std::string> messages(cases.size(), "no message");
        for (std::string l; std::getline(err, l);) {
            size_t number = 0;
            if (std::sscanf(l.c_str(), "bevel-render: cases.jsonl line %zu", &number) != 1 ||
                number < 1 || number > cases.size()) {
                continue;
            }
            const size_t colon = l.find("): ");
            if (colon == std::string::npos) continue;
            messages[number - 1] = commandLineSubjects(l.substr(colon + 3));
        }
        return messages;
    }

    static std::string commandLineSubjects(std::string message) {
        for (size_t at; (at = message.find("setting \"")) != std::string::npos;) {
            const size_t end = message.find('"', at + 9);
            if (end == std::string::npos) break;
            message.replace(at, end + 1 - at, "--" + message.substr(at + 9, end - at - 9));
        }
        return message;
    }

    // Runs bevel-render in the test directory; returns its standard error.
    std::string run(const std::vector<std::string>& args) const {
        return hosttest::runIn(dir_, BEVEL_RENDER_PATH, args).err;
    }
};

TEST_F(SettingsParity, BothTakeAndRefuseEveryValueAlike) {
    const std::vector<Case> cases = allCases();
    const std::vector<std::string> batch = batchMessages(cases);
    std::map<std::string, int> accepted, refused;  // per key: every row sees both
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const std::string cli = commandLineMessage(c);
        EXPECT_EQ(cli, batch[i]) << "--" << c.key << " '" << c.text << "' / " << c.value.dump();
        const bool taken = cli.rfind("--output '" + std::string(kRefusedOutput) + "'", 0) == 0;
        ++(taken ? accepted : refused)[c.key];
    }
    for (const SettingRow& row : bevelhost::settingTable()) {
        const unsigned both = bevelhost::kCommandLine | bevelhost::kBatch;
        const bool compared = row.apply && (row.sources & both) == both &&
                              row.kind != ValueKind::Flag && row.kind != ValueKind::Path;
        if (!compared || row.kind == ValueKind::Shape) continue;
        EXPECT_GT(accepted[std::string(row.key)], 0) << row.key;
        EXPECT_GT(refused[std::string(row.key)], 0) << row.key;
    }
}

// What the report of this drift looked like: a batch line drew a flat star
// for a tilt that the command line refused.
TEST_F(SettingsParity, ValuesOnceTakenByOneAloneAreRefusedByBoth) {
    const std::vector<Case> cases = {
        {"tilt", "1e39", 1e39},         {"azimuth", "-1e39", -1e39},   {"band", "16385", 16385},
        {"size", "0.5", 0.5},           {"line-height", "1000", 1000}, {"margin", "16385", 16385},
        {"canvas", "10X10x", "10X10x"},
    };
    const std::vector<std::string> batch = batchMessages(cases);
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string cli = commandLineMessage(cases[i]);
        EXPECT_EQ(cli, batch[i]) << cases[i].key;
        EXPECT_EQ(cli.find("--output"), std::string::npos) << cases[i].key << ": " << cli;
    }
}

// A row and the row it gives another way, both given: the command line
// and a batch line refuse them with one message.
TEST_F(SettingsParity, BothFormsOfOneSettingAreRefusedAlike) {
    int pairs = 0;
    for (const SettingRow& row : bevelhost::settingTable()) {
        if (row.sameAs.empty()) continue;
        ++pairs;
        const std::string key(row.key), other(row.sameAs);
        const std::string cli = hosttest::runIn(dir_, BEVEL_RENDER_PATH,
                                                {"--demo", "star", "--" + key, "10", "--" + other,
                                                 "10", "-o", kRefusedOutput})
                                    .err;
        const std::string want =
            "--" + key + " and --" + other + " give the same light two ways; give one of them";
        EXPECT_EQ(cli, "bevel-render: " + want + " (see --help)\n");
        std::ofstream(dir_ / "both.jsonl")
            << json{{"demo", "star"}, {key, 10}, {other, 10}, {"output", kRefusedOutput}}.dump()
            << "\n";
        const std::string batch = run({"--batch", "both.jsonl"});
        EXPECT_NE(commandLineSubjects(batch).find("): " + want + "\n"), std::string::npos) << batch;
    }
    EXPECT_EQ(pairs, 2);
}

}  // namespace
