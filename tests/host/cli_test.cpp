// bevel-render's command line: exit codes, one-line messages, and no output
// file left behind by a failure.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class Cli : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/bevel-render-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        write("bad.json", "{ \"contours\": [ [[0, 0], [10, 0] ");
        write("huge.json", "{ \"contours\": [ [[0, 0], [1000000, 0], [0, 50]] ] }");
        write("infinite.json", "{ \"contours\": [ \"M 0 0 L 1e400 0 L 5 5 Z\" ] }");
        write("no-contours.json", "{ \"fill_rule\": \"nonzero\" }");
        write("square.json",
              "{ \"canvas\": [64, 48], \"contours\": [ [[8, 8], [56, 8], [56, 40], [8, 40]],"
              " \"M 20 16 L 20 32 L 44 32 L 44 16 Z\" ] }");
    }
    void TearDown() override { fs::remove_all(dir_); }

    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name) << text;
    }

    fs::path path(const std::string& name) const { return dir_ / name; }

    // Runs bevel-render with these arguments, stdout and stderr to files.
    Outcome run(const std::vector<std::string>& args) {
        const fs::path out = dir_ / "stdout.txt";
        const fs::path err = dir_ / "stderr.txt";
        const pid_t pid = fork();
        if (pid == 0) {
            if (!std::freopen(out.c_str(), "w", stdout) ||
                !std::freopen(err.c_str(), "w", stderr)) {
                _exit(127);
            }
            std::vector<char*> argv{const_cast<char*>(BEVEL_RENDER_PATH)};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(BEVEL_RENDER_PATH, argv.data());
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        Outcome o;
        o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        o.out = readFile(out);
        o.err = readFile(err);
        fs::remove(out);
        fs::remove(err);
        return o;
    }

    // Every file in the directory but the fixtures: nothing may be left by a
    // failed run, not even a temporary file.
    std::vector<std::string> strayFiles() const {
        std::vector<std::string> stray;
        for (const auto& e : fs::directory_iterator(dir_)) {
            const std::string name = e.path().filename().string();
            if (name.find(".json") == std::string::npos) stray.push_back(name);
        }
        return stray;
    }

    fs::path dir_;
};

struct BadCall {
    std::vector<std::string> args;
    int exitCode;
    std::string message;  // part of the one line on standard error
};

TEST_F(Cli, BadInvocationsFailWithOneClearLine) {
    const std::string png = path("out.png").string();
    const std::vector<BadCall> calls = {
        {{}, 2, "give one of --text, --shape or --demo"},
        {{"--demo", "star", "--style", "nope", "-o", png}, 2, "unknown style 'nope'"},
        {{"--demo", "star", "--style", "15", "-o", png}, 2, "unknown style '15'"},
        {{"--demo", "hexagon", "-o", png}, 2, "--demo must be star, ring or rounded-rect"},
        {{"--demo", "star", "--azimuth", "nan", "-o", png}, 2, "--azimuth must be a finite number"},
        {{"--demo", "star", "--tilt", "inf", "-o", png}, 2, "--tilt must be a finite number"},
        {{"--demo", "star", "--band", "0", "-o", png}, 2, "--band must be above 0"},
        {{"--demo", "star", "--canvas", "10x", "-o", png}, 2, "--canvas must be WIDTHxHEIGHT"},
        {{"--demo", "star", "--canvas", "20000x10", "-o", png}, 2, "--canvas must be WIDTHxHEIGHT"},
        {{"--demo", "star", "--face", "red", "-o", png}, 2, "is not of the form #rrggbb"},
        {{"--demo", "star", "--azimuth", "east", "-o", png}, 2, "azimuth"},
        {{"--bogus"}, 2, "bogus"},
        {{"--text", "A", "--demo", "star", "-o", png}, 2, "excludes"},
        {{"--text", "Hi", "--font", "/no/such/font.ttf", "-o", png},
         1,
         "cannot load font '/no/such/font.ttf'"},
        {{"--shape", path("missing.json").string(), "-o", png}, 1, "cannot read shape file"},
        {{"--shape", path("bad.json").string(), "-o", png}, 1, "parse error"},
        {{"--shape", path("no-contours.json").string(), "-o", png}, 1, "no \"contours\""},
        {{"--shape", path("huge.json").string(), "-o", png}, 1, "shape too large"},
        {{"--shape", path("infinite.json").string(), "-o", png}, 1, "non-finite number"},
        {{"--demo", "star", "-o", path("no-such-dir/out.png").string()}, 1, "cannot write"},
        {{"--text", "   ", "-o", png}, 1, "no outline"},
    };
    for (const BadCall& call : calls) {
        std::string cmd;
        for (const auto& a : call.args) cmd += " " + a;
        const Outcome o = run(call.args);
        EXPECT_EQ(o.exitCode, call.exitCode) << cmd << "\n" << o.err;
        EXPECT_NE(o.err.find(call.message), std::string::npos) << cmd << "\n" << o.err;
        EXPECT_EQ(o.err.rfind("bevel-render: ", 0), 0u) << cmd << "\n" << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << cmd << "\n" << o.err;
        EXPECT_TRUE(strayFiles().empty()) << cmd << ": left " << strayFiles().front();
    }
}

TEST_F(Cli, RendersAndReplacesTheOutputWhole) {
    const fs::path png = path("square.png");
    std::ofstream(png) << "old contents";
    const Outcome o = run({"--shape", path("square.json").string(), "--style", "shallow-arc",
                           "--band", "6", "--maps", path("maps").string(), "-o", png.string()});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.err, "");  // no progress when standard error is not a terminal
    const std::string bytes = readFile(png);
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    EXPECT_TRUE(fs::exists(path("maps/position.png")));
    EXPECT_TRUE(fs::exists(path("maps/intensity.png")));
    for (const auto& e : fs::directory_iterator(dir_)) {
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos);
    }
}

TEST_F(Cli, HelpAndVersion) {
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--azimuth"), std::string::npos);
    EXPECT_NE(help.out.find("shallow-arc"), std::string::npos);
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("bevel-render ", 0), 0u) << version.out;
}

// 8-bit RGBA pixels of a PNG file, or nothing if it cannot be read.
std::vector<uint8_t> pixelsOf(const fs::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    pixels.push_back(static_cast<uint8_t>(image.width));  // a size change shows too
    return pixels;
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

// The pictures in examples/ (and the README) come from the committed code:
// rendered again, every pixel is the same.
TEST_F(Cli, CommittedExamplesComeFromTheCommittedCode) {
    const fs::path examples = fs::path(BEVEL_SOURCE_DIR) / "examples";
    const fs::path script = fs::path(BEVEL_SOURCE_DIR) / "tools" / "render-examples.sh";
    const std::string command =
        "bash '" + script.string() + "' '" BEVEL_RENDER_PATH "' '" + dir_.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int compared = 0;
    for (const auto& e : fs::directory_iterator(examples)) {
        if (e.path().extension() != ".png") continue;
        const std::vector<uint8_t> committed = pixelsOf(e.path());
        ASSERT_FALSE(committed.empty()) << e.path();
        EXPECT_TRUE(committed == pixelsOf(dir_ / e.path().filename())) << e.path().filename();
        ++compared;
    }
    EXPECT_GE(compared, 2);
}

}  // namespace
