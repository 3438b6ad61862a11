#include "batch_outputs.h"

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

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

// The settings a line names files with, read without building its
// document: the line is parsed again, whole, when it renders.
class FileSettings : public nlohmann::json_sax<nlohmann::json> {
  public:
    std::map<std::string, std::string> strings;  // the top level's strings

    bool string(string_t& value) override {
        if (depth_ == 1 && !key_.empty()) strings[key_] = value;
        return true;
    }
    bool key(string_t& name) override {
        if (depth_ == 1) key_ = name;
        return true;
    }
    bool start_object(std::size_t) override { return open(); }
    bool start_array(std::size_t) override { return open(); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    bool open() {
        ++depth_;
        if (depth_ > 1) key_.clear();
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }

    int depth_ = 0;
    std::string key_;
};

std::map<std::string, std::string> fileSettingsOf(const BatchLines& lines, const BatchLine& line) {
    FileSettings found;
    if (!line.tooLong) {
        try {
            const std::string text = lines.text(line);
            if (!nlohmann::json::sax_parse(text, &found)) found.strings.clear();
        } catch (const std::exception&) {
            found.strings.clear();  // its render says what is wrong with it
        }
    }
    return found.strings;
}

std::string stringAt(const std::map<std::string, std::string>& strings, const char* key) {
    const auto it = strings.find(key);
    return it != strings.end() ? it->second : std::string();
}

}  // namespace

std::vector<LineOutput> checkBatchOutputs(const BatchLines& lines, int workers) {
    const std::vector<BatchLine>& all = lines.lines();
    std::vector<LineOutput> outputs(all.size());
    std::map<FileKey, Named> inputs;
    for (size_t i = 0; i < all.size(); ++i) {
        const std::map<std::string, std::string> strings = fileSettingsOf(lines, all[i]);
        outputs[i].output = stringAt(strings, "output");
        for (const char* key : kInputKeys) {
            if (const auto file = regularFile(stringAt(strings, key))) {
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
