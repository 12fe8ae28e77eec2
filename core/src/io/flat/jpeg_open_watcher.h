#pragma once
// What may watch a JPEG open on this thread: the decoder's RGB rows as they reach the
// document's tiles, then which tiles the document was made of. The file opener has no
// other way to be told; a run sets a watcher around the open it wants to see.
#include "io/jpeg/jpeg_decode.h"
#include "pixels/tile_map.h"

namespace orvane {

class JpegOpenWatcher : public JpegRowSink {
public:
    // Once the open is over: the layer tiles the document was made of from the rows given,
    // or null when the document does not hold them (the file failed, was turned upright, or
    // was decoded another way).
    virtual void opened(const TileMap* tiles) = 0;
};

// The watcher of the JPEG opens on this thread (none by default).
JpegOpenWatcher* jpeg_open_watcher();

// Sets this thread's watcher for the scope's life.
class ScopedJpegOpenWatcher {
public:
    explicit ScopedJpegOpenWatcher(JpegOpenWatcher* watcher);
    ~ScopedJpegOpenWatcher();
    ScopedJpegOpenWatcher(const ScopedJpegOpenWatcher&) = delete;
    ScopedJpegOpenWatcher& operator=(const ScopedJpegOpenWatcher&) = delete;

private:
    JpegOpenWatcher* previous_;
};

}  // namespace orvane
