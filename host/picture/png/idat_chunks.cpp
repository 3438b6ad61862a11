#include "picture/png/idat_chunks.h"

#include <zlib.h>

#include <algorithm>
#include <new>

#include "bevelhost/error.h"
#include "bevelhost/parallel.h"

namespace bevelrender {

namespace {

// Raw bytes a chunk holds at least (whole rows): large enough that the
// restart of every chunk costs nothing measurable in size.
constexpr size_t kChunkBytes = size_t{1} << 18;
// Chunks gathered before they are compressed side by side.
constexpr size_t kChunksAtOnce = 8;

constexpr uint8_t kUpFilter = 2;

// zlib's header for a 32 KB window and the fastest levels.
constexpr uint8_t kZlibHeader[2] = {0x78, 0x01};
// A final empty block with fixed codes: the end of the joined stream.
constexpr uint8_t kFinalBlock[2] = {0x03, 0x00};

}  // namespace

IdatChunks::IdatChunks(size_t rowBytes, int level, int strategy, IdatWriter writeIdat)
    : rowBytes_(rowBytes),
      level_(level),
      strategy_(strategy),
      writeIdat_(std::move(writeIdat)),
      rowsPerChunk_(std::max<size_t>(1, kChunkBytes / std::max<size_t>(rowBytes, 1))),
      lastRow_(rowBytes, 0) {}

IdatChunks::Chunk& IdatChunks::nextChunk() {
    if (pending_ == chunks_.size()) {
        chunks_.emplace_back();
        chunks_.back().rows.reserve(rowsPerChunk_ * rowBytes_);
    }
    Chunk& c = chunks_[pending_++];
    c.rows.clear();
    return c;
}

void IdatChunks::addRow(const uint8_t* row) {
    if (pending_ == 0 || chunks_[pending_ - 1].rows.size() == rowsPerChunk_ * rowBytes_) {
        if (pending_ == kChunksAtOnce) compressPending();
        nextChunk();
    }
    std::vector<uint8_t>& rows = chunks_[pending_ - 1].rows;
    rows.insert(rows.end(), row, row + rowBytes_);
}

// Every row with the Up filter: the difference from the row above (zeros
// above the first), which turns a bevel's flat face and straight band into
// runs of zeros.
void IdatChunks::compress(Chunk& chunk, const uint8_t* rowBefore) const {
    const size_t rows = chunk.rows.size() / rowBytes_;
    std::vector<uint8_t>& filtered = chunk.filtered;
    filtered.resize(rows * (rowBytes_ + 1));
    for (size_t r = 0; r < rows; ++r) {
        const uint8_t* row = &chunk.rows[r * rowBytes_];
        const uint8_t* above = r == 0 ? rowBefore : row - rowBytes_;
        uint8_t* out = &filtered[r * (rowBytes_ + 1)];
        out[0] = kUpFilter;
        for (size_t i = 0; i < rowBytes_; ++i) out[i + 1] = static_cast<uint8_t>(row[i] - above[i]);
    }
    chunk.rawSize = filtered.size();
    chunk.adler = static_cast<uint32_t>(
        adler32_z(adler32_z(0, nullptr, 0), filtered.data(), filtered.size()));

    // A stream reset is a new stream with the same settings: the same bytes.
    if (!chunk.zlib) {
        auto* fresh = new z_stream{};
        if (deflateInit2(fresh, level_, Z_DEFLATED, -15, 8, strategy_) != Z_OK) {
            delete fresh;
            throw std::bad_alloc();
        }
        chunk.zlib = {fresh, [](z_stream* z) {
                          deflateEnd(z);
                          delete z;
                      }};
    } else if (deflateReset(chunk.zlib.get()) != Z_OK) {
        throw bevelhost::Error("zlib could not compress the image data");
    }
    z_stream& z = *chunk.zlib;
    const size_t bound = deflateBound(&z, filtered.size()) + 16;
    if (chunk.deflated.size() < bound) chunk.deflated.resize(bound);
    // Room before the data for the stream's header, written with the first chunk.
    z.next_in = filtered.data();
    z.avail_in = static_cast<uInt>(filtered.size());
    z.next_out = chunk.deflated.data() + sizeof kZlibHeader;
    z.avail_out = static_cast<uInt>(bound - sizeof kZlibHeader);
    const int status = deflate(&z, Z_SYNC_FLUSH);
    if (status != Z_OK || z.avail_in != 0) {
        throw bevelhost::Error("zlib could not compress the image data");
    }
    chunk.deflatedSize = bound - sizeof kZlibHeader - z.avail_out;
}

void IdatChunks::compressPending() {
    if (pending_ == 0) return;
    // Each chunk's first row is filtered against the row before it.
    std::vector<const uint8_t*> before(pending_);
    before[0] = lastRow_.data();
    for (size_t i = 1; i < pending_; ++i) {
        before[i] = chunks_[i - 1].rows.data() + chunks_[i - 1].rows.size() - rowBytes_;
    }
    bevelhost::forEachRange(static_cast<int>(pending_), 1, [&](int first, int end) {
        for (int i = first; i < end; ++i) compress(chunks_[size_t(i)], before[size_t(i)]);
    });
    const Chunk& last = chunks_[pending_ - 1];
    std::copy_n(last.rows.end() - static_cast<std::ptrdiff_t>(rowBytes_), rowBytes_,
                lastRow_.begin());
    for (size_t i = 0; i < pending_; ++i) {
        Chunk& c = chunks_[i];
        const uint8_t* data = c.deflated.data() + sizeof kZlibHeader;
        size_t size = c.deflatedSize;
        if (!started_) {
            c.deflated[0] = kZlibHeader[0];
            c.deflated[1] = kZlibHeader[1];
            data -= sizeof kZlibHeader;
            size += sizeof kZlibHeader;
            started_ = true;
        }
        writeIdat_(data, size);
        adler_ = static_cast<uint32_t>(
            adler32_combine(adler_, c.adler, static_cast<z_off_t>(c.rawSize)));
    }
    pending_ = 0;
}

void IdatChunks::finish() {
    compressPending();
    std::vector<uint8_t> end;
    if (!started_) end.assign(kZlibHeader, kZlibHeader + 2);
    end.insert(end.end(), kFinalBlock, kFinalBlock + 2);
    for (int shift = 24; shift >= 0; shift -= 8)
        end.push_back(static_cast<uint8_t>(adler_ >> shift));
    writeIdat_(end.data(), end.size());
}

}  // namespace bevelrender
