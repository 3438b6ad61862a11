/*
 * Works out how many processors this process may keep busy. The CPU set gives a starting count,
 * and the cpu.max text of the process's own cgroup and of each cgroup above it can only lower it.
 * The smallest limit wins and is rounded up to a whole processor. Text that does not parse drops
 * out as nullopt along the way, so it leaves the result alone.
 */
#include "common/processor_count.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace bevelhost {

namespace {

// The whole text must be one number: "12x", an empty text and a value too large for long long all
// give nullopt. A minus sign is accepted, so callers check the range.
std::optional<long long> wholeNumber(std::string_view text) {
    long long v = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, v);
    if (error != std::errc() || at != end) return std::nullopt;
    return v;
}

int processorsInCpuSet() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return count;
    }
#endif
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

std::string firstLineOf(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The cgroup v2 path of this process ("0::/a/b"), empty where there is none.
std::string ownCgroup() {
    std::ifstream in("/proc/self/cgroup");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("0::", 0) == 0) return line.substr(3);
    }
    return {};
}

// The cpu.max texts of the process's cgroup and of those above it.
std::vector<std::string> cgroupQuotas() {
    std::vector<std::string> quotas;
    std::string path = ownCgroup();
    if (path.empty() || path.find("..") != std::string::npos) return quotas;
    // Walks up to the root: "/a/b" reads the quotas of "/a/b", "/a" and "/". A quota on a parent
    // binds its children too, so stopping at the first one found could miss a tighter limit.
    for (;;) {
        const std::string text = firstLineOf("/sys/fs/cgroup" + path + "/cpu.max");
        if (!text.empty()) quotas.push_back(text);
        const size_t slash = path.find_last_of('/');
        if (slash == std::string::npos || path == "/") break;
        path = slash == 0 ? "/" : path.substr(0, slash);
    }
    return quotas;
}

// With 8 processors in the set and a quota of "250000 100000", the limit is 2.5 and the result 3.
int processorsWithin(int cpuSetCount, const std::vector<std::string_view>& quotas) {
    double limit = std::max(cpuSetCount, 1);
    for (std::string_view q : quotas) {
        if (const std::optional<double> p = quotaProcessors(q)) limit = std::min(limit, *p);
    }
    return std::max(1, static_cast<int>(std::ceil(limit)));
}

}  // namespace

std::optional<double> quotaProcessors(std::string_view cpuMax) {
    const size_t space = cpuMax.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const std::optional<long long> quota = wholeNumber(cpuMax.substr(0, space));
    std::string_view rest = cpuMax.substr(space + 1);
    while (!rest.empty() && (rest.back() == '\n' || rest.back() == ' ')) rest.remove_suffix(1);
    const std::optional<long long> period = wholeNumber(rest);
    // "max" is not a number, so an unlimited quota ends here as nullopt. The test on the period
    // also rules out a division by zero.
    if (!quota || !period || *quota <= 0 || *period <= 0) return std::nullopt;
    return static_cast<double>(*quota) / static_cast<double>(*period);
}

int processorsWithin(int cpuSetCount, std::initializer_list<std::string_view> quotas) {
    return processorsWithin(cpuSetCount, std::vector<std::string_view>(quotas));
}

int processorsOfThisProcess() {
    // The strings must stay alive in this local, since the views passed on point into them.
    const std::vector<std::string> quotas = cgroupQuotas();
    return processorsWithin(processorsInCpuSet(),
                            std::vector<std::string_view>(quotas.begin(), quotas.end()));
}

std::optional<int> threadCountFrom(const char* text) {
    if (!text) return std::nullopt;
    const std::optional<long long> v = wholeNumber(text);
    if (!v || *v < 1) return std::nullopt;
    // Capped before the cast, so that a huge number cannot overflow an int.
    return static_cast<int>(std::min<long long>(*v, 1 << 20));
}

}  // namespace bevelhost
