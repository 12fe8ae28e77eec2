/*
 * Serves thumbnails by path from a cache, loading missing ones at once or on a worker thread. A
 * queued request travels to the worker, comes back as pixels and becomes a texture in `poll`, so
 * nothing queued shows up until `poll` is called. `pending_` holds the keys asked for but not yet
 * in the cache, which keeps a file from being queued again each time it is looked up. The Worker's
 * mutex guards only its two queues and the closed flag; cache and pending list stay with the
 * service.
 */
#include "app/thumbnail_service.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "base/ending_threads.h"
#include "composite/thumbnails.h"
#include "platform/frame_wake.h"
#include "platform/system.h"

namespace orvane {

namespace {

// Both ways of loading use the same limit, so a cache entry does not depend on which one made it.
constexpr uint32_t kLongest = 256;

struct Made {
    std::string key;
    std::filesystem::path path;
    std::optional<ThumbnailImage> picture;
};

}  // namespace

// The two channels between the GUI thread and the worker; the worker holds them as long as
// it runs and ends once the service is gone.
struct ThumbnailService::Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::pair<std::string, std::filesystem::path>> requests;
    std::deque<Made> results;
    bool closed = false;
};

// Works on the text alone and never asks the disk, so links are not resolved. "a\b\..\c.png" and
// "a/c.png" give the same key and share one entry.
std::string thumbnail_path_key(const std::filesystem::path& path) {
    std::string text = path.string();
    std::replace(text.begin(), text.end(), '\\', '/');
    return std::filesystem::path(text).lexically_normal().generic_string();
}

ThumbnailService::ThumbnailService() = default;
ThumbnailService::ThumbnailService(ThumbnailService&&) noexcept = default;
ThumbnailService& ThumbnailService::operator=(ThumbnailService&&) noexcept = default;

// Tells the worker to end but does not wait for it. The worker has its own hold on the shared
// state, so a load under way can finish, and its result is then discarded.
ThumbnailService::~ThumbnailService() {
    if (!worker_) return;
    std::lock_guard lock(worker_->mutex);
    worker_->closed = true;
    worker_->wake.notify_all();
}

// Without pixels the entry is stored with no texture. It marks a file that gave no picture, so
// that later lookups return null without loading it again.
void ThumbnailService::insert(const std::shared_ptr<platform::TextureHost>& host, const std::string& key,
                              uint32_t width, uint32_t height, const std::vector<uint8_t>* rgba) {
    RecentThumbnail made;
    if (rgba && host && width && height) {
        platform::TextureSampling linear;
        made.texture = platform::OwnedTexture(host, host->create(width, height, rgba->data(), linear));
        made.width = width;
        made.height = height;
    }
    pending_.erase(std::remove(pending_.begin(), pending_.end(), key), pending_.end());
    cache_.insert_or_assign(key, std::move(made));
}

const RecentThumbnail* ThumbnailService::thumbnail_for_path(const std::shared_ptr<platform::TextureHost>& host,
                                                            const std::filesystem::path& path, bool load_now) {
    const std::string key = thumbnail_path_key(path);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second.texture ? &it->second : nullptr;
    if (std::find(pending_.begin(), pending_.end(), key) != pending_.end()) return nullptr;
    // Entered before either way of loading; `insert` takes the key out again.
    pending_.push_back(key);
    if (load_now) {
        Result<ThumbnailImage> picture = load_file_thumbnail(path, kLongest);
        if (picture) insert(host, key, picture->width, picture->height, &picture->rgba);
        else insert(host, key, 0, 0, nullptr);
        const RecentThumbnail& entry = cache_.at(key);
        return entry.texture ? &entry : nullptr;
    }
    if (!worker_) {
        // Started by the first queued request. `worker_` is set only after the thread has started,
        // so a set pointer means there is someone to serve the queue.
        auto worker = std::make_shared<Worker>();
        // Kept by the process's keeper: joined once the service's end has closed it.
        if (process_ending_threads().try_start([worker] {
                platform::set_current_thread_name("orvane-thumbs");
                for (;;) {
                    std::pair<std::string, std::filesystem::path> next;
                    {
                        std::unique_lock lock(worker->mutex);
                        worker->wake.wait(lock, [&] { return worker->closed || !worker->requests.empty(); });
                        // Closing wins over waiting requests, which are abandoned.
                        if (worker->closed) return;
                        next = std::move(worker->requests.front());
                        worker->requests.pop_front();
                    }
                    // Loaded without the lock, so the service can queue and poll during a slow
                    // read.
                    Result<ThumbnailImage> picture = load_file_thumbnail(next.second, kLongest);
                    Made made{next.first, next.second, std::nullopt};
                    if (picture) made.picture = std::move(picture).value();
                    {
                        std::lock_guard lock(worker->mutex);
                        if (worker->closed) return;
                        worker->results.push_back(std::move(made));
                    }
                    platform::wake_frame_loop();
                }
            }))
            return nullptr;  // without the worker the requests stay pending
        worker_ = std::move(worker);
    }
    std::lock_guard lock(worker_->mutex);
    // The path goes along as the caller gave it, since the key is only a normalised spelling for
    // lookups.
    worker_->requests.emplace_back(key, path);
    worker_->wake.notify_one();
    ++sent_;
    return nullptr;
}

void ThumbnailService::poll(const std::shared_ptr<platform::TextureHost>& host) {
    if (!worker_) return;
    std::deque<Made> ready;
    {
        std::lock_guard lock(worker_->mutex);
        // The swap keeps the lock short: textures are made afterwards, on the caller's thread,
        // while the worker can already deliver more.
        ready.swap(worker_->results);
    }
    for (Made& m : ready) {
        if (m.picture) insert(host, m.key, m.picture->width, m.picture->height, &m.picture->rgba);
        else insert(host, m.key, 0, 0, nullptr);
    }
}

}  // namespace orvane
