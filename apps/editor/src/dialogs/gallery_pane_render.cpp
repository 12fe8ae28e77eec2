/*
 * Produces the pane's picture in stages that step() moves along once a frame: a due render waits
 * in next_, is flattened by a worker in job_, and then goes into a texture from upload_. The
 * worker owns the job's results until it raises the done flag, after which the frame's thread
 * takes them over. A newer render drops whatever stage the older one is in, and the pane keeps its
 * texture until the new one is full. Threads and large buffers let go on the way are passed to the
 * ending threads, so that a frame need not wait for them.
 */
#include "dialogs/gallery_pane_render.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <utility>

#include "composite/compositor.h"
#include "platform/frame_wake.h"
#include "platform/system.h"

namespace orvane {

bool make_pane_render_in_bands(PaneRender& render, const std::atomic<bool>& stop, std::atomic<int32_t>* bands_done) {
    // A render without a document has nothing to flatten; its pixels are left as they came.
    if (!render.document) return true;
    const Rect rect = render.rect;
    const size_t row_bytes = size_t(std::max(rect.width, 0)) * 4;
    render.pixels.resize(row_bytes * size_t(std::max(rect.height, 0)));
    // Each band's pixels are those of the whole rectangle's composite.
    for (int32_t y = 0; y < rect.height; y += kPaneBandRows) {
        // The flag is read before each band, so a stop takes effect after the band in hand. The
        // buffer and the document copy are then released here, on the calling thread.
        if (stop.load(std::memory_order_relaxed)) {
            std::vector<uint8_t>().swap(render.pixels);
            render.document.reset();
            return false;
        }
        // The last band may be shorter: 1200 rows are made as 512, 512 and 176.
        const Rect band{rect.x, rect.y + y, rect.width, std::min(kPaneBandRows, rect.height - y)};
        pane_band_over_checker(composite_visible_layers(*render.document, band), y,
                               render.pixels.data() + size_t(y) * row_bytes);
        // Relaxed order is enough, since the count only feeds the progress figure and publishes no
        // pixels.
        if (bands_done) bands_done->fetch_add(1, std::memory_order_relaxed);
    }
    render.document.reset();
    return true;
}

std::vector<uint8_t> pane_box_reduce(const std::vector<uint8_t>& rgba, int32_t width, int32_t height,
                                     int32_t out_width, int32_t out_height) {
    std::vector<uint8_t> out(size_t(std::max(out_width, 0)) * size_t(std::max(out_height, 0)) * 4);
    if (width <= 0 || height <= 0 || out.empty()) return out;
    // Neighbouring boxes share their edges, so no source pixel is skipped or counted twice when
    // shrinking: 5 pixels to 2 gives edges 0, 2 and 5, boxes of 2 and 3. The 64-bit product keeps
    // large sizes from overflowing.
    const auto edge = [](int32_t i, int32_t from, int32_t to) { return int32_t(int64_t(i) * from / to); };
    for (int32_t oy = 0; oy < out_height; ++oy) {
        // At least one row, and likewise one column below, keeps the divisor n above zero.
        const int32_t y0 = edge(oy, height, out_height), y1 = std::max(edge(oy + 1, height, out_height), y0 + 1);
        for (int32_t ox = 0; ox < out_width; ++ox) {
            const int32_t x0 = edge(ox, width, out_width), x1 = std::max(edge(ox + 1, width, out_width), x0 + 1);
            uint64_t sum[4] = {0, 0, 0, 0};
            for (int32_t y = y0; y < y1; ++y) {
                const uint8_t* p = rgba.data() + (size_t(y) * size_t(width) + size_t(x0)) * 4;
                for (int32_t x = x0; x < x1; ++x, p += 4)
                    for (int k = 0; k < 4; ++k) sum[k] += p[k];
            }
            const uint64_t n = uint64_t(y1 - y0) * uint64_t(x1 - x0);
            uint8_t* o = out.data() + (size_t(oy) * size_t(out_width) + size_t(ox)) * 4;
            // Adding half of n rounds to nearest: a sum of 10 over 4 pixels gives (10 + 2) / 4 = 3
            // for a mean of 2.5.
            for (int k = 0; k < 4; ++k) o[k] = uint8_t((sum[k] + n / 2) / n);
        }
    }
    return out;
}

// The thread's closure shares ownership of the job that holds the thread object. Without the join,
// that object could be destroyed while still joinable, which terminates the program. The wait
// lasts for the band in hand or, after the last band, for the averaging.
GalleryPaneRender::~GalleryPaneRender() {
    if (!job_) return;
    job_->stop.store(true, std::memory_order_relaxed);
    if (job_->runner.joinable()) job_->runner.join();
}

// Any earlier job must have been dropped before this, as step() does, because job_ is simply
// replaced.
void GalleryPaneRender::start(PaneRender render, std::optional<std::array<int32_t, 2>> shown_size) {
    job_ = std::make_shared<Job>();
    job_->render = std::move(render);
    job_->shown_size = shown_size;
    const auto work = [](const std::shared_ptr<Job>& job) {
        job->finished = make_pane_render_in_bands(job->render, job->stop, &job->bands_done);
        const int32_t w = job->render.rect.width, h = job->render.rect.height;
        if (job->finished && job->render.probed) {
            // Read before the averaging below replaces the full-size pixels. In a 5 × 3 picture
            // the middle is row 1, column 2, at byte (1 × 5 + 2) × 4 = 28.
            const uint8_t* middle = job->render.pixels.data() + (size_t(h / 2) * size_t(w) + size_t(w / 2)) * 4;
            job->middle = {middle[0], middle[1], middle[2]};
        }
        if (job->finished && job->shown_size) {
            // Moving the full-size pixels into a local frees them on this thread when the block
            // ends.
            std::vector<uint8_t> made = std::move(job->render.pixels);
            job->render.pixels = pane_box_reduce(made, w, h, (*job->shown_size)[0], (*job->shown_size)[1]);
        }
        // Must come after every write to the job: the release store makes the results visible to
        // the acquire load in step(). The wake follows it, so that the frame it causes finds the
        // flag raised.
        job->done->store(true, std::memory_order_release);
        platform::wake_frame_loop();
    };
    try {
        // The job keeps the document's copy and its picture alive for as long as it runs.
        job_->runner = std::thread([job = job_, work] {
            platform::set_current_thread_name("orvane-pane");
            work(job);
        });
    } catch (const std::system_error&) {
        work(job_);  // without a thread the picture is made here
    }
}

std::optional<float> GalleryPaneRender::progress() const {
    // Flattening is most of the work; filling the texture the rest.
    constexpr float kFlattened = 0.9f;
    // The later stage is asked first. Half the rows filled reads 0.95, three of four bands
    // flattened 0.675, and a render still waiting 0.
    if (upload_) {
        const int32_t h = std::max(upload_->height, 1);
        return kFlattened + (1.f - kFlattened) * float(upload_->rows) / float(h);
    }
    if (job_) {
        const int32_t bands = std::max((job_->render.rect.height + kPaneBandRows - 1) / kPaneBandRows, 1);
        return kFlattened * float(job_->bands_done.load(std::memory_order_relaxed)) / float(bands);
    }
    if (next_) return 0.f;
    return std::nullopt;
}

void GalleryPaneRender::drop_job(EndingThreads& ending) {
    job_->stop.store(true, std::memory_order_relaxed);
    // The thread is moved out of the job and handed over with its done flag and a reference to the
    // job, so the caller does not wait. A picture made without a thread leaves nothing to hand
    // over.
    if (job_->runner.joinable()) ending.adopt(std::move(job_->runner), job_->done, job_);
    job_.reset();
}

void GalleryPaneRender::let_go(std::vector<uint8_t> pixels, EndingThreads& ending) {
    if (pixels.empty()) return;
    auto released = std::make_shared<std::atomic<bool>>(false);
    try {
        std::thread thread([doomed = std::move(pixels), released]() mutable {
            platform::set_current_thread_name("orvane-release");
            // The swap gives the memory back before the flag is raised; clear() would keep the
            // capacity until the closure itself is destroyed.
            std::vector<uint8_t>().swap(doomed);
            released->store(true, std::memory_order_release);
        });
        ending.adopt(std::move(thread), std::move(released));
    } catch (const std::system_error&) {
        // Without a thread the pixels go here.
    }
}

void GalleryPaneRender::abandon(EndingThreads& ending) {
    next_.reset();
    if (job_) drop_job(ending);
    if (upload_) let_go(std::move(upload_->render.pixels), ending);
    upload_.reset();
}

bool GalleryPaneRender::show_made(PreviewPane& pane, const Rect& rect, int32_t width, int32_t height,
                                  const std::vector<uint8_t>& rgba,
                                  const std::shared_ptr<platform::TextureHost>& textures, EndingThreads& ending) {
    // The picture must stand for exactly the rectangle the pane has cached, and the buffer must
    // hold exactly width × height pixels, since the texture is created from it in one go.
    if (!textures || pane.show_original || !pane.cached ||
        pane.cache_origin != std::array<int32_t, 2>{rect.x, rect.y} ||
        pane.cache_size != std::array<int32_t, 2>{rect.width, rect.height} ||
        rgba.size() != size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * 4 || rgba.empty())
        return false;
    platform::TextureHandle made =
        textures->create(uint32_t(width), uint32_t(height), rgba.data(), pane_texture_sampling(pane));
    if (!made) return false;
    // Older work is dropped only now that the new texture exists; a failure above leaves the
    // picture under way untouched.
    next_.reset();
    if (job_) drop_job(ending);
    if (upload_) let_go(std::move(upload_->render.pixels), ending);
    upload_.reset();
    pane.texture = platform::OwnedTexture(textures, made);
    PaneRender placed;
    placed.rect = rect;
    place_pane_render(pane, placed);
    return true;
}

// Needs upload_ to be set. Without a texture, as when there is no host, the picture is still
// placed and the upload ends, while pane.texture stays as it was.
bool GalleryPaneRender::fill(PreviewPane& pane, const std::shared_ptr<platform::TextureHost>& textures, bool all,
                             EndingThreads& ending) {
    Upload& upload = *upload_;
    const int32_t w = upload.width, h = upload.height;
    if (!upload.texture && textures) {
        if (platform::TextureHandle made = textures->create_blank(uint32_t(w), uint32_t(h), pane_texture_sampling(pane)))
            upload.texture = platform::OwnedTexture(textures, made);
    }
    if (upload.texture) {
        // At 2048 pixels wide a row takes 8192 bytes, so 6 MiB holds 768 rows, and a height of
        // 2000 takes three frames. Very wide pictures still advance by one row.
        const int32_t rows = int32_t(std::max<size_t>(1, kPaneUploadBytes / (size_t(w) * 4)));
        do {
            const int32_t n = std::min(rows, h - upload.rows);
            textures->fill(upload.texture.handle(), 0, uint32_t(upload.rows), uint32_t(w), uint32_t(n),
                           upload.render.pixels.data() + size_t(upload.rows) * size_t(w) * 4, upload.rows + n == h);
            upload.rows += n;
        } while (all && upload.rows < h);
        if (upload.rows < h) return false;
        // Only a completely filled texture reaches the pane, so a partly filled one is not seen.
        pane.texture = std::move(upload.texture);
    }
    // The picture lies where the one it was made from would; the probe was read from that.
    const bool probed = upload.render.probed;
    upload.render.probed = false;
    place_pane_render(pane, upload.render);
    if (probed) {
        pane.probe_rgb = upload.middle;
        pane.probe_valid = true;
    }
    let_go(std::move(upload.render.pixels), ending);
    upload_.reset();
    return true;
}

bool GalleryPaneRender::step(PreviewPane& pane, EditSession& session, uint64_t change_counter,
                             const std::shared_ptr<platform::TextureHost>& textures, bool wait,
                             EndingThreads& ending) {
    // A render that is due replaces one still waiting; without one, next_ and the stages under way
    // carry on.
    if (std::optional<PaneRender> due = pane_render_due(pane, session, change_counter, busy()))
        next_ = std::move(due);
    if (next_) {
        // What is made or filled in meanwhile is out of date before it shows.
        if (job_) drop_job(ending);
        if (upload_) let_go(std::move(upload_->render.pixels), ending);
        upload_.reset();
        PaneRender render = std::move(*next_);
        next_.reset();
        if (!render.document) {
            show_pane_render(pane, render, textures);  // its pixels came made
            return false;
        }
        // A window's pane shows it smaller than made: it is averaged down to that size.
        std::optional<std::array<int32_t, 2>> shown_size;
        const float z = pane.zoom;
        // Waiting runs and zooms of 1 or more keep the full size. At zoom 0.25 a 4001 × 3000
        // picture is averaged to 1001 × 750, rounded up.
        if (!wait && z < 1.f) {
            const int32_t sw = std::clamp(int32_t(std::ceil(z * float(render.rect.width))), 1, render.rect.width);
            const int32_t sh = std::clamp(int32_t(std::ceil(z * float(render.rect.height))), 1, render.rect.height);
            if (sw < render.rect.width || sh < render.rect.height) shown_size = std::array<int32_t, 2>{sw, sh};
        }
        start(std::move(render), shown_size);
    }
    if (job_) {
        if (wait && job_->runner.joinable()) job_->runner.join();
        // Until the flag is seen raised, the job's results belong to the worker and must not be
        // read here.
        if (!job_->done->load(std::memory_order_acquire)) return true;
        // The worker is at its end by now, so this is brief, and it must precede the reset, which
        // could otherwise destroy a joinable thread.
        if (job_->runner.joinable()) job_->runner.join();
        if (job_->finished) {
            const std::array<int32_t, 2> size =
                job_->shown_size.value_or(std::array<int32_t, 2>{job_->render.rect.width, job_->render.rect.height});
            // Width and height are the texture's; the render keeps its document rectangle, which
            // still places the smaller picture correctly.
            upload_ = Upload{std::move(job_->render), {}, size[0], size[1], job_->middle, 0};
        }
        job_.reset();
    }
    // A finished job begins filling in the same call, so a small picture can show in the frame
    // that finds it done.
    return upload_ && !fill(pane, textures, wait, ending);
}

}  // namespace orvane
