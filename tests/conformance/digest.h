// The running digest of everything the library returns and writes: 64-bit
// FNV-1a over bytes, multi-byte values fed little-endian so that the digest
// is the same on every platform.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bevel_conformance {

class Digest {
  public:
    void addByte(uint8_t b) {
        value_ ^= b;
        value_ *= 0x100000001B3u;
    }

    void addBytes(const uint8_t* bytes, size_t count) {
        for (size_t i = 0; i < count; ++i) addByte(bytes[i]);
    }

    void addInt32(int32_t v) {
        const uint32_t u = static_cast<uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8) addByte(static_cast<uint8_t>(u >> shift));
    }

    uint64_t value() const { return value_; }

  private:
    uint64_t value_ = 0xCBF29CE484222325u;  // FNV offset basis
};

}  // namespace bevel_conformance
