// bevel-render --batch: each line renders what the same options render on
// the command line, in any number of worker processes, and every failing
// line is reported by its number while the others are still written.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;

using hosttest::readFile;

// Fixture for driving the bevel-render program through a shell. A test writes its batch file with
// writeLines(), calls run(), then checks the exit status, err_ and the files left in the test
// directory. Files stay there between runs of one test, so tests that loop over several --jobs
// values remove the pictures after each pass; otherwise a later pass could succeed on an earlier
// pass's output.
class Batch : public hosttest::ScratchDirTest {
  protected:
    // Replaces the file if it exists. An empty string becomes a blank line, which still counts in
    // the line numbers that messages report. The stream closes on return, so the whole file is on
    // disk before run() starts.
    void writeLines(const std::string& name, const std::vector<std::string>& lines) {
        std::ofstream out(path(name));
        for (const std::string& l : lines) out << l << "\n";
    }

    // Runs bevel-render in the test directory; returns the exit status and
    // keeps standard error in err_.
    int run(const std::string& args) {
        // The directory and program path are quoted here, but args goes to the shell as it stands.
        // A caller must quote anything the shell would interpret, such as '#208040', which would
        // otherwise start a comment.
        const std::string command = "cd '" + dir_.string() + "' && '" BEVEL_RENDER_PATH "' " +
                                    args + " > stdout.txt 2> stderr.txt";
        const int status = std::system(command.c_str());
        err_ = readFile(path("stderr.txt"));
        // Tests expect 0, 1 or 2. -1 stands for a shell that did not exit normally, so it can
        // never match an expected status.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Holds the standard error of the latest run only, so check it before calling run() again.
    std::string err_;
};

// One render written both ways. settings is the inside of a JSON object without its braces, so
// that the test can append output and maps members to it.
struct SameRender {
    std::string settings;  // a batch line without its output
    std::string options;   // the same on the command line
};

// Renders all cases as one batch, then each case alone on the command line, and compares the files
// byte for byte.
TEST_F(Batch, EveryLineRendersWhatItsOptionsRender) {
    const std::string badge = std::string(BEVEL_SOURCE_DIR) + "/examples/shapes/badge.json";
    // Some pairs are deliberately not spelled alike: the batch takes a canvas as an array or as
    // "90x60", a style by name or number, and altitude 60 must equal tilt 30, its complement to 90
    // degrees.
    const std::vector<SameRender> cases = {
        {R"("demo": "star")", "--demo star"},
        {R"("text": "Bevel", "size": 40, "style": "arc", "azimuth": 135)",
         "--text Bevel --size 40 --style arc --azimuth 135"},
        {R"("shape": ")" + badge + R"(", "style": 2, "band": 16, "tilt": 50)",
         "--shape " + badge + " --style 2 --band 16 --tilt 50"},
        {R"("demo": "ring", "sunken": true, "canvas": [160, 120], "face": "#208040", )"
         R"("highlight": "#ffff80", "shadow": "#200000", "band": 9)",
         "--demo ring --sunken --canvas 160x120 --face '#208040' --highlight '#ffff80' "
         "--shadow '#200000' --band 9"},
        {R"("text": "Sg", "size": 30, "tolerance": 0.5, "style": 12, "canvas": "90x60")",
         "--text Sg --size 30 --tolerance 0.5 --style 12 --canvas 90x60"},
        {R"("demo": "star", "style": 2, "samples": 3, "depth": 140, "soften": 2.5, )"
         R"("highlight-opacity": 70, "highlight-mode": "screen", "shadow-opacity": 55, )"
         R"("shadow-mode": "multiply", "background": "#e0d8c0", "zoom": 2)",
         "--demo star --style 2 --samples 3 --depth 140 --soften 2.5 --highlight-opacity 70 "
         "--highlight-mode screen --shadow-opacity 55 --shadow-mode multiply "
         "--background '#e0d8c0' --zoom 2"},
        {R"("demo": "star", "compression": "best", "style": "arc")",
         "--demo star --compression best --style arc"},
        {R"("demo": "ring", "compression": "default")", "--demo ring --compression default"},
        {R"("demo": "ring", "angle": 135, "altitude": 60)", "--demo ring --azimuth 45 --tilt 30"},
        {R"("demo": "ring", "fill-opacity": 25, "soften": 1.5, "placement": "emboss")",
         "--demo ring --fill-opacity 25 --soften 1.5 --placement emboss"},
        // An SVG file's element tree, as the page hands it over, and the file.
        {R"("shape": {"svg": [[0, "svg", {"width": "240", "height": "160", "viewBox": "0 0 60 60", )"
         R"("preserveAspectRatio": "xMidYMax slice"}], [1, "path", {"fill-rule": "evenodd", )"
         R"("d": "M 5 5 H 55 V 55 H 5 Z M 15 15 V 45 H 45 V 15 Z"}], )"
         R"([1, "circle", {"cx": "30", "cy": "30", "r": "8"}]]}, "band": 7)",
         "--shape " + std::string(BEVEL_SOURCE_DIR) + "/tests/host/svg/viewbox_slice.svg --band 7"},
        {R"("demo": "ring", "background": ")" + std::string(BEVEL_SOURCE_DIR) +
             R"(/examples/heart.png")",
         "--demo ring --background " + std::string(BEVEL_SOURCE_DIR) + "/examples/heart.png"},
    };
    std::vector<std::string> lines;
    for (size_t i = 0; i < cases.size(); ++i) {
        // Case 0 becomes {"demo": "star", "output": "batch-0.png", "maps": "maps-0"}. The index in
        // the names keeps the cases' files apart within one batch.
        lines.push_back("{" + cases[i].settings + R"(, "output": "batch-)" + std::to_string(i) +
                        R"(.png", "maps": "maps-)" + std::to_string(i) + R"("})");
    }
    writeLines("jobs.jsonl", lines);
    // The bytes must not depend on how the lines are shared out among workers.
    for (const char* jobs : {"1", "3"}) {
        ASSERT_EQ(run(std::string("--batch jobs.jsonl --jobs ") + jobs), 0) << err_;
        EXPECT_EQ(err_, "");
        for (size_t i = 0; i < cases.size(); ++i) {
            const std::string n = std::to_string(i);
            // Each case overwrites cli.png and cli-maps, so its comparisons have to come before
            // the next case runs.
            ASSERT_EQ(run(cases[i].options + " -o cli.png --maps cli-maps"), 0) << err_;
            EXPECT_EQ(readFile(path("batch-" + n + ".png")), readFile(path("cli.png")))
                << cases[i].options << ", --jobs " << jobs;
            for (const char* map : {"/position.png", "/intensity.png"}) {
                // The map name is appended as plain text. Joining it with the path operator /
                // would discard the directory, because the name starts with a slash.
                EXPECT_EQ(readFile(path("maps-" + n + map)), readFile(path("cli-maps") += map))
                    << cases[i].options << map;
            }
            // Without this, the pass with 3 workers could be compared with the picture left by the
            // pass with 1.
            fs::remove(path("batch-" + n + ".png"));
        }
    }
}

TEST_F(Batch, FailuresAreReportedByLineAndTheRestIsWritten) {
    writeLines("jobs.jsonl", {
                                 R"({"demo": "star", "output": "good-1.png"})",
                                 R"({"demo": "moon", "output": "moon.png"})",
                                 "",
                                 R"({"demo": ")" + std::string(5000, 'x'),  // quoted, cut short
                                 R"({"demo": "star", "output": "good-2.png"})",
                                 R"({"demo": "star"})",
                                 R"({"text": "A", "font": "/no/such.ttf", "output": "a.png"})",
                                 R"({"demo": "star", "output": "no-such-dir/x.png"})",
                                 R"({"demo": "ring", "output": "good-3.png"})",
                             });
    for (const char* jobs : {"1", "4", "0"}) {
        EXPECT_EQ(run(std::string("--batch jobs.jsonl --jobs ") + jobs), 1);
        const std::string expected =
            "bevel-render: jobs.jsonl line 2 (moon.png): setting \"demo\" must be star, ring or "
            "rounded-rect, not 'moon'\n"
            "bevel-render: jobs.jsonl line 4: not JSON: ";
        EXPECT_EQ(err_.substr(0, expected.size()), expected) << err_;
        std::istringstream lines(err_);
        std::vector<std::string> got;
        for (std::string l; std::getline(lines, l);) got.push_back(l);
        // Five failures and the summary, each on a single line. This is an ASSERT because the
        // checks below index got up to 5, and they rely on the messages coming in line order.
        ASSERT_EQ(got.size(), 6u) << err_;
        // The broken line holds 5000 x's, so a message under 300 bytes can only quote part of it.
        EXPECT_LT(got[1].size(), 300u) << got[1];
        // With no output to name, the message has a colon straight after the line number instead
        // of a name in parentheses.
        EXPECT_NE(got[2].find("line 6: no \"output\""), std::string::npos) << got[2];
        EXPECT_NE(got[3].find("line 7 (a.png): cannot load font '/no/such.ttf'"), std::string::npos)
            << got[3];
        EXPECT_NE(got[4].find("line 8 (no-such-dir/x.png): cannot write"), std::string::npos)
            << got[4];
        EXPECT_EQ(got[5], "bevel-render: 5 of 8 pictures failed");
        for (const char* good : {"good-1.png", "good-2.png", "good-3.png"}) {
            EXPECT_TRUE(fs::exists(path(good))) << good;
            fs::remove(path(good));
        }
    }
}

// Lines are bounded as they are read and parsed, each refusal reported on
// its own line: one longer than a shape file and its settings, one nested
// deeper than settings with an inline shape, one with more values than such
// a shape can need.
TEST_F(Batch, LinesBeyondTheBoundsAreRefusedAsTheyAreRead) {
    // Each line breaks one bound. The first has 65 MiB of letters, so the JSON around them takes
    // it over. In the second, the settings and shape objects plus five nested arrays make 7
    // levels, where an ordinary inline shape needs 5: settings, shape, contours, contour, point.
    const struct {
        std::string line;
        std::string message;
    } cases[] = {
        {R"({"output": "long.png", "text": ")" + std::string(size_t{65} << 20, 'a') + R"("})",
         "line 1: longer than 65 MiB"},
        {R"({"output": "deep.png", "shape": {"contours": [[[[[0]]]]]}})",
         "line 2: settings: nested deeper than 5 levels"},
        {R"({"output": "wide.png", "shape": {"contours": [)" +
             [] {
                 // Each "[[0,0]]," is four values: a contour, a point and two numbers. 1100000 of
                 // them make 4.4 million values in under 9 MB, which is over the value bound but
                 // far below the length bound.
                 std::string points;
                 for (int i = 0; i < 1100000; ++i) points += "[[0,0]],";
                 return points;
             }() +
             "[[0,0]]]}}",
         "line 3: settings: more than 3146816 JSON values, more than settings with their shape "
         "can need"},
    };
    std::vector<std::string> lines;
    for (const auto& c : cases) lines.push_back(c.line);
    // Rendering this last line shows that reading resumes at the right place after each refusal,
    // the overlong line included.
    lines.push_back(R"({"demo": "star", "output": "good.png"})");
    writeLines("jobs.jsonl", lines);
    EXPECT_EQ(run("--batch jobs.jsonl --jobs 1"), 1);
    for (const auto& c : cases) {
        // The messages carry no output name although each line has one, since the line is refused
        // before its settings are used.
        EXPECT_NE(err_.find("jobs.jsonl " + c.message), std::string::npos) << c.message;
    }
    EXPECT_TRUE(fs::exists(path("good.png")));
}

// Hostile lines, each answered in one line of its own while the rest of the
// batch renders: outputs are checked against one another before any line
// renders, and a FIFO with nobody at its other end holds up its line for a
// bounded wait only.
TEST_F(Batch, HostileLinesGiveOneClearAnswerEach) {
    const std::string arrow = std::string(BEVEL_SOURCE_DIR) + "/examples/shapes/arrow.json";
    fs::copy_file(arrow, path("arrow.json"));
    // The name ends in .png, so the line is refused for being a directory and not for its
    // extension.
    fs::create_directory(path("a-dir.png"));
    // Opening a FIFO normally blocks until the other end is opened too, and nothing in this test
    // ever does that.
    ASSERT_EQ(mkfifo(path("fifo.png").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(path("shape-fifo").c_str(), 0600), 0);
    // Eight lines fail and three render. The tilt of 1e39 fits a double but exceeds the largest
    // float, about 3.4e38. The two lines for twice.png show that the earlier one keeps the output
    // and the later one is refused.
    const struct {
        std::string line;
        std::string message;  // "" for a line that renders
    } cases[] = {
        {R"({"demo": "star", "tilt": 1e39, "output": "tilt.png"})",
         R"(setting "tilt" 1e+39 is beyond the float range)"},
        {R"({"demo": "star", "output": "twice.png"})", ""},
        {R"({"demo": "ring", "output": "twice.png"})",
         R"(setting "output" is written by line 2 already)"},
        {R"({"shape": "arrow.json", "output": "own.png"})", ""},
        // Bytes that are not UTF-8 are escaped in the message.
        {R"({"output": "bad-text.png", "text": ")"
         "\xc0\xaf"
         R"("})",
         R"(ill-formed UTF-8 byte; last read: "\"\xc0")"},
        {R"({"demo": "star", "output": "picture.txt"})", "bevel-render writes PNG only"},
        // Nor do control characters reach the terminal raw.
        {R"({"demo": "star", "output": "\u001b]0;title\u0007.txt"})",
         R"((\x1b]0;title\x07.txt): setting "output" '\x1b]0;title\x07.txt': bevel-render writes)"},
        {R"({"demo": "star", "output": "a-dir.png"})", "'a-dir.png' is a directory"},
        {R"({"demo": "star", "output": "fifo.png"})", "no process reads the FIFO (waited 3 s)"},
        {R"({"shape": "shape-fifo", "output": "from-fifo.png"})",
         "no process writes to the FIFO (waited 3 s)"},
        {R"({"demo": "star", "output": "last.png"})", ""},
    };
    std::vector<std::string> lines;
    for (const auto& c : cases) lines.push_back(c.line);
    writeLines("jobs.jsonl", lines);
    for (const char* jobs : {"1", "4"}) {
        // Two waits of 3 s make 6 s on one worker, which leaves 3 s of the 9 for everything else.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(run(std::string("--batch jobs.jsonl --jobs ") + jobs), 1) << err_;
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        // The two FIFO lines wait one after the other on one worker.
        EXPECT_LT(took.count(), 9.0) << "--jobs " << jobs;
        size_t failed = 0;
        for (size_t i = 0; i < std::size(cases); ++i) {
            const std::string line = "jobs.jsonl line " + std::to_string(i + 1);
            const size_t at = std::min(err_.find(line + ":"), err_.find(line + " ("));
            if (cases[i].message.empty()) {
                EXPECT_EQ(at, std::string::npos) << line << "\n" << err_;
                continue;
            }
            ++failed;
            // Must stop the test here: substr() throws when given npos.
            ASSERT_NE(at, std::string::npos) << line << "\n" << err_;
            // Cut at the newline, so the expected text has to stand on the same line as its line
            // number.
            const std::string said = err_.substr(at, err_.find('\n', at) - at);
            EXPECT_NE(said.find(cases[i].message), std::string::npos) << said;
        }
        EXPECT_NE(err_.find(std::to_string(failed) + " of " + std::to_string(std::size(cases)) +
                            " pictures failed"),
                  std::string::npos)
            << err_;
        EXPECT_EQ(readFile(path("arrow.json")), readFile(arrow));
        for (const char* made : {"twice.png", "own.png", "last.png"}) {
            EXPECT_TRUE(fs::exists(path(made))) << made;
            fs::remove(path(made));
        }
        for (const char* never : {"tilt.png", "picture.txt", "from-fifo.png"}) {
            EXPECT_FALSE(fs::exists(path(never))) << never;
        }
    }
}

// An output may not be a file the batch reads, and standard output takes
// the pictures of one line only while several workers run (with one, the
// pictures follow one another whole).
TEST_F(Batch, OutputsThatWouldOverwriteOrMixAreRefused) {
    fs::copy_file(std::string(BEVEL_SOURCE_DIR) + "/examples/shapes/arrow.json",
                  path("arrow.json"));
    // A JSON shape under a .png name: the output passes the extension check, and only the rule
    // against overwriting an input can refuse it.
    fs::copy_file(path("arrow.json"), path("arrow.png"));
    writeLines("jobs.jsonl", {
                                 R"({"shape": "arrow.json", "output": "-"})",
                                 R"({"demo": "star", "output": "-"})",
                                 R"({"shape": "arrow.png", "output": "arrow.png"})",
                             });
    EXPECT_EQ(run("--batch jobs.jsonl --jobs 2"), 1);
    EXPECT_NE(err_.find("line 2 (-): setting \"output\" is written by line 1 already, and the "
                        "workers of --jobs would mix them"),
              std::string::npos)
        << err_;
    EXPECT_NE(err_.find("line 3 (arrow.png): setting \"output\" is the \"shape\" of line 3"),
              std::string::npos)
        << err_;
    EXPECT_EQ(readFile(path("arrow.png")), readFile(path("arrow.json")));
    const std::string one = readFile(path("stdout.txt"));
    // rfind() from position 0 is a test for a prefix: standard output begins with a PNG signature.
    EXPECT_EQ(one.rfind("\x89PNG", 0), 0u);
    EXPECT_EQ(run("--batch jobs.jsonl --jobs 1"), 1);
    EXPECT_EQ(err_.find("line 2"), std::string::npos) << err_;
    const std::string two = readFile(path("stdout.txt"));
    EXPECT_EQ(two.substr(0, one.size()), one);
    EXPECT_EQ(two.find("\x89PNG", one.size()), one.size());
}

// A batch file is read as it comes, a line at a time: an endless line (as
// /dev/zero is) ends the reading after a bounded read, in bounded memory.
TEST_F(Batch, AnEndlessLineEndsTheBatchQuickly) {
    const auto start = std::chrono::steady_clock::now();
    // The limit of 128 MiB is roughly twice the longest line accepted. /dev/zero never yields a
    // newline, so there is no next line to resume at and the batch has to end here.
    const hosttest::Outcome o =
        hosttest::runIn(dir_, BEVEL_RENDER_PATH, {"--batch", "/dev/zero"}, size_t{128} << 20);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(o.err,
              "bevel-render: /dev/zero line 1: longer than 65 MiB; the batch was not read beyond "
              "it\nbevel-render: 1 of 1 pictures failed\n");
    EXPECT_LT(took.count(), 5.0);
}

// A line that ends its worker process (here by the CPU limit, as a crash
// would) fails alone: its message names how the worker ended, a new worker
// takes the lines after it, and no temporary file is left.
TEST_F(Batch, ALineThatEndsItsWorkerFailsAlone) {
    writeLines("jobs.jsonl",
               {
                   R"({"demo": "star", "output": "before.png"})",
                   R"({"demo": "star", "canvas": [8000, 8000], "samples": 16, "band": 400, )"
                   R"("output": "endless.png"})",
                   R"({"demo": "ring", "output": "after-1.png"})",
                   R"({"demo": "star", "output": "after-2.png"})",
               });
    for (const char* jobs : {"1", "2"}) {
        // Does not use run(), because the limit must be set in the same shell before the program
        // starts. The CPU limit is inherited but counted per process, so a new worker starts from
        // zero. Reaching the soft limit raises SIGXCPU, which ends a process by default.
        const std::string command = "cd '" + dir_.string() + "' && ulimit -S -t 1 && '" +
                                    BEVEL_RENDER_PATH "' --batch jobs.jsonl --jobs " + jobs +
                                    " 2> stderr.txt";
        const int status = std::system(command.c_str());
        err_ = readFile(path("stderr.txt"));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << err_;
        // The whole of standard error is compared, so no other line may complain. The signal's
        // number and description are looked up at run time because they differ between platforms.
        EXPECT_EQ(err_,
                  "bevel-render: jobs.jsonl line 2 (endless.png): its worker process was ended by "
                  "signal " +
                      std::to_string(SIGXCPU) + " (" + strsignal(SIGXCPU) +
                      ")\nbevel-render: 1 of 4 pictures failed\n");
        for (const char* made : {"before.png", "after-1.png", "after-2.png"}) {
            EXPECT_TRUE(fs::exists(path(made))) << made;
            fs::remove(path(made));
        }
        // With the pictures and stderr.txt gone, only the batch file may remain, so a leftover
        // temporary file of any name fails the loop below.
        fs::remove(path("stderr.txt"));
        for (const auto& e : fs::directory_iterator(dir_)) {
            EXPECT_EQ(e.path().filename(), "jobs.jsonl") << "--jobs " << jobs;
        }
    }
}

// Status 2 is for options that cannot be combined or are out of range. A well-formed command whose
// batch file cannot be read gives 1.
TEST_F(Batch, UsageErrors) {
    // The job itself is valid, so the final check that star.png is absent shows that none of the
    // refused commands began rendering.
    writeLines("jobs.jsonl", {R"({"demo": "star", "output": "star.png"})"});
    EXPECT_EQ(run("--batch jobs.jsonl --style 3"), 2);
    EXPECT_NE(err_.find("--style cannot go with --batch"), std::string::npos) << err_;
    EXPECT_EQ(run("--batch jobs.jsonl --demo star"), 2);
    EXPECT_EQ(run("--jobs 2 --demo star"), 2);
    EXPECT_NE(err_.find("--jobs requires --batch"), std::string::npos) << err_;
    EXPECT_EQ(run("--batch jobs.jsonl --jobs -1"), 2);
    EXPECT_EQ(run("--batch missing.jsonl"), 1);
    EXPECT_EQ(err_,
              "bevel-render: cannot read batch file 'missing.jsonl': No such file or directory\n");
    EXPECT_FALSE(fs::exists(path("star.png")));
}

}  // namespace
