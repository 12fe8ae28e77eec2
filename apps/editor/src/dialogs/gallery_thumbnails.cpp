/*
 * Makes the small pictures of the gallery filters one at a time on a worker thread, while frames
 * go on drawing. Each step first moves a finished job's picture into the picture and texture maps,
 * then looks for an open filter missing from the picture map and starts a job for it. Both threads
 * meet in the Job: the frame fills it before the start, the worker writes the sample and the
 * result, and the frame reads those only once the job is done or waited for.
 */
#include "dialogs/gallery_thumbnails.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "base/ending_threads.h"
#include "composite/thumbnails.h"
#include "dialogs/filter_gallery_dialog.h"
#include "io/flat/raster_open.h"
#include "ops/apply_op.h"
#include "platform/system.h"

namespace orvane {

uint32_t gallery_sample_longest_side(uint32_t width, uint32_t height) {
    // A zero side counts as 1, which keeps the division below defined.
    const uint64_t w = std::max<uint32_t>(width, 1), h = std::max<uint32_t>(height, 1);
    // Compared as products in 64 bits, so nothing is rounded or overflows. 4000 × 3000 gives
    // 256000 ≥ 252000, so 84; 1200 × 1000 gives 76800 < 84000, so ⌈76.8⌉ = 77; 1000 × 2000 gives
    // 32, raised to 64.
    if (w * 64 >= h * 84) return 84;
    return uint32_t(std::max<uint64_t>(64, (w * 64 + h - 1) / h));
}

ThumbnailImage gallery_filter_thumbnail(const ThumbnailImage& sample, std::string_view filter, Rgb foreground,
                                        Rgb background) {
    ThumbnailImage out;
    out.width = sample.width;
    out.height = sample.height;
    out.rgba.assign(size_t(sample.width) * sample.height * 4, 0);
    // A sample with a zero side or too few bytes ends here with a blank picture, before its buffer
    // is read.
    if (sample.rgba.size() < out.rgba.size() || out.rgba.empty()) return out;
    const TileMap tiles = tiles_from_rgba8(sample.width, sample.height, sample.rgba);
    OpContext context;
    context.rect = Rect{0, 0, int32_t(sample.width), int32_t(sample.height)};
    context.foreground = foreground;
    context.background = background;
    const ApplyOpResult filtered = apply_op(filter, tiles, nullptr, ParamMap{}, context);
    if (!filtered) return out;  // transparent: a failing filter is not tried again
    // The clamp comes first because converting a float outside the byte's range is undefined; 0.5
    // becomes 128.
    const auto byte = [](float v) { return uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    for (uint32_t y = 0; y < sample.height; ++y)
        for (uint32_t x = 0; x < sample.width; ++x) {
            const Rgba p = filtered->read_pixel(int32_t(x), int32_t(y));
            uint8_t* at = out.rgba.data() + (size_t(y) * sample.width + x) * 4;
            at[0] = byte(p.r);
            at[1] = byte(p.g);
            at[2] = byte(p.b);
            at[3] = byte(p.a);
        }
    return out;
}

// An id in the map counts as made even when its picture is blank, which is what keeps a failed
// filter from being chosen again.
std::optional<std::string> next_gallery_thumbnail(const std::vector<std::string>& expanded,
                                                  const std::map<std::string, ThumbnailImage>& made) {
    for (const auto& [label, prefix] : gallery_categories()) {
        if (std::find(expanded.begin(), expanded.end(), label) == expanded.end()) continue;
        for (const std::string& id : gallery_filters_in_category(prefix))
            if (!made.contains(id)) return id;
    }
    return std::nullopt;
}

GalleryThumbnails::~GalleryThumbnails() {
    if (!job_ || job_->done.load(std::memory_order_acquire)) return;
    // The window closed while a thumbnail is made (the first flattens the whole document,
    // seconds on a photo): the process's keeper joins its thread once it has ended, not
    // this frame.
    if (std::thread thread = work_.release(); thread.joinable())
        process_ending_threads().adopt(std::move(thread), std::shared_ptr<const std::atomic<bool>>(job_, &job_->done));
}

const ThumbnailImage* GalleryThumbnails::picture(const std::string& filter) const {
    const auto found = pictures_.find(filter);
    return found == pictures_.end() ? nullptr : &found->second;
}

platform::TextureHandle GalleryThumbnails::texture(const std::string& filter) const {
    const auto found = textures_.find(filter);
    return found == textures_.end() ? nullptr : found->second.handle();
}

// Call only once the worker has finished with the job, as its fields are moved out here. Without a
// texture host, or when no texture is made, the picture is still kept and texture() gives null.
void GalleryThumbnails::take_finished(const std::shared_ptr<platform::TextureHost>& textures) {
    // Only the job that carried the document brings a sample; later jobs leave the kept one alone.
    if (job_->sample) sample_ = std::move(job_->sample);
    ThumbnailImage& kept = pictures_[job_->filter] = std::move(job_->result);
    if (textures && kept.width > 0 && kept.height > 0) {
        platform::TextureSampling linear;
        if (platform::TextureHandle made = textures->create(kept.width, kept.height, kept.rgba.data(), linear))
            textures_[job_->filter] = platform::OwnedTexture(textures, made);
    }
    job_.reset();
}

bool GalleryThumbnails::step(const EditSession& session, const std::vector<std::string>& expanded,
                             const std::shared_ptr<platform::TextureHost>& textures, bool wait) {
    bool another_frame = false;
    if (job_) {
        if (wait) work_.wait();
        // The acquire pairs with the worker's release store, so the sample and result it wrote are
        // visible once done reads true.
        if (!job_->done.load(std::memory_order_acquire)) return true;
        take_finished(textures);
        another_frame = true;
    }
    const std::optional<std::string> next = next_gallery_thumbnail(expanded, pictures_);
    if (!next) return another_frame;
    job_ = std::make_shared<Job>();
    job_->filter = *next;
    // The small picture is made once, with the first thumbnail, from the document as it
    // is then (a copy sharing its tiles): flattening a photo takes longer than a frame.
    if (!sample_) job_->source = std::make_shared<const Document>(session.document.clone());
    // The worker gets its own copies of the sample and colours and a share of the job, so it never
    // reaches into this object or the session.
    work_.run([job = job_, sample = sample_, fg = session.foreground, bg = session.background] {
        platform::set_current_thread_name("orvane-thumbnail");
        if (job->source) {
            const Document& doc = *job->source;
            Result<ThumbnailImage> small =
                render_document_thumbnail_rgba8(doc, gallery_sample_longest_side(doc.width, doc.height));
            // A failed or short rendering becomes an empty picture, which still counts as a
            // sample: the document is not flattened again and later thumbnails come out empty.
            job->sample = small && small->rgba.size() >= size_t(small->width) * small->height * 4 ? std::move(*small)
                                                                                                  : ThumbnailImage{};
            job->source.reset();
        }
        job->result = gallery_filter_thumbnail(job->sample ? *job->sample : sample.value_or(ThumbnailImage{}),
                                               job->filter, fg, bg);
        // Must stay the last write to the job, since the frame may move its fields out as soon as
        // it sees this.
        job->done.store(true, std::memory_order_release);
    });
    if (wait) {
        work_.wait();
        take_finished(textures);
    }
    return true;
}

}  // namespace orvane
