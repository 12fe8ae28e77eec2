#pragma once
// The Filter Gallery's preview pane made beside the frames: the pane fits the whole
// document in, and flattening a photo takes longer than a frame. One picture is made at a
// time, band by band on a thread of its own; a newer one starts at once, and the one in
// flight is stopped between bands and handed to the app's ending threads, unshown. In a
// window a finished picture is averaged down to the size the pane shows it at (making a
// photo's whole texture holds a frame for a tenth of a second and more) and goes into a
// texture of its own, a bounded slice of rows per frame; it replaces the pane's picture
// whole once filled. Meanwhile the pane keeps the last picture it showed (none at first).
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "base/ending_threads.h"
#include "dialogs/preview_pane.h"
#include "model/edit_session.h"
#include "platform/texture_host.h"

namespace orvane {

// The rows of a picture flattened at a time, between looks at the stop flag (a multiple
// of the checkerboard's cell).
inline constexpr int32_t kPaneBandRows = 512;
// The bytes of a finished picture a frame puts into its texture.
inline constexpr size_t kPaneUploadBytes = size_t(6) << 20;

// Flattens the copy over the checkerboard band by band, counting the bands made in
// `bands_done` when given; stops, leaving the picture unfinished (false), once `stop` is
// raised.
bool make_pane_render_in_bands(PaneRender& render, const std::atomic<bool>& stop,
                               std::atomic<int32_t>* bands_done = nullptr);

// The picture (`width` × `height` RGBA rows) averaged down to `out_width` × `out_height`
// (each no larger), each output pixel the rounded mean of the source pixels its box
// covers; integer sums, the same bytes on every machine.
std::vector<uint8_t> pane_box_reduce(const std::vector<uint8_t>& rgba, int32_t width, int32_t height,
                                     int32_t out_width, int32_t out_height);

class GalleryPaneRender {
public:
    GalleryPaneRender() = default;
    GalleryPaneRender(const GalleryPaneRender&) = delete;
    GalleryPaneRender& operator=(const GalleryPaneRender&) = delete;
    ~GalleryPaneRender();  // stops the picture in flight and waits for it

    // One step of a frame: starts the picture now due, puts a finished one into its
    // texture and shows it once whole. A window's pane takes the picture averaged down to
    // the size it is shown at (a photo's whole texture costs more than a frame to make);
    // with `wait` (windowless runs) the whole picture is waited for and put in at once.
    // True while a picture is being made or filled in.
    bool step(PreviewPane& pane, EditSession& session, uint64_t change_counter,
              const std::shared_ptr<platform::TextureHost>& textures, bool wait, EndingThreads& ending);
    bool busy() const { return job_ != nullptr || next_.has_value() || upload_.has_value(); }
    // How much of the picture under way is made, 0 … 1 (its bands flattened, then its rows
    // filled in); none when no picture is under way.
    std::optional<float> progress() const;
    // The picture in flight, stopped, and the pixels being freed go to `ending`.
    void abandon(EndingThreads& ending);
    // A picture made elsewhere (a first picture of newer values, `width` × `height` RGBA8
    // rows standing for the document rectangle `rect`) shown in the pane at once, as its
    // own small texture: the picture in flight or being filled in is older and dropped.
    // Nothing is shown (false) while the pane shows the original or another rectangle.
    bool show_made(PreviewPane& pane, const Rect& rect, int32_t width, int32_t height, const std::vector<uint8_t>& rgba,
                   const std::shared_ptr<platform::TextureHost>& textures, EndingThreads& ending);

private:
    struct Job {
        PaneRender render;
        std::atomic<bool> stop{false};
        std::atomic<int32_t> bands_done{0};
        std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
        bool finished = false;  // whole, not stopped
        // The size the picture is averaged down to, when it is shown smaller than made.
        std::optional<std::array<int32_t, 2>> shown_size;
        std::array<uint8_t, 3> middle{0, 0, 0};  // the made picture's middle, for the probe
        std::thread runner;
    };
    // A finished picture being put into its texture.
    struct Upload {
        PaneRender render;
        platform::OwnedTexture texture;
        int32_t width = 0, height = 0;  // the texture's
        std::array<uint8_t, 3> middle{0, 0, 0};
        int32_t rows = 0;  // filled so far
    };
    void start(PaneRender render, std::optional<std::array<int32_t, 2>> shown_size);
    void drop_job(EndingThreads& ending);
    // Frees a picture's pixels on a thread of its own.
    static void let_go(std::vector<uint8_t> pixels, EndingThreads& ending);
    // Fills rows of the upload; true once it is whole (then shown).
    bool fill(PreviewPane& pane, const std::shared_ptr<platform::TextureHost>& textures, bool all,
              EndingThreads& ending);

    std::shared_ptr<Job> job_;
    std::optional<PaneRender> next_;
    std::optional<Upload> upload_;
};

}  // namespace orvane
