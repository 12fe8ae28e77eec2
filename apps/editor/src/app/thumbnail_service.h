#pragma once
// The recent files' pictures for the home screen: made on one background thread,
// "orvane-thumbs", from the first file asked for, and kept as textures for the rest of the
// run. The GUI thread asks every frame it draws a file; the first ask queues it.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/texture_host.h"

namespace orvane {

struct RecentThumbnail {
    platform::OwnedTexture texture;  // none for a file that could not be read
    uint32_t width = 0;
    uint32_t height = 0;
};

class ThumbnailService {
public:
    ThumbnailService();
    ThumbnailService(ThumbnailService&&) noexcept;
    ThumbnailService& operator=(ThumbnailService&&) noexcept;
    ~ThumbnailService();

    // The file's picture once it is there (null while pending or when it failed). With
    // `load_now` it is made at once on this thread and no worker is started.
    const RecentThumbnail* thumbnail_for_path(const std::shared_ptr<platform::TextureHost>& host,
                                              const std::filesystem::path& path, bool load_now);
    // Takes the results already waiting, never blocking.
    void poll(const std::shared_ptr<platform::TextureHost>& host);
    bool pending() const { return !pending_.empty(); }
    // Files sent to the worker so far (each once).
    size_t requests_sent() const { return sent_; }

    struct Worker;

private:
    void insert(const std::shared_ptr<platform::TextureHost>& host, const std::string& key, uint32_t width,
                uint32_t height, const std::vector<uint8_t>* rgba);

    std::shared_ptr<Worker> worker_;
    std::vector<std::string> pending_;
    std::map<std::string, RecentThumbnail> cache_;
    size_t sent_ = 0;
};

// The key of a path: paths that differ only in the kind of separator share one.
std::string thumbnail_path_key(const std::filesystem::path& path);

}  // namespace orvane
