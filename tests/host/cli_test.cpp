// bevel-render's command line: exit codes, one-line messages, and no output
// file left behind by a failure.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;

using hosttest::Outcome;
using hosttest::readFile;

// Runs the bevel-render program as a separate process and judges it from outside, by its exit
// status, its two output streams and the files it leaves on disk. The fixture fills a scratch
// directory with small shape files, good and broken; run() starts the program there and
// strayFiles() lists what remains afterwards. Rendered PNGs are read back through the libpng
// helpers pixelsOf(), grey16Of() and sizeOf(), then compared with another rendering, a golden
// picture or worked-out numbers. Those helpers answer an unreadable file with an empty vector or 0
// x 0, and two empty vectors compare equal, so a comparison needs one side known to hold pixels.
class Cli : public hosttest::ScratchDirTest {
  protected:
    // The base class's SetUp comes first, since the fixtures below go into the scratch directory.
    // Their names must contain .json or .svg, or strayFiles() would report them as left behind by
    // the program.
    void SetUp() override {
        ScratchDirTest::SetUp();
        write("bad.json", "{ \"contours\": [ [[0, 0], [10, 0] ");
        // One million is within the coordinate limit of 16777216 but far wider than the largest
        // canvas of 16384, so this shape gets as far as the size check and fails there with "shape
        // too large".
        write("huge.json", "{ \"contours\": [ [[0, 0], [1000000, 0], [0, 50]] ] }");
        // 1e400 does not fit a double at all, while the 1e308 in far.json does. The pair separates
        // the message for a number out of range from the one for a coordinate too far away.
        write("infinite.json", "{ \"contours\": [ \"M 0 0 L 1e400 0 L 5 5 Z\" ] }");
        write("no-contours.json", "{ \"fill_rule\": \"nonzero\" }");
        // Just over the limit once the default margin of 8 is added on both sides: 16370 + 16 =
        // 16386 wide, against 16384 allowed, and 20 + 16 = 36 high. The expected message quotes
        // both numbers.
        write("wide.json", "{ \"contours\": [ \"M 0 0 L 16370 0 L 16370 20 Z\" ] }");
        write("far.json", "{ \"contours\": [ \"M 0 0 L 1e308 0 L 5 5 Z\" ] }");
        // The path stops after an L with no coordinates. "M 0 0 L" is seven characters long, so
        // the missing number is reported at character 8, and the lone move before it leaves no
        // outline.
        write("bad.svg", "<svg><path d='M 0 0 L'/></svg>");
        // A 48 x 32 rectangle with a 24 x 16 hole, on a 64 x 48 canvas. The outer contour is a
        // list of points and the hole is path data, so one file exercises both notations; the hole
        // runs the opposite way round. Later tests sample pixels by these coordinates.
        write("square.json",
              "{ \"canvas\": [64, 48], \"contours\": [ [[8, 8], [56, 8], [56, 40], [8, 40]],"
              " \"M 20 16 L 20 32 L 44 32 L 44 16 Z\" ] }");
    }
    // Runs bevel-render with these arguments in the test's directory.
    Outcome run(const std::vector<std::string>& args) const {
        return hosttest::runIn(dir_, BEVEL_RENDER_PATH, args);
    }

    // Every file in the directory but the fixtures: nothing may be left by a
    // failed run, not even a temporary file.
    std::vector<std::string> strayFiles() const {
        // Looks only at the top level of the directory and tells files apart by name alone. A
        // subdirectory counts as stray too, and so does a PNG, so a test calling this must not
        // have made such files itself.
        std::vector<std::string> stray;
        for (const auto& e : fs::directory_iterator(dir_)) {
            const std::string name = e.path().filename().string();
            if (name.find(".json") == std::string::npos && name.find(".svg") == std::string::npos) {
                stray.push_back(name);
            }
        }
        return stray;
    }
};

struct BadCall {
    std::vector<std::string> args;
    int exitCode;
    // Compared as a substring, so a row may give just the part that identifies the error. The
    // program's name in front and the single line are checked for every row by the loop below.
    std::string message;  // part of the one line on standard error
};

TEST_F(Cli, BadInvocationsFailWithOneClearLine) {
    const std::string png = path("out.png").string();
    // In these rows status 2 goes with arguments that are wrong in themselves, and 1 with text,
    // fonts, shapes or files that turn out unusable once the program works on them. A background
    // shows both: "nope" gives 2, a missing.png gives 1.
    const std::vector<BadCall> calls = {
        {{}, 2, "give an input file, --text, --shape or --demo"},
        {{"--text", "", "-o", png}, 2, "--text is empty"},
        {{"--demo", "star", "--face", "", "-o", png}, 2, "--face: colour '' is empty"},
        {{"--demo", "star", "-o", path("x.jpg").string()}, 2, "writes PNG only"},
        {{"--demo", "star", "-o", dir_.string() + "/"}, 2, "is a directory"},
        {{"--demo", "star", "--align", "middle", "-o", png}, 2, "--align must be left, center"},
        {{"--demo", "star", "--width", "0", "-o", png}, 2, "--width must be 1 to 16384"},
        {{"--demo", "star", "--scale", "2", "--width", "9", "-o", png}, 2, "excludes"},
        {{path("square.json").string(), "--demo", "star", "-o", png}, 2, "excludes"},
        {{"--shape", path("wide.json").string(), "-o", png},
         1,
         "shape too large: with its margin it needs a 16386 x 36 canvas, beyond 16384 pixels"},
        {{"--shape", path("far.json").string(), "-o", png},
         1,
         "coordinate 1e+308 lies beyond +-16777216 pixels"},
        {{"--shape", path("bad.svg").string(), "-o", png},
         1,
         // Nothing is left, and the warning saying why comes with the error.
         "the shape has no outline to render (" + path("bad.svg").string() +
             ": <path>: path data at character 8: expected a number; drawn up to there)"},
        {{"--demo", "star", "--style", "nope", "-o", png},
         2,
         "--style must be a style number or name, not 'nope'"},
        {{"--demo", "star", "--style", "15", "-o", png},
         2,
         "--style must be a style number or name, not 15"},
        {{"--demo", "hexagon", "-o", png}, 2, "--demo must be star, ring or rounded-rect"},
        {{"--demo", "star", "--azimuth", "nan", "-o", png},
         2,
         "--azimuth must be a finite number, not 'nan'"},
        {{"--demo", "star", "--tilt", "inf", "-o", png},
         2,
         "--tilt must be a finite number, not 'inf'"},
        {{"--demo", "star", "--angle", "120", "--azimuth", "60", "-o", png},
         2,
         "--angle and --azimuth give the same light two ways; give one of them"},
        {{"--demo", "star", "--tilt", "60", "--altitude", "30", "-o", png},
         2,
         "--altitude and --tilt give the same light two ways; give one of them"},
        {{"--demo", "star", "--band", "0", "-o", png}, 2, "--band must be above 0"},
        {{"--demo", "star", "--join", "square", "-o", png},
         2,
         "--join must be miter, round or bevel"},
        {{"--demo", "star", "--miter-limit", "0.5", "-o", png},
         2,
         "--miter-limit must be at least 1"},
        {{"--demo", "star", "--placement", "under", "-o", png}, 2, "--placement must be inner"},
        {{"--demo", "star", "--canvas", "10x", "-o", png}, 2, "--canvas must be WIDTHxHEIGHT"},
        {{"--demo", "star", "--canvas", "10x10x", "-o", png}, 2, "--canvas must be WIDTHxHEIGHT"},
        {{"--demo", "star", "--canvas", "20000x10", "-o", png}, 2, "--canvas must be WIDTHxHEIGHT"},
        {{"--demo", "star", "--face", "reddish", "-o", png}, 2, "is not a CSS colour"},
        {{"--demo", "star", "--azimuth", "east", "-o", png}, 2, "azimuth"},
        {{"--bogus"}, 2, "unknown option --bogus (see --help)"},
        // A misspelt option is named before its value can pass for the input.
        {{"--demo", "star", "--styel", "arc", "-o", png},
         2,
         "unknown option --styel; did you mean --style?"},
        {{"--demo", "star", "--colour", "red", "-o", png}, 2, "unknown option --colour (see"},
        {{"--demo", "star", "--band-galery", "-o", png},
         2,
         "unknown option --band-galery; did you mean --band-gallery?"},
        {{"--demo", "star", "--tilit=40", "-o", png}, 2, "did you mean --tilt?"},
        {{"--demo", "star", "--" + std::string(500, 'x'), "-o", png},
         2,
         "unknown option --" + std::string(60, 'x') + "... (see --help)"},
        {{"--text", "A", "--demo", "star", "-o", png}, 2, "excludes"},
        {{"--text", "Hi", "--font", "/no/such/font.ttf", "-o", png},
         1,
         "cannot load font '/no/such/font.ttf'"},
        {{"--shape", path("missing.json").string(), "-o", png}, 1, "cannot read shape file"},
        {{"--shape", path("bad.json").string(), "-o", png}, 1, "parse error"},
        {{"--shape", path("no-contours.json").string(), "-o", png}, 1, "no \"contours\""},
        {{"--shape", path("huge.json").string(), "-o", png}, 1, "shape too large"},
        {{"--shape", path("infinite.json").string(), "-o", png},
         1,
         "number \"1e400\" is out of range"},
        {{"--demo", "star", "-o", path("no-such-dir/out.png").string()}, 1, "cannot write"},
        {{"--text", "   ", "-o", png}, 1, "no outline"},
        {{"--demo", "star", "--samples", "0", "-o", png}, 2, "--samples must be 1 to 16"},
        {{"--demo", "star", "--gallery", "--band-gallery", "-o", png}, 2, "excludes"},
        {{"--demo", "star", "--gloss-gallery", "--gallery", "-o", png}, 2, "excludes"},
        {{"--demo", "star", "--gloss", "0,0;9", "-o", png}, 2, "point 2 has no comma"},
        {{"--demo", "star", "--depth", "-5", "-o", png}, 2, "--depth must be 0 to 1000, not -5"},
        {{"--demo", "star", "--soften", "nan", "-o", png},
         2,
         "--soften must be a finite number, not 'nan'"},
        {{"--demo", "star", "--shadow-opacity", "101", "-o", png}, 2, "--shadow-opacity must be"},
        {{"--demo", "star", "--highlight-mode", "dodge", "-o", png},
         2,
         "--highlight-mode must be normal, screen, multiply or overlay"},
        {{"--demo", "star", "--background", "nope", "-o", png}, 2, "--background:"},
        {{"--demo", "star", "--compression", "9", "-o", png},
         2,
         "--compression must be fast, default or best, not 9"},
        {{"--demo", "star", "--background", path("missing.png").string(), "-o", png},
         1,
         "cannot read"},
    };
    for (const BadCall& call : calls) {
        // The joined command line serves only as the text of a failed check; the program receives
        // the arguments as a vector, so an empty argument stays an argument.
        std::string cmd;
        for (const auto& a : call.args) cmd += " " + a;
        const Outcome o = run(call.args);
        EXPECT_EQ(o.exitCode, call.exitCode) << cmd << "\n" << o.err;
        EXPECT_NE(o.err.find(call.message), std::string::npos) << cmd << "\n" << o.err;
        // rfind with start position 0 can match only at the very beginning, which makes this a
        // test for a prefix: the result is 0 if the line starts with the program's name and npos
        // otherwise.
        EXPECT_EQ(o.err.rfind("bevel-render: ", 0), 0u) << cmd << "\n" << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << cmd << "\n" << o.err;
        // front() on an empty list would be undefined, but googletest evaluates the streamed text
        // only when the check fails, and then the list has at least one name.
        EXPECT_TRUE(strayFiles().empty()) << cmd << ": left " << strayFiles().front();
    }
}

// -o - with standard output on a terminal is refused before any drawing.
TEST_F(Cli, RefusesToWriteAPictureToATerminal) {
    // A pseudo-terminal stands in for a real one. O_NOCTTY keeps it from becoming the controlling
    // terminal of the test process.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    // The other end of the pair can be opened only after grantpt and unlockpt, in this order, have
    // set its permissions and released its lock.
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    // ptsname returns a pointer to static storage, so the name is copied into a string before
    // anything else can overwrite it.
    const std::string terminal = ptsname(master);
    const fs::path err = path("stderr.txt");
    const pid_t pid = fork();
    // In the child, standard output becomes the terminal while standard error goes to a file,
    // where the parent can read the message after the child has ended.
    if (pid == 0) {
        const int slave = open(terminal.c_str(), O_RDWR);
        if (slave < 0 || dup2(slave, STDOUT_FILENO) < 0 ||
            !std::freopen(err.c_str(), "w", stderr)) {
            // _exit rather than exit, so that the child does not run the exit handlers or flush
            // the buffered output it inherited from the test process. Status 127 cannot be
            // mistaken for the expected 2.
            _exit(127);
        }
        // execl returns only if it fails, so the line after it is reached just when the program
        // could not be started.
        execl(BEVEL_RENDER_PATH, BEVEL_RENDER_PATH, "--demo", "star", "-o", "-", nullptr);
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // The master end stays open until the child has been waited for; closing it earlier would hang
    // up the terminal the child writes to.
    close(master);
    // The exit status has a meaning only if the child exited by itself, so a death by signal stops
    // the test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(readFile(err).find("-o - would write the PNG to a terminal"), std::string::npos)
        << readFile(err);
}

TEST_F(Cli, RendersAndReplacesTheOutputWhole) {
    const fs::path png = path("square.png");
    // The old contents make sure that the picture found afterwards was written by this run. The
    // temporary stream is closed at the end of the statement, before the program starts.
    std::ofstream(png) << "old contents";
    // Nothing here creates the maps directory, so finding the two maps below also shows that the
    // program made it.
    const Outcome o = run({"--shape", path("square.json").string(), "--style", "shallow-arc",
                           "--band", "6", "--maps", path("maps").string(), "-o", png.string()});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.err, "");  // no progress when standard error is not a terminal
    const std::string bytes = readFile(png);
    // The size is checked with ASSERT because substr throws when its start lies beyond the end of
    // the string. The comparison below starts at byte 1, as a PNG signature opens with the byte
    // 0x89 before its letters.
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    EXPECT_TRUE(fs::exists(path("maps/position.png")));
    EXPECT_TRUE(fs::exists(path("maps/intensity.png")));
    for (const auto& e : fs::directory_iterator(dir_)) {
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos);
    }
}

// The man page keeps up with the options: every long option that --help
// lists is described there.
TEST_F(Cli, ManPageDescribesEveryOption) {
    const Outcome help = run({"--help"});
    ASSERT_EQ(help.exitCode, 0);
    std::string man = readFile(BEVEL_RENDER_MAN_PAGE);
    // The man page's source writes a hyphen as a backslash and a hyphen, so --band would never
    // match as typed. Each pass shortens the text by one character, so the loop comes to an end.
    for (size_t at; (at = man.find("\\-")) != std::string::npos;) man.replace(at, 2, "-");
    int options = 0;
    // An option in the list is recognised by two spaces before its dashes; one mentioned in
    // running text after a single space is passed over. The name begins after those spaces and
    // ends at the next space or equals sign, so "  --scale N" gives --scale.
    for (size_t at = 0; (at = help.out.find("  --", at)) != std::string::npos; ++options) {
        const size_t end = help.out.find_first_of(" =", at + 2);
        const std::string option = help.out.substr(at + 2, end - at - 2);
        EXPECT_NE(man.find(option), std::string::npos) << option << " is not in the man page";
        at = end;
    }
    // Guards the loop itself: if the layout of the help changed so that nothing matched, the test
    // would otherwise pass without having checked an option.
    EXPECT_GT(options, 25);
}

// 8-bit RGBA pixels of a PNG file, or nothing if it cannot be read.
std::vector<uint8_t> pixelsOf(const fs::path& file) {
    // libpng's simplified interface wants a zeroed structure with its version filled in before the
    // first call; without the version that call fails.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
    // The format is chosen between the two read calls: libpng converts whatever the file holds to
    // 8-bit RGBA. PNG_IMAGE_SIZE on the next line is computed from this field, so the buffer would
    // have the wrong size if the two were swapped.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    // 64 x 48 and 48 x 64 pictures have equally many bytes, and this last entry, the width modulo
    // 256, tells them apart. It makes the vector one longer than the pixels: 64 x 48 gives 12288 +
    // 1 entries, and a loop over pixels must stop before the last.
    pixels.push_back(static_cast<uint8_t>(image.width));  // a size change shows too
    return pixels;
}

bool isPng(const std::string& bytes) { return bytes.size() > 8 && bytes.substr(0, 4) == "\x89PNG"; }

// lstat does not follow a symbolic link, so a link is reported as a link. The result holds both
// the file type and the permissions, and callers mask it with 0777 or test it with an S_IS macro.
// If the path does not exist, the zeroed structure gives mode 0, which is no file type.
mode_t modeOf(const fs::path& p) {
    struct stat st {};
    lstat(p.c_str(), &st);
    return st.st_mode;
}

// Temporary files that a run left anywhere below the directory.
std::vector<std::string> temporaries(const fs::path& dir) {
    std::vector<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.find(".bevel-render-") != std::string::npos) found.push_back(name);
    }
    return found;
}

// Every kind of output path, and what must be on disk afterwards: the
// picture where it belongs, the things around it unchanged.
TEST_F(Cli, WritesEveryKindOfOutputWithoutReplacingWhatItDoesNotOwn) {
    struct Kind {
        const char* name;
        // Called immediately before the run, so that what it creates exists when the program
        // starts. Creating everything up front would start the FIFO's reader long before its turn.
        std::function<std::string()> prepare;  // gives the -o argument
        int exitCode;
        // Runs after the program has ended and looks at the disk as well as at the Outcome.
        std::function<void(const Outcome&)> check;
    };
    fs::create_directories(path("sub"));
    // The bytes and their thread live outside the table because two lambdas of the FIFO row share
    // them by reference: prepare starts the reader and check joins it.
    std::string fifoBytes;
    std::thread fifoReader;
    const Kind kinds[] = {
        {"new file", [&] { return path("new.png").string(); }, 0,
         [&](const Outcome&) {
             EXPECT_TRUE(isPng(readFile(path("new.png"))));
             // 0666 less a umask of 022 is 0644, the mode an ordinary new file gets. The
             // expectation depends on the tests being run with that umask.
             EXPECT_EQ(modeOf(path("new.png")) & 0777, 0666u & ~0022u);
         }},
        {"existing file keeps its permissions",
         [&] {
             std::ofstream(path("old.png")) << "old";
             // 0640 differs from the 0644 that a new file would have, so finding it afterwards
             // proves that the mode was carried over to the new picture.
             chmod(path("old.png").c_str(), 0640);
             return path("old.png").string();
         },
         0,
         [&](const Outcome&) {
             EXPECT_TRUE(isPng(readFile(path("old.png"))));
             EXPECT_EQ(modeOf(path("old.png")) & 0777, 0640u);
         }},
        {"symlink: the target replaced, the link kept",
         [&] {
             std::ofstream(path("sub/target.png")) << "old";
             chmod(path("sub/target.png").c_str(), 0600);
             // The link's text is relative and resolves against the directory that holds the link.
             // The check compares that text unchanged, so a link rewritten with an absolute path
             // would fail.
             fs::create_symlink("sub/target.png", path("link.png"));
             return path("link.png").string();
         },
         0,
         [&](const Outcome&) {
             // Must be an ASSERT, because read_symlink throws on anything but a link. It leaves
             // only this lambda; the loop goes on with the next kind.
             ASSERT_TRUE(fs::is_symlink(path("link.png")));
             EXPECT_EQ(fs::read_symlink(path("link.png")), "sub/target.png");
             EXPECT_TRUE(isPng(readFile(path("sub/target.png"))));
             EXPECT_EQ(modeOf(path("sub/target.png")) & 0777, 0600u);
         }},
        {"dangling symlink: the target created",
         [&] {
             // No sub/later.png exists yet. The program has to follow the link to a name that is
             // not there and create the file in that place, leaving the link as it is.
             fs::create_symlink("sub/later.png", path("dangling.png"));
             return path("dangling.png").string();
         },
         0,
         [&](const Outcome&) {
             EXPECT_TRUE(fs::is_symlink(path("dangling.png")));
             EXPECT_TRUE(isPng(readFile(path("sub/later.png"))));
         }},
        {"FIFO: written in place",
         [&] {
             mkfifo(path("pipe").c_str(), 0644);
             // Opening a FIFO for reading blocks until someone opens it for writing, so the reader
             // needs a thread of its own; read here, it would stop the test before the program was
             // started.
             fifoReader = std::thread([&] { fifoBytes = readFile(path("pipe")); });
             return path("pipe").string();
         },
         0,
         [&](const Outcome&) {
             // fifoBytes is written by the other thread and may be read only after the join. The
             // thread ends once the writer has closed the pipe.
             fifoReader.join();
             EXPECT_TRUE(S_ISFIFO(modeOf(path("pipe"))));
             EXPECT_TRUE(isPng(fifoBytes));
         }},
        {"standard output", [&] { return std::string("-"); }, 0,
         [&](const Outcome& o) { EXPECT_TRUE(isPng(o.out)); }},
        {"directory", [&] { return path("sub").string(); }, 2,
         [&](const Outcome& o) {
             EXPECT_NE(o.err.find("is a directory"), std::string::npos) << o.err;
             EXPECT_TRUE(fs::is_directory(path("sub")));
         }},
        {"unwritable: a directory that does not exist",
         [&] { return path("none/out.png").string(); }, 1,
         [&](const Outcome& o) {
             EXPECT_NE(o.err.find("No such file or directory"), std::string::npos) << o.err;
         }},
        {"unwritable: a file of the kernel's", [&] { return std::string("/proc/version"); }, 1,
         [&](const Outcome& o) {
             EXPECT_NE(o.err.find("cannot write '/proc/version'"), std::string::npos) << o.err;
         }},
    };
    for (const Kind& k : kinds) {
        // Puts the row's name into any failure reported inside this pass, including those from the
        // check lambdas, which do not mention the row themselves.
        SCOPED_TRACE(k.name);
        const Outcome o = run({"--demo", "ring", "-o", k.prepare()});
        EXPECT_EQ(o.exitCode, k.exitCode) << o.err;
        k.check(o);
        EXPECT_TRUE(temporaries(dir_).empty()) << temporaries(dir_).front();
    }
}

// A device node, made where a mistake cannot harm the system's own: only
// root may make one.
TEST_F(Cli, WritesToADeviceInPlace) {
    const fs::path device = path("null");
    // Major 1, minor 3 is the null device on Linux, so the node discards what is written to it.
    // Without the privilege mknod fails, and the test is skipped, not failed.
    if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        GTEST_SKIP() << "cannot make a device node here";
    }
    const Outcome o = run({"--demo", "ring", "-o", device.string()});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    // Had the program renamed a finished file over the path, as it may for an ordinary file, a
    // regular file would stand here in place of the character device.
    EXPECT_TRUE(S_ISCHR(modeOf(device)));
    EXPECT_TRUE(temporaries(dir_).empty());
}

// Without write permission on the directory (root has it anyway).
TEST_F(Cli, AReadOnlyDirectoryLeavesNothing) {
    fs::create_directories(path("locked"));
    std::ofstream(path("locked/out.png")) << "old";
    // Mode 0555 forbids creating or renaming entries in the directory, but out.png itself stays
    // writable. The run must fail all the same and leave "old" in place; falling back to
    // overwriting the file would break the last checks.
    chmod(path("locked").c_str(), 0555);
    // Asks whether the process can write there in spite of the mode, as root can. Then the premise
    // of the test is gone, so it is skipped.
    if (access(path("locked").c_str(), W_OK) == 0) {
        chmod(path("locked").c_str(), 0755);
        GTEST_SKIP() << "running with permission to write anywhere";
    }
    const Outcome o = run({"--demo", "ring", "-o", path("locked/out.png").string()});
    // Write permission comes back right after the run, before the checks, so that the directory's
    // contents can be deleted whatever their result.
    chmod(path("locked").c_str(), 0755);
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(o.err.find("Permission denied"), std::string::npos) << o.err;
    EXPECT_EQ(readFile(path("locked/out.png")), "old");
    EXPECT_TRUE(temporaries(dir_).empty());
}

// An SVG file, given by name, through --shape or on standard input, draws
// the same picture as its outline written as JSON path data; what it does
// not read is named in one warning.
TEST_F(Cli, SvgFilesDrawLikeTheirJsonTwin) {
    // The group moves the rectangle to 10,5 to 50,35, and an rx without an ry rounds both
    // directions by 6. The text element is there only to cause the warning.
    write("drawing.svg",
          "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 80 60'>"
          "<g transform='translate(10 5)'><rect width='40' height='30' rx='6'/></g>"
          "<circle cx='62' cy='40' r='12'/><text>not drawn</text></svg>");
    // The same outline by hand: the rounded rectangle starts at x = 10 + 6 = 16 on its top edge,
    // and the circle is four quarter arcs from its rightmost point, 62 + 12 = 74. The canvas
    // repeats the viewBox, as a different size would change the pixels.
    write("drawing.json",
          "{ \"canvas\": [80, 60], \"contours\": ["
          " \"M 16 5 H 44 A 6 6 0 0 1 50 11 V 29 A 6 6 0 0 1 44 35 H 16 A 6 6 0 0 1 10 29 V 11 "
          "A 6 6 0 0 1 16 5 Z\","
          " \"M 74 40 A 12 12 0 0 1 62 52 A 12 12 0 0 1 50 40 A 12 12 0 0 1 62 28 "
          "A 12 12 0 0 1 74 40 Z\" ] }");
    const Outcome json = run({path("drawing.json").string(), "-o", path("json.png").string()});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const std::vector<uint8_t> want = pixelsOf(path("json.png"));
    // An unreadable reference would equal an unreadable result below, so the comparisons mean
    // something only after this check.
    ASSERT_FALSE(want.empty());
    const std::string svg = path("drawing.svg").string();
    // The shell supplies the standard input and catches the warning in a file. BEVEL_RENDER_PATH
    // is a string literal that the compiler joins to its neighbours, and the single quotes keep
    // paths with spaces whole.
    const std::string fromStdin = "'" BEVEL_RENDER_PATH "' - -o '" + path("stdin.png").string() +
                                  "' < '" + svg + "' 2> '" + path("stdin.txt").string() + "'";
    ASSERT_EQ(std::system(fromStdin.c_str()), 0);
    for (const auto& [args, png] :
         {std::pair{std::vector<std::string>{svg, "-o", path("a.png").string()}, "a.png"},
          std::pair{std::vector<std::string>{"--shape", svg, "-o", path("b.png").string()},
                    "b.png"}}) {
        const Outcome o = run(args);
        EXPECT_EQ(o.exitCode, 0) << o.err;
        // Equality, not a search: the skipped element must give this one warning and nothing else.
        // The name in it is the path as given, or "standard input" in the run above.
        EXPECT_EQ(o.err, "bevel-render: warning: " + svg + ": not read: <text> (1)\n");
        EXPECT_TRUE(pixelsOf(path(png)) == want) << png;
    }
    EXPECT_TRUE(pixelsOf(path("stdin.png")) == want);
    EXPECT_EQ(readFile(path("stdin.txt")),
              "bevel-render: warning: standard input: not read: <text> (1)\n");
}

// Width and height of a PNG file, or 0 x 0.
std::pair<unsigned, unsigned> sizeOf(const fs::path& file) {
    // Only the header is read, so no pixel buffer is needed. As the read is never finished,
    // png_image_free has to release libpng's state, and the size is copied out before that.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return {0, 0};
    const std::pair<unsigned, unsigned> size{image.width, image.height};
    png_image_free(&image);
    return size;
}

TEST_F(Cli, SizeOptionsScaleThePicture) {
    write("box.svg", "<svg viewBox='0 0 80 60'><rect x='10' y='10' width='60' height='40'/></svg>");
    const std::string svg = path("box.svg").string();
    // A single given side sets the scale: width 200 over 80 is 2.5, so the height is 60 x 2.5 =
    // 150. With both sides given the smaller scale wins: 200 / 80 = 2.5 against 60 / 60 = 1 leaves
    // 80 x 60. The margin is not scaled: at 0.5 with a margin of 2, 380 x 240 becomes 190 + 4 by
    // 120 + 4.
    const struct {
        std::vector<std::string> args;
        unsigned width, height;
    } cases[] = {
        {{svg}, 80, 60},  // the viewBox
        {{svg, "--scale", "2"}, 160, 120},
        {{svg, "--width", "200"}, 200, 150},
        {{svg, "--height", "30"}, 40, 30},
        {{svg, "--width", "200", "--height", "60"}, 80, 60},  // fits inside both
        {{svg, "--canvas", "90X70"}, 90, 70},
        {{"--shape", path("square.json").string()}, 64, 48},  // the JSON canvas
        {{"--shape", path("square.json").string(), "--scale", "0.5"}, 32, 24},
        // No canvas: the shape's bounds (380 x 240) and the margin around them.
        {{"--demo", "rounded-rect", "--margin", "0"}, 380, 240},
        {{"--demo", "rounded-rect", "--width", "206"}, 206, 136},  // 190 + 2 x 8 wide
        {{"--demo", "rounded-rect", "--scale", "0.5", "--margin", "2"}, 194, 124},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        // Every row writes to the same file, so the size read below is that of the row just run,
        // provided its exit status was 0.
        args.insert(args.end(), {"-o", path("sized.png").string()});
        std::string cmd;
        for (const auto& a : args) cmd += " " + a;
        const Outcome o = run(args);
        EXPECT_EQ(o.exitCode, 0) << cmd << "\n" << o.err;
        EXPECT_EQ(sizeOf(path("sized.png")), std::make_pair(c.width, c.height)) << cmd;
    }
}

TEST_F(Cli, TextInLinesWithAWarningForWhatNoFontHas) {
    const Outcome one = run({"--text", "Hi", "-o", path("one.png").string()});
    ASSERT_EQ(one.exitCode, 0) << one.err;
    // The doubled backslash passes a backslash and an n to the program as two characters, and the
    // program itself turns them into a line break.
    const Outcome two = run({"--text", "Hi\\nHi", "--line-height", "1.5", "--align", "right", "-o",
                             path("two.png").string()});
    ASSERT_EQ(two.exitCode, 0) << two.err;
    const auto [w1, h1] = sizeOf(path("one.png"));
    const auto [w2, h2] = sizeOf(path("two.png"));
    // Both lines hold the same word, so neither the second line nor the alignment may change the
    // width; only the height grows.
    EXPECT_EQ(w2, w1);
    EXPECT_EQ(h2, h1 + 240u);  // 1.5 x the size of 160
    // U+0378 is not assigned to a character, so no font is expected to have it. The escape takes
    // exactly four hex digits, which leaves the B as a letter of its own. A missing glyph is a
    // warning and the run still succeeds.
    const Outcome missing =
        run({"--text", "A\u0378B", "--font", "DejaVu Serif:bold", "-o", path("m.png").string()});
    EXPECT_EQ(missing.exitCode, 0);
    EXPECT_EQ(missing.err,
              "bevel-render: warning: no installed font has U+0378 (drawn as nothing)\n");
}

TEST_F(Cli, HelpAndVersion) {
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--azimuth"), std::string::npos);
    EXPECT_NE(help.out.find("shallow-arc"), std::string::npos);
    // Which way the light's numbers run, and what each style looks like.
    EXPECT_NE(help.out.find("--angle counter-clockwise from the right"), std::string::npos);
    EXPECT_NE(help.out.find("1 arc (rounded channel; sunken: bead)"), std::string::npos);
    EXPECT_NE(help.out.find("14 five-arc (five channels; sunken: five beads)"), std::string::npos);
    // Just the program's name at the start is checked, so a new version number does not break the
    // test.
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("bevel-render ", 0), 0u) << version.out;
}

// 16-bit grey samples of a PNG file, or nothing.
std::vector<uint16_t> grey16Of(const fs::path& file, unsigned& width) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
    image.format = PNG_FORMAT_LINEAR_Y;
    std::vector<uint16_t> samples(PNG_IMAGE_SIZE(image) / 2);
    if (!png_image_finish_read(&image, nullptr, samples.data(), 0, nullptr)) return {};
    width = image.width;
    return samples;
}

// A background colour fills every pixel; a background picture shows
// through where it is opaque and stays clear where it is clear.
TEST_F(Cli, LaysThePictureOverABackground) {
    const fs::path clear = path("clear.png"), red = path("red.png"), over = path("over.png");
    // The picture without a background comes first, because the third run uses this file as its
    // background.
    ASSERT_EQ(run({"--shape", path("square.json").string(), "-o", clear.string()}).exitCode, 0);
    ASSERT_EQ(run({"--shape", path("square.json").string(), "--background", "#ff0000", "-o",
                   red.string()})
                  .exitCode,
              0);
    const Outcome o = run({"--shape", path("square.json").string(), "--background", clear.string(),
                           "-o", over.string()});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const std::vector<uint8_t> c = pixelsOf(clear), r = pixelsOf(red), v = pixelsOf(over);
    // One more than the 12288 bytes of pixels, for the width entry that pixelsOf() appends. The
    // check also makes the indexing below valid for this picture.
    ASSERT_EQ(r.size(), 64u * 48u * 4u + 1u);
    // Starts at 3 and steps by 4 to visit the alpha bytes only, and ends before the appended
    // width. A solid colour behind the shape must leave no pixel transparent.
    for (size_t i = 3; i < 64u * 48u * 4u; i += 4) ASSERT_EQ(r[i], 255) << i;
    EXPECT_EQ(r[0], 255);  // corner: the background
    EXPECT_EQ(r[1], 0);
    EXPECT_EQ(v[3], 0);  // the clear corner of the picture under it
    // Column 30 of row 10: (10 x 64 + 30) x 4 = 2680. The point lies in the bar between the outer
    // top edge at y = 8 and the hole at y = 16, where the shape is opaque, so laying the picture
    // over itself must not change it.
    const size_t inside = (10u * 64u + 30u) * 4u;
    EXPECT_EQ(v[inside + 3], 255);
    EXPECT_EQ(std::vector<uint8_t>(v.begin() + inside, v.begin() + inside + 4),
              std::vector<uint8_t>(c.begin() + inside, c.begin() + inside + 4));
}

// The position map holds the library's raw position words.
TEST_F(Cli, PositionMapHoldsTheRawWords) {
    const Outcome o = run({"--shape", path("square.json").string(), "--band", "6", "--maps",
                           path("maps").string(), "-o", path("square.png").string()});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    unsigned width = 0;
    const std::vector<uint16_t> words = grey16Of(path("maps/position.png"), width);
    ASSERT_EQ(words.size(), 64u * 48u);
    ASSERT_EQ(width, 64u);
    // Centre (30.5, 10.5) lies 2.5 below the top edge at y = 8: 1024 * 2.5 / 6.
    EXPECT_NEAR(words[10 * 64 + 30], 426.7, 1.0);
    EXPECT_EQ(words[2 * 64 + 2], 0);    // outside the shape
    EXPECT_EQ(words[24 * 64 + 32], 0);  // inside the hole, which is outside too
}

// Every compression gives the same picture and maps; only the files differ.
TEST_F(Cli, CompressionChangesOnlyTheFileSize) {
    std::vector<std::vector<uint8_t>> pictures, intensities;
    std::vector<std::vector<uint16_t>> positions;
    for (const char* level : {"fast", "default", "best"}) {
        // A directory and a picture per level, so that no run overwrites the files of another.
        const fs::path maps = path(std::string("maps-") + level);
        const fs::path png = path(std::string(level) + ".png");
        const Outcome o = run({"--demo", "ring", "--style", "arc", "--compression", level, "--maps",
                               maps.string(), "-o", png.string()});
        ASSERT_EQ(o.exitCode, 0) << level << ": " << o.err;
        pictures.push_back(pixelsOf(png));
        intensities.push_back(pixelsOf(maps / "intensity.png"));
        unsigned width = 0;
        positions.push_back(grey16Of(maps / "position.png", width));
        // Without this, files that could not be read would give empty vectors, and the comparisons
        // after the loop would find them equal.
        ASSERT_FALSE(pictures.back().empty() || positions.back().empty()) << level;
    }
    // Starts at 1, as entry 0, the "fast" one, is the reference for the other two.
    for (size_t i = 1; i < pictures.size(); ++i) {
        EXPECT_EQ(pictures[i], pictures[0]) << i;
        EXPECT_EQ(intensities[i], intensities[0]) << i;
        EXPECT_EQ(positions[i], positions[0]) << i;
    }
}

// The pictures in examples/ (and the README) come from the committed code:
// rendered again, every pixel is the same.
TEST_F(Cli, CommittedExamplesComeFromTheCommittedCode) {
    const fs::path examples = fs::path(BEVEL_SOURCE_DIR) / "examples";
    const fs::path script = fs::path(BEVEL_SOURCE_DIR) / "examples" / "render.sh";
    const std::string command =
        "bash '" + script.string() + "' '" BEVEL_RENDER_PATH "' '" + dir_.string() + "'";
    // The script receives the program and the scratch directory, and the new pictures are looked
    // for there, so the committed files are only read.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int compared = 0;
    for (const auto& e : fs::directory_iterator(examples)) {
        if (e.path().extension() != ".png") continue;
        const std::vector<uint8_t> committed = pixelsOf(e.path());
        ASSERT_FALSE(committed.empty()) << e.path();
        EXPECT_TRUE(committed == pixelsOf(dir_ / e.path().filename())) << e.path().filename();
        ++compared;
    }
    // The loop follows whatever PNG files the directory holds; this lower bound keeps the test
    // from passing when it finds none.
    EXPECT_GE(compared, 2);
}

// Today's defaults changed the light and the blend; the options of the
// earlier ones give the earlier picture, byte for byte the golden reference
// taken with them, and the designers' count of a light is the library's.
TEST_F(Cli, EarlierDefaultsAndEitherCountOfTheLightGiveTheSamePicture) {
    // These options undo the newer blend defaults. They also stay on in the renders that leave out
    // the light, so the light is the only thing that varies between the pictures below.
    const std::vector<std::string> plain = {
        "--demo", "star",          "--highlight-mode", "normal",           "--highlight-opacity",
        "100",    "--shadow-mode", "normal",           "--shadow-opacity", "100"};
    // Appends the light and the output path to the common options and returns the pixels. A failed
    // run is reported here and the callers go on, so at least one result has to be checked for
    // being empty.
    const auto render = [&](std::vector<std::string> light, const std::string& png) {
        std::vector<std::string> args = plain;
        args.insert(args.end(), light.begin(), light.end());
        args.insert(args.end(), {"-o", path(png).string()});
        const Outcome o = run(args);
        EXPECT_EQ(o.exitCode, 0) << o.err;
        return pixelsOf(path(png));
    };
    const fs::path golden = fs::path(BEVEL_SOURCE_DIR) / "tests/host/golden/star_plane.png";
    const std::vector<uint8_t> earlier = render({"--azimuth", "45", "--tilt", "30"}, "a.png");
    ASSERT_FALSE(earlier.empty());
    EXPECT_TRUE(earlier == pixelsOf(golden));
    // Both pairs follow the same rule: the angle is 180 less the azimuth, and the altitude is 90
    // less the tilt. So 135 and 60 equal azimuth 45 and tilt 30, and 120 and 30 equal azimuth 60
    // and tilt 60.
    EXPECT_TRUE(render({"--angle", "135", "--altitude", "60"}, "b.png") == earlier);
    EXPECT_TRUE(render({"--angle", "120", "--altitude", "30"}, "c.png") ==
                render({"--azimuth", "60", "--tilt", "60"}, "d.png"));
    // With no light given, the default must equal azimuth 60 and tilt 60. This reads d.png from
    // the statement above, so it has to come after it.
    EXPECT_TRUE(render({}, "e.png") == pixelsOf(path("d.png")));
}

// A path of `count` zigzag teeth along the top of a box, each tooth's foot a
// concave corner: for a wide band, a fan at every foot.
std::string zigzagPath(int count, double pitch, double depth) {
    std::string d = "M 0 " + std::to_string(depth);
    for (int i = 0; i < count; ++i) {
        d += " L " + std::to_string((i + 0.5) * pitch) + " 0 L " + std::to_string((i + 1) * pitch) +
             " " + std::to_string(depth);
    }
    return d + " L " + std::to_string(count * pitch) + " 40 L 0 40 Z";
}

// A gear of `teeth` teeth between two radii, as a shape file.
std::string gearContours(int teeth, double outer, double inner) {
    std::string points;
    for (int i = 0; i < 2 * teeth; ++i) {
        const double r = i % 2 ? inner : outer, a = i * 3.14159265358979 / teeth;
        points += (i ? "," : "") + std::string("[") + std::to_string(400 + r * std::cos(a)) + "," +
                  std::to_string(400 + r * std::sin(a)) + "]";
    }
    return R"({"contours":[[)" + points + "]]}";
}

std::string svgOf(const std::string& elements) {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400">)" + elements +
           "</svg>";
}

// `count` curves whose control points lie far outside any canvas.
std::string farCurves(int count, const std::string& control) {
    std::string d = "M 0 0";
    for (int i = 0; i < count; ++i) d += " Q " + control + " " + std::to_string(i % 7) + " 5";
    return d + " Z";
}

// Inputs that once wrote out of bounds, took unbounded memory or time, lost
// their values or refused valid shapes, each with the one answer it must
// give now: an exit status and message, or the picture of an equal shape.
// A PNG file that declares `width` x `height` pixels and holds almost none:
// enough for a reader that checks the header before it decodes.
std::string pngHeaderOnly(uint32_t width, uint32_t height) {
    // PNG's CRC-32, one bit at a time. 0u - (c & 1u) is all ones if the low bit is set and zero
    // otherwise, so the polynomial is applied only in the first case. The unsigned loop variable
    // matters: a negative char would be sign-extended and disturb the upper bits.
    const auto crc = [](const std::string& bytes) {
        uint32_t c = 0xFFFFFFFFu;
        for (const unsigned char b : bytes) {
            c ^= b;
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return c ^ 0xFFFFFFFFu;
    };
    // PNG stores its numbers with the highest byte first, so they are split by shifts and do not
    // depend on the byte order of the machine.
    const auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 8), static_cast<char>(v)};
    };
    // The length counts the data alone, while the checksum covers the kind and the data. Correct
    // checksums let a reader accept the header and get to the declared size.
    const auto chunk = [&](const std::string& kind, const std::string& data) {
        return be32(static_cast<uint32_t>(data.size())) + kind + data + be32(crc(kind + data));
    };
    // Width and height, then 8 bits per channel, colour type 6 for RGBA, and three zero bytes, 13
    // bytes in all. The explicit length 5 is needed because the string would otherwise end at the
    // first zero.
    const std::string header = be32(width) + be32(height) + std::string("\x08\x06\0\0\0", 5);
    return "\x89PNG\r\n\x1a\n" + chunk("IHDR", header) + chunk("IDAT", "x") + chunk("IEND", "");
}

TEST_F(Cli, HostileInputsGiveOneClearAnswer) {
    const std::string arrow = std::string(BEVEL_SOURCE_DIR) + "/examples/shapes/arrow.json";
    // A one and 300 zeros, which is 1e300: it fits a double but not a coordinate, and the message
    // must show it in short form.
    const std::string digits300 = "1" + std::string(300, '0');
    write("far-canvas.json", R"({"canvas":[4,4],"contours":[[[3e9,0],[3.1e9,0],[3e9,4]]]})");
    write("far-contour.json",
          R"({"contours":[[[-1e10,0],[-9999999999,0],[-1e10,10]],[[0,0],[10,0],[0,10]]]})");
    // A shape and its "-free" twin go together: this contour runs from 12,2 to 7,7 and back before
    // going on to 2,12, and the twin omits the detour. The out-and-back and retraced pairs do the
    // same for a repeated edge and for a curve drawn forth and back.
    write("spike.json", R"({"canvas":[24,24],"contours":[[[2,2],[12,2],[7,7],[12,2],[2,12]]]})");
    write("spike-free.json", R"({"canvas":[24,24],"contours":[[[2,2],[12,2],[2,12]]]})");
    write("out-and-back.json", R"({"canvas":[24,24],"contours":["M11 2 2 11 2 2 11 2 2 2"]})");
    write("out-and-back-free.json", R"({"canvas":[24,24],"contours":["M11 2 2 11 2 2 Z"]})");
    write("retraced.json", R"({"canvas":[160,120],"contours":)"
                           R"(["M 4 4 L 104 4 Q 154 54 104 104 Q 154 54 104 4 L 4 104 Z"]})");
    write("retraced-free.json", R"({"canvas":[160,120],"contours":["M 4 4 L 104 4 L 4 104 Z"]})");
    write("fine-curves.json", R"({"contours":[")" + farCurves(2000, "50 50") + R"("]})");
    // These control points are within the coordinate limit of 16777216, and those of the next file
    // are beyond it. The first must fail for its size and the second for its coordinate.
    write("far-curves.json", R"({"contours":[")" + farCurves(200, "1e7 1e7") + R"("]})");
    write("far-curves-outside.json", R"({"contours":[")" + farCurves(200, "1e8 1e8") + R"("]})");
    write("many-fans.json",
          R"({"canvas":[64,48],"contours":[")" + zigzagPath(2000, 0.05, 2) + R"("]})");
    // Ends 4 pixels before the right side of the largest canvas. With a band of 16000 the inner
    // line of its left edge would reach 16370 + 16000 = 32370, the coordinate the expected message
    // names.
    write("at-the-edge.json",
          R"({"canvas":[16384,16],"contours":[[[16370,2],[16380,2],[16380,12],[16370,12]]]})");
    write("gear.json", gearContours(8000, 200, 195));
    const std::string square = R"(<rect x="10" y="10" width="60" height="40"/>)";
    write("one-square.svg", svgOf(square));
    std::string squares, scattered;
    // 40000 copies of one rectangle cover the same area as a single one, so the picture must equal
    // that of one-square.svg.
    for (int i = 0; i < 40000; ++i) squares += square;
    write("piled-squares.svg", svgOf(squares));
    // A fixed seed, not a random source, so repeated runs of the test draw the same rectangles.
    // The unsigned arithmetic wraps round by definition, without overflow.
    for (uint32_t i = 0, r = 1; i < 20000; ++i) {
        // Advances the generator and takes 16 of its middle bits modulo the bound, giving 0 to
        // below - 1. A corner is at most 349 and a side at most 50, so the rectangles stay inside
        // the 400 x 400 picture.
        const auto next = [&r](int below) {
            return static_cast<int>(((r = r * 1103515245u + 12345u) >> 8 & 0xFFFFu) %
                                    static_cast<uint32_t>(below));
        };
        scattered += "<rect x='" + std::to_string(next(350)) + "' y='" + std::to_string(next(350)) +
                     "' width='" + std::to_string(1 + next(50)) + "' height='" +
                     std::to_string(1 + next(50)) + "'/>";
    }
    write("scattered-rects.svg", svgOf(scattered));
    write("digits.json", R"({"contours":[[[)" + digits300 + R"(,0],[1,0],[0,1]]]})");
    write("digits-path.json", R"({"contours":["M )" + digits300 + R"( 0 L 1 0 L 0 1 Z"]})");
    // The string has neither a closing quote nor the brackets after it, so the parser reads to the
    // end of 60 MiB before it can fail. The row that uses it limits the memory to 256 MiB.
    write("long-string.json", R"({"contours":[")" + std::string(size_t{60} << 20, 'M'));
    // Decoded to 8-bit RGBA, 16384 x 16384 pixels would take 1 GiB, four times the memory its row
    // allows, so the refusal has to come from the header.
    write("huge-background.png", pngHeaderOnly(16384, 16384));
    // A regular file where a directory is wanted. The .json ending keeps it out of strayFiles().
    write("maps-blocker.json", "a file where --maps wants a directory");
    // FIFOs that nobody opens at the other end.
    const std::vector<std::string> fifos = {"in-fifo", "background-fifo.png", "font-fifo",
                                            "out-fifo"};
    for (const std::string& name : fifos) ASSERT_EQ(mkfifo(path(name).c_str(), 0600), 0);
    const std::string heart = std::string(BEVEL_SOURCE_DIR) + "/examples/heart.png";

    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;           // part of the one line on standard error
        // The fields from here on have defaults, so a row can stop early; one that needs only the
        // memory bound must still fill in the two strings before it.
        std::string sameAsShape = "";  // or: the picture equals this shape file's
        std::string output = "";       // the -o file, if not out.png
        size_t addressSpace = 0;       // a bound on its memory, if any
    };
    constexpr size_t kMiB = size_t{1} << 20;
    // Calls path() and returns a string. The name may also be that of a FIFO or a picture, and
    // with an empty name the length check below uses it to measure the directory's path.
    const auto shape = [&](const std::string& name) { return path(name).string(); };
    // A row with a non-zero status is judged by its message, a row with 0 by its picture. Some
    // values are chosen to look valid when cut to 32 bits: 4294967306 is 2^32 + 10 and would pass
    // as a width of 10, and 4294967301 would pass as 5 columns.
    const std::vector<Case> cases = {
        // Coordinates are checked where the shape arrives, before coverage.
        {{"--shape", shape("far-canvas.json")},
         1,
         "x: coordinate 3000000000 lies beyond +-16777216"},
        {{"--shape", shape("far-contour.json"), "--canvas", "10x10"},
         1,
         "coordinate -1e+10 lies beyond +-16777216"},
        // The band is bounded by the largest canvas, by this canvas, and by
        // how far its corners may reach.
        {{"--demo", "star", "--band", "2e15"},
         2,
         "--band must be above 0 and at most 16384, not 2e+15"},
        {{"--shape", arrow, "--band", "1e13"}, 2, "--band must be above 0 and at most 16384"},
        {{"--shape", arrow, "--band", "5000"},
         2,
         "--band too large for the shape: band width 5000 is wider than the 326 x 236 canvas"},
        {{"--shape", shape("many-fans.json"), "--band", "60", "--join", "round", "--tolerance",
          "0.01"},
         2,
         "--band too large for the shape: the band's corners need"},
        {{"--shape", shape("at-the-edge.json"), "--band", "16000"},
         2,
         "--band too large for the shape: the band's inner line leaves the fixed-point range: "
         "coordinate 32370 lies beyond"},
        // A wide band over fine teeth piles thousands of facets over every
        // place: drawn without uniting them.
        {{"--shape", shape("gear.json"), "--placement", "outer", "--band", "150"}, 0, ""},
        {{"--shape", shape("gear.json"), "--placement", "emboss", "--band", "150"}, 0, ""},
        // Elements piled over each other are united two at a time.
        {{"--shape", shape("piled-squares.svg")}, 0, "", "one-square.svg"},
        {{"--shape", shape("scattered-rects.svg")}, 0, ""},
        // Cleaning removes a spike and the zero-length segment it leaves.
        {{"--shape", shape("spike.json")}, 0, "", "spike-free.json"},
        {{"--shape", shape("out-and-back.json")}, 0, "", "out-and-back-free.json"},
        {{"--shape", shape("retraced.json")}, 0, "", "retraced-free.json"},
        // The points after flattening are bounded, and stopped as they come.
        {{"--shape", shape("fine-curves.json"), "--tolerance", "1e-9"},
         1,
         "more than 1048576 points after flattening"},
        {{"--shape", shape("far-curves.json")}, 1, "shape too large"},
        {{"--shape", shape("far-curves-outside.json")}, 1, "coordinate 100000000 lies beyond"},
        // Numbers that used to wrap, vanish or overflow.
        {{"--demo", "star", "--canvas", "4294967306x10"}, 2, "--canvas must be WIDTHxHEIGHT"},
        {{"--text", "A", "--size", "1e300"}, 2, "--size must be 1 to 16384, not 1e+300"},
        {{"--text", "A", "--size", "1e19"}, 2, "--size must be 1 to 16384, not 1e+19"},
        {{"--text", "A", "--size", "1e-300"}, 2, "--size must be 1 to 16384, not 1e-300"},
        {{"--demo", "star", "--azimuth", "1e39"}, 2, "--azimuth 1e+39 is beyond the float range"},
        {{"--demo", "star", "--tilt", "-1e39"}, 2, "--tilt -1e+39 is beyond the float range"},
        {{"--demo", "star", "--band", "1e400"}, 2, "--band must be a finite number, not '1e400'"},
        {{"--demo", "star", "--gallery", "--columns", "4294967301"},
         2,
         "--columns must be 1 to 15, not 4294967301"},
        // Long numbers make short messages.
        {{"--shape", shape("digits.json")}, 1, "point 1 x: coordinate 1e+300 lies beyond"},
        {{"--shape", shape("digits-path.json")}, 1, "coordinate 1e+300 lies beyond"},
        // A 60 MB token is quoted short, and never copied whole on its way
        // into the message.
        {{"--shape", shape("long-string.json")},
         1,
         "invalid string: missing closing quote; last read: \"\\\"MMMM",
         "",
         "",
         256 * kMiB},
        // Bytes that are not text are escaped: a PNG given as a shape.
        {{"--shape", heart}, 1, "invalid literal; last read: \"\\x89\""},
        // Text is well-formed UTF-8: no overlong form, surrogate, or value
        // beyond U+10FFFF.
        {{"--text", "\xc0\xaf"}, 1, "the text is not valid UTF-8 at byte 1: \"\\xc0\\xaf\""},
        {{"--text", "A\xed\xa0\x80"}, 1, "the text is not valid UTF-8 at byte 2"},
        {{"--text", "\xf4\x90\x80\x80"}, 1, "the text is not valid UTF-8 at byte 1"},
        // A background is refused from its header when it has far more
        // pixels than the picture can use.
        {{"--demo", "star", "--background", shape("huge-background.png")},
         1,
         "its 16384 x 16384 pixels are more than the picture can use",
         "",
         "",
         256 * kMiB},
        // A FIFO with nobody at its other end fails after a bounded wait.
        {{"--shape", shape("in-fifo")}, 1, "no process writes to the FIFO (waited 3 s)"},
        {{"--demo", "star", "--background", shape("background-fifo.png")},
         1,
         "no process writes to the FIFO (waited 3 s)"},
        {{"--text", "A", "--font", shape("font-fifo")}, 1, "font-fifo': not a regular file"},
        {{"--demo", "star"}, 1, "no process reads the FIFO (waited 3 s)", "", shape("out-fifo")},
        // --maps that cannot be written leaves no picture either.
        {{"--demo", "star", "--maps", shape("maps-blocker.json")},
         1,
         "cannot create directory '" + shape("maps-blocker.json") + "': Not a directory"},
    };
    // strayFiles() passes over only names with .json or .svg, so the FIFOs and the background this
    // test made itself are taken out here. What remains was left by the program.
    const auto strays = [&] {
        std::vector<std::string> left;
        for (const std::string& name : strayFiles()) {
            if (name != "huge-background.png" &&
                std::find(fifos.begin(), fifos.end(), name) == fifos.end()) {
                left.push_back(name);
            }
        }
        return left;
    };
    const std::string png = path("out.png").string();
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", c.output.empty() ? png : c.output});
        std::string cmd;
        for (const auto& a : args) cmd += " " + a.substr(0, 200);
        const auto start = std::chrono::steady_clock::now();
        // Calls runIn directly because run() does not pass on a memory bound.
        const Outcome o = hosttest::runIn(dir_, BEVEL_RENDER_PATH, args, c.addressSpace);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(o.exitCode, c.exitCode) << cmd << "\n" << o.err;
        // The bound holds for the whole life of the process, including the rows that wait 3
        // seconds for a FIFO.
        EXPECT_LT(took, hosttest::kAnswerTime) << cmd;
        if (c.exitCode != 0) {
            EXPECT_NE(o.err.find(c.message), std::string::npos) << cmd << "\n" << o.err;
            EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << cmd << "\n" << o.err;
            // Keeps messages short even when the input holds a number of 301 digits or a string of
            // 60 MiB. They may quote paths, so the allowance grows with the length of the scratch
            // directory's own path.
            EXPECT_LT(o.err.size(), 240u + 2 * shape("").size()) << cmd << "\n" << o.err;
            EXPECT_TRUE(strays().empty()) << cmd;
            continue;
        }
        // Reads out.png whatever the row's output field says, so a row that succeeds must leave
        // that field empty. The one row that sets it expects a failure.
        const std::vector<uint8_t> drawn = pixelsOf(png);
        EXPECT_FALSE(drawn.empty()) << cmd;
        // Such a row leaves out.png behind, and strays() would report it in the next failing row.
        // In the table a row with sameAsShape always follows first and removes it, so a new row
        // has to keep to that order.
        if (c.sameAsShape.empty()) continue;  // a picture is the answer
        const std::string want = path("want.png").string();
        // The twin is drawn with the default options, so a row with sameAsShape must not pass
        // options that change the picture.
        ASSERT_EQ(run({"--shape", shape(c.sameAsShape), "-o", want}).exitCode, 0) << c.sameAsShape;
        EXPECT_TRUE(drawn == pixelsOf(want)) << cmd << " differs from " << c.sameAsShape;
        // Both pictures go, so that the failing rows that follow find a clean directory and a
        // later success cannot be judged by an old file.
        fs::remove(png);
        fs::remove(want);
    }
}

}  // namespace
