// Replays fuzz inputs without libFuzzer: every file named on the command line,
// and every file in every directory named there, in name order.  A failed
// check aborts, so the test fails; the last input named on stderr is the one.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<std::filesystem::path> inputsNamedBy(const std::filesystem::path& argument) {
    std::vector<std::filesystem::path> inputs;
    if (std::filesystem::is_directory(argument)) {
        for (const auto& entry : std::filesystem::directory_iterator(argument)) {
            if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') {
                inputs.push_back(entry.path());
            }
        }
        std::sort(inputs.begin(), inputs.end());
    } else {
        inputs.push_back(argument);
    }
    return inputs;
}

bool replay(const std::filesystem::path& input) {
    std::ifstream file(input, std::ios::binary);
    if (!file) return false;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
    std::fprintf(stderr, "replaying %s\n", input.string().c_str());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int replayed = 0;
    int unreadable = 0;
    for (int i = 1; i < argc; ++i) {
        for (const auto& input : inputsNamedBy(argv[i])) {
            if (replay(input)) {
                ++replayed;
            } else {
                std::fprintf(stderr, "cannot read %s\n", input.string().c_str());
                ++unreadable;
            }
        }
    }
    std::printf("%d passed, %d failed\n", replayed, unreadable);
    return unreadable == 0 && replayed > 0 ? 0 : 1;
}
