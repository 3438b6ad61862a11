// Tiles through three stages: prepared and visited on worker threads, drawn
// on the calling thread in their order, so that the library's calls stay on
// one thread while the host's own work runs beside them.
#pragma once

#include <functional>

namespace bevelhost {

struct TileStages {
    // Each takes the tile's number and the buffer slot it uses.
    std::function<void(int tile, int slot)> prepare;  // any thread
    std::function<void(int tile, int slot)> draw;     // the calling thread, tiles in order
    std::function<void(int tile, int slot)> visit;    // any thread, after the draw
};

// Tile i uses slot i % slots; a slot is prepared again only after its last
// tile's visit.  With no workers everything runs in turn on the calling
// thread.  Returns when every tile is visited; rethrows the first exception.
void runTilePipeline(int tiles, int slots, int workers, const TileStages& stages);

}  // namespace bevelhost
