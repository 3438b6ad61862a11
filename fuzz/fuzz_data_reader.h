// Turns the fuzzer's bytes into values.  Reading past the end gives zeros, so
// every input decodes to something and short inputs mean "ordinary" choices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace bevel_fuzz {

class FuzzDataReader {
  public:
    FuzzDataReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool exhausted() const { return offset_ >= size_; }

    uint8_t byte() { return offset_ < size_ ? data_[offset_++] : 0; }

    template <class T>
    T raw() {
        uint8_t bytes[sizeof(T)] = {};
        for (uint8_t& b : bytes) b = byte();
        T value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }

    // A value in [0, n), n >= 1: one byte for small ranges, four otherwise.
    uint32_t below(uint32_t n) { return (n <= 256 ? byte() : raw<uint32_t>()) % n; }

    // True about once in n reads; false once the data runs out.
    bool oneIn(uint32_t n) { return byte() % n == n - 1; }

    template <class T, size_t N>
    T pick(const T (&values)[N]) {
        return values[below(N)];
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t offset_ = 0;
};

}  // namespace bevel_fuzz
