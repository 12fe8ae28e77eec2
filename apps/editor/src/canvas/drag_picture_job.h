#pragma once
// A drag's pictures at the canvas's level (canvas/drag_picture.h) made beside the frames, one
// at a time and the newest place next (a level or two further while one takes longer than a
// frame, as on a machine other programs share): the view shows each as the preview's texels once it is
// made, whole, until the drag's exact layers replace it. The first job also makes the picture's
// layers (the ones below composited at the level), from reduced layers the view kept.
#include <atomic>
#include <memory>
#include <optional>

#include "canvas/drag_picture.h"
#include "canvas/doc_view.h"

namespace orvane {

class DragPictureFollow {
public:
    // The follow of `layer`'s drag over `box` in the view's document, at the view's level;
    // none where the view's kept reduced layers cannot stand for the document as it is now
    // (not all reduced yet, a reduction or first picture under way, a document that does
    // not reduce, a selection, a channel shown alone or over the picture).
    static std::unique_ptr<DragPictureFollow> begin(DocView& view, const Document& doc, LayerId layer, const Rect& box);
    ~DragPictureFollow();

    // Shows the picture finished meanwhile on the view and starts the one of `place` when it
    // is not made or under way. Whether one is still under way (the caller asks for a frame).
    bool follow(DocView& view, const DragPlace& place);
    // Waits for the picture of `place` and shows it (windowless runs, benchmarks).
    void show_now(DocView& view, const DragPlace& place);
    // Whether the view shows one of these pictures.
    bool shown_on(const DocView& view) const;
    // Whether a picture could not be made (the drag then shows its layers as before).
    bool failed() const { return failed_; }
    // The place of the picture shown last.
    const std::optional<DragPlace>& shown_place() const { return shown_; }
    // Takes the pictures off the view, which draws its document again (its textures keep
    // what they show until the document's new picture is drawn).
    void end(DocView& view);

private:
    struct Job;
    DragPictureFollow() = default;
    void start(const DragPlace& place);

    Document reduced_;  // until the first job takes it
    LayerId layer_;
    Rect box_;
    uint8_t level_ = 0;
    std::array<uint32_t, 2> size_{0, 0};
    std::shared_ptr<const DragPicture> picture_;
    std::shared_ptr<Job> job_;
    std::optional<DragPlace> shown_;
    bool failed_ = false;
    bool slow_ = false;  // the last picture took longer than a frame: the next is made coarser
    std::weak_ptr<const PreviewTexels> texels_;
};

}  // namespace orvane
