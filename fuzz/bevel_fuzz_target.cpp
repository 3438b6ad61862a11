// The fuzz target: each input is a sequence of calls to all six exported
// functions, decoded and checked by FuzzSession.
#include <cstddef>
#include <cstdint>

#include "fuzz_data_reader.h"
#include "fuzz_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bevel_fuzz::FuzzDataReader in(data, size);
    bevel_fuzz::FuzzSession session;
    session.run(in);
    return 0;
}
