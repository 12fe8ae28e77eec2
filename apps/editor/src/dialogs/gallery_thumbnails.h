#pragma once
// The Filter Gallery's filter thumbnails: each gallery filter of an open category run
// once, with its defaults, on one small picture of the document, and kept as a texture
// for as long as the window is open. A thumbnail is made on the pool while the window
// goes on drawing; one is started per frame, the filters of the open categories in
// list order.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/own_thread_work.h"
#include "model/edit_session.h"
#include "model/thumbnail_image.h"
#include "pixels/rgb.h"
#include "platform/texture_host.h"

namespace orvane {

// The longest side of the document's small picture: 84 when it fits 84 × 64 by its
// width, else max(64, ⌈W × 64 / H⌉).
uint32_t gallery_sample_longest_side(uint32_t width, uint32_t height);

// The filter with every parameter at its default on the picture (colours from the
// session), read back as bytes (clamped, × 255 + 0.5, truncated); a filter that fails
// gives a transparent picture of the same size.
ThumbnailImage gallery_filter_thumbnail(const ThumbnailImage& sample, std::string_view filter, Rgb foreground,
                                        Rgb background);

// The next filter without a thumbnail: the categories in list order, the open ones
// only, each category's filters in their list order; none when all are made.
std::optional<std::string> next_gallery_thumbnail(const std::vector<std::string>& expanded,
                                                  const std::map<std::string, ThumbnailImage>& made);

class GalleryThumbnails {
public:
    GalleryThumbnails() = default;
    GalleryThumbnails(const GalleryThumbnails&) = delete;
    GalleryThumbnails& operator=(const GalleryThumbnails&) = delete;
    ~GalleryThumbnails();

    // One step of a frame: takes a finished thumbnail (waiting for it when `wait`), then
    // starts the next one of the open categories. True when a frame should follow (a
    // thumbnail was taken or is still being made).
    bool step(const EditSession& session, const std::vector<std::string>& expanded,
              const std::shared_ptr<platform::TextureHost>& textures, bool wait);

    size_t count() const { return pictures_.size(); }
    const ThumbnailImage* picture(const std::string& filter) const;
    platform::TextureHandle texture(const std::string& filter) const;

private:
    struct Job {
        std::string filter;
        // The document to make the small picture from, when there is none yet.
        std::shared_ptr<const Document> source;
        std::optional<ThumbnailImage> sample;
        ThumbnailImage result;
        std::atomic<bool> done{false};
    };
    void take_finished(const std::shared_ptr<platform::TextureHost>& textures);

    std::optional<ThumbnailImage> sample_;
    std::map<std::string, ThumbnailImage> pictures_;
    std::map<std::string, platform::OwnedTexture> textures_;
    std::shared_ptr<Job> job_;
    OwnThreadWork work_;  // the thumbnail being made, beside the frames
};

}  // namespace orvane
