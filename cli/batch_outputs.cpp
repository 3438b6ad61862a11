#include "batch_outputs.h"

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "bevelhost/settings.h"

namespace bevelrender {

namespace {

// The settings that name a file a line reads.
constexpr const char* kInputKeys[] = {"shape", "background", "font"};

// A file as the system knows it, or a name for one that does not exist yet.
using FileKey = std::pair<dev_t, ino_t>;

struct Named {
    size_t line;      // its number
    std::string key;  // the setting that names it
};

struct OutputKey {
    std::optional<FileKey> file;  // an existing file
    std::string name;             // otherwise: the absolute name, or "-"
    bool special = false;         // standard output, a FIFO or a device
    bool discards = false;        // /dev/null, which any number of lines may share

    bool operator<(const OutputKey& o) const {
        return std::tie(file, name) < std::tie(o.file, o.name);
    }
};

std::optional<FileKey> regularFile(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileKey{st.st_dev, st.st_ino};
}

OutputKey outputKey(const std::string& path) {
    OutputKey k;
    if (path == "-") {
        k.name = "-";
        k.special = true;
        return k;
    }
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        k.file = FileKey{st.st_dev, st.st_ino};
        k.special = !S_ISREG(st.st_mode);
        struct stat null;
        k.discards =
            S_ISCHR(st.st_mode) && stat("/dev/null", &null) == 0 && st.st_rdev == null.st_rdev;
        return k;
    }
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::weakly_canonical(path, ec);
    k.name = ec ? path : full.string();
    return k;
}

std::optional<nlohmann::json> settingsOf(const BatchLines& lines, const BatchLine& line) {
    if (line.tooLong) return std::nullopt;
    try {
        nlohmann::json j = bevelhost::parseSettingsText(lines.text(line));
        if (j.is_object()) return j;
    } catch (const std::exception&) {
        // its render says what is wrong with it
    }
    return std::nullopt;
}

std::string stringAt(const nlohmann::json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::vector<LineOutput> checkBatchOutputs(const BatchLines& lines, int workers) {
    const std::vector<BatchLine>& all = lines.lines();
    std::vector<LineOutput> outputs(all.size());
    std::map<FileKey, Named> inputs;
    for (size_t i = 0; i < all.size(); ++i) {
        const std::optional<nlohmann::json> j = settingsOf(lines, all[i]);
        if (!j) continue;
        outputs[i].output = stringAt(*j, "output");
        for (const char* key : kInputKeys) {
            if (const auto file = regularFile(stringAt(*j, key))) {
                inputs.emplace(*file, Named{all[i].number, key});
            }
        }
    }
    std::map<OutputKey, size_t> written;  // the line that writes each output first
    for (size_t i = 0; i < all.size(); ++i) {
        const std::string& output = outputs[i].output;
        if (output.empty()) continue;
        const OutputKey k = outputKey(output);
        if (k.file) {
            if (const auto in = inputs.find(*k.file); in != inputs.end()) {
                outputs[i].refusal = "setting \"output\" is the \"" + in->second.key +
                                     "\" of line " + std::to_string(in->second.line);
                continue;
            }
        }
        if (k.discards) continue;
        const auto [first, isNew] = written.emplace(k, all[i].number);
        if (isNew || (k.special && workers == 1)) continue;
        outputs[i].refusal =
            "setting \"output\" is written by line " + std::to_string(first->second) +
            (k.special ? " already, and the workers of --jobs would mix them" : " already");
    }
    return outputs;
}

}  // namespace bevelrender
