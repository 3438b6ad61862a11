// A PNG's image data, filtered and compressed a chunk of rows at a time on
// several threads, as parallel gzip tools do: every chunk is deflated on
// its own by zlib and ends on a byte boundary (a sync flush), so the chunks
// join into one zlib stream whose checksum is combined from theirs.  The
// chunks are a fixed number of rows, so every thread count gives the same
// bytes.  Each chunk becomes one IDAT chunk, written in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct z_stream_s;

namespace bevelrender {

class IdatChunks {
  public:
    // Rows of rowBytes bytes in PNG's own order; `bytesPerPixel` for the
    // filters; `level` and `strategy` as zlib takes them.  writeIdat gets
    // the data of each IDAT chunk in turn.
    using IdatWriter = std::function<void(const uint8_t* data, size_t size)>;
    IdatChunks(size_t rowBytes, int level, int strategy, IdatWriter writeIdat);

    void addRow(const uint8_t* row);
    // After the last row: the rest, the stream's end and its checksum.
    void finish();

  private:
    // A chunk's buffers and its zlib stream, kept from chunk to chunk so
    // that each batch of rows finds its memory mapped already.
    struct Chunk {
        std::vector<uint8_t> rows;  // raw rows, one after another
        std::vector<uint8_t> filtered;
        std::vector<uint8_t> deflated;
        size_t deflatedSize = 0;
        uint32_t adler = 0;
        size_t rawSize = 0;  // filtered bytes, a filter byte a row
        std::unique_ptr<z_stream_s, void (*)(z_stream_s*)> zlib{nullptr, nullptr};
    };

    void compressPending();
    void compress(Chunk& chunk, const uint8_t* rowBefore) const;
    Chunk& nextChunk();

    size_t rowBytes_;
    int level_, strategy_;
    IdatWriter writeIdat_;
    size_t rowsPerChunk_;
    std::vector<Chunk> chunks_;     // the first `pending_` hold rows
    size_t pending_ = 0;            // full chunks, and the one filling last
    std::vector<uint8_t> lastRow_;  // of the chunks written so far
    uint32_t adler_ = 1;
    bool started_ = false;
};

}  // namespace bevelrender
