/*
 * Holds one watcher pointer per thread; each scope saves the pointer it replaces and restores it,
 * so scopes must nest.
 */
#include "io/flat/jpeg_open_watcher.h"

namespace orvane {

namespace {
thread_local JpegOpenWatcher* current_watcher = nullptr;
}  // namespace

JpegOpenWatcher* jpeg_open_watcher() { return current_watcher; }

ScopedJpegOpenWatcher::ScopedJpegOpenWatcher(JpegOpenWatcher* watcher) : previous_(current_watcher) {
    current_watcher = watcher;
}

ScopedJpegOpenWatcher::~ScopedJpegOpenWatcher() { current_watcher = previous_; }

}  // namespace orvane
