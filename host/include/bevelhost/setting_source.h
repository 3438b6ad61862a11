// Which front end a setting comes from.
#pragma once

namespace bevelhost {

// The front ends that take a setting.  Batch lines, Python and the page all
// send JSON to the same reader, which asks for their bit.
enum SettingSource : unsigned {
    kCommandLine = 1u << 0,
    kBatch = 1u << 1,
    kPython = 1u << 2,
    kPage = 1u << 3,
};

}  // namespace bevelhost
