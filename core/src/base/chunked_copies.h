#pragma once
// Copies of many short arrays, each kept until all are dropped together or its chunk is, in
// a few large chunks: an encoder's tens of thousands of rows of symbols or bytes then cost a few
// allocations, where a vector per row grows a few times per row and each growth may be a
// call into the system that stalls every thread mapping or faulting pages meanwhile.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <span>
#include <type_traits>
#include <vector>

#include "base/page_release.h"
#include "base/recycled_memory.h"

namespace orvane {

template <class T>
class ChunkedCopies {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    // Chunks of `chunk_elements` (or of a longer array's own length).
    explicit ChunkedCopies(size_t chunk_elements) : chunk_elements_(std::max<size_t>(1, chunk_elements)) {}

    static constexpr size_t kNoChunk = size_t(-1);
    // A kept copy and the chunk it lies in (kNoChunk for an empty one).
    struct Kept {
        std::span<const T> items;
        size_t chunk = kNoChunk;
    };

    // A copy of `items` that lives until its chunk is dropped, clear() or the end of the
    // store; from any thread.
    Kept keep_in_chunk(std::span<const T> items) {
        if (items.empty()) return {};
        T* at = nullptr;
        size_t chunk = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (room_ - used_ < items.size()) {
                const size_t elements = std::max(chunk_elements_, items.size());
                // Recycled (so mapped as large pages when large) and left unset: each array
                // writes its own part.
                chunks_.emplace_back(elements);
                used_ = 0;
                room_ = elements;
            }
            chunk = chunks_.size() - 1;
            at = chunks_.back().data() + used_;
            used_ += items.size();
        }
        std::memcpy(at, items.data(), items.size_bytes());
        return {{at, items.size()}, chunk};
    }

    std::span<const T> keep(std::span<const T> items) { return keep_in_chunk(items).items; }

    // Chunks made so far (the indices keep_in_chunk gives are below it).
    size_t chunks() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return chunks_.size();
    }

    // Frees a chunk whose copies are no longer read, so that a store emptied as its arrays
    // are used holds only the chunks still to be read; no copy is kept in it afterwards.
    void drop_chunk(size_t chunk) { drop(chunk, false); }

    // The same, its pages given back to the system before the block waits in the cache, for
    // a chunk whose place memory of another kind takes (the file its copies are joined
    // into): kept resident, the cached block would count beside it.
    void drop_chunk_and_pages(size_t chunk) { drop(chunk, true); }

    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        chunks_.clear();
        used_ = room_ = 0;
    }

private:
    void drop(size_t chunk, bool pages) {
        std::vector<T, UnsetRecyclingAllocator<T>> dropped;
        std::lock_guard<std::mutex> lock(mutex_);
        if (chunk >= chunks_.size()) return;
        dropped.swap(chunks_[chunk]);
        if (chunk + 1 == chunks_.size()) used_ = room_ = 0;
        if (pages) release_whole_pages(dropped.data(), dropped.capacity() * sizeof(T));
    }

    const size_t chunk_elements_;
    mutable std::mutex mutex_;
    std::vector<std::vector<T, UnsetRecyclingAllocator<T>>> chunks_;
    size_t used_ = 0, room_ = 0;  // of the newest chunk
};

}  // namespace orvane
