// How many processors this process may use: the CPU set it may run on
// (taskset, a container's cpuset) and its cgroup's quota (cpu.max), not
// the machine's count that std::thread::hardware_concurrency reports.
#pragma once

#include <optional>
#include <string_view>

namespace bevelhost {

// A cgroup v2 cpu.max text ("QUOTA PERIOD" or "max PERIOD") as processors'
// worth of time, or nullopt for no quota or text that does not read.
std::optional<double> quotaProcessors(std::string_view cpuMax);

// The processors a CPU set of `cpuSetCount` allows within the quotas (each
// of `quotas` an enclosing cgroup's cpu.max text): a fraction of a
// processor counts as one; at least 1.
int processorsWithin(int cpuSetCount, std::initializer_list<std::string_view> quotas);

// The same for this process, read from sched_getaffinity and the cpu.max
// of its cgroup and the cgroups above it; what cannot be read is not a
// limit.
int processorsOfThisProcess();

// A thread count from text such as BEVEL_THREADS holds: a whole number of
// at least 1, or nullopt.
std::optional<int> threadCountFrom(const char* text);

}  // namespace bevelhost
