#pragma once
// One open document window: its editing session and how it is shown.
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <variant>
#include <vector>

#include "canvas/document_session.h"
#include "canvas/outline_chains.h"
#include "canvas/texture_chunk.h"
#include "platform/texture_host.h"
#include "base/layer_id.h"
#include "base/rect.h"
#include "model/canvas_moves.h"
#include "model/vec_path.h"
#include "paint/brush_stroke.h"
#include "pixels/tile_map.h"
#include "canvas/outline_tracing.h"
#include "selection/selection_outline.h"
#include "ui/draw_list_replay.h"
#include "settings/saved_records.h"

namespace orvane {

struct PreviewTexels;
class VisibleAreaJob;
class ReducedLayers;
struct ComposedLanding;

// A point in screen points or document pixels.
using ViewPoint = Point2f;

struct DocView {
    std::unique_ptr<DocumentSession> session;
    std::optional<std::string> source_path;  // the file it was opened from, any format
    // Opened by "Open as Smart Object": reading `source_path` again would give a plain
    // layer, so Revert has no file until the document is saved.
    bool opened_as_smart_object = false;
    std::optional<std::string> path;         // its own layered file; Save writes here
    std::optional<std::string> notes_key;    // the second path of a view without a file
    std::vector<std::string> import_warnings;
    std::vector<ViewPoint> count;
    std::vector<ViewPoint> samplers;
    // The ruler tool's measured line (start, end), kept by the view, never in history.
    std::optional<std::array<ViewPoint, 2>> measure;
    // The note tool's notes, read from the settings once (`notes_restored`).
    std::vector<Note> notes;
    bool notes_restored = false;
    uint64_t view_id = 0;
    uint64_t document_id = 0;
    // A smart object's contents opened by Edit Contents: the view and layer it came
    // from; Save writes the contents back into that smart object.
    std::optional<std::pair<uint64_t, uint64_t>> contents_of;  // (view id, layer id)
    bool holds_document = true;
    ViewPoint pan;
    float view_angle = 0.f;
    float zoom = 1.f;
    float pixels_per_point = 1.f;
    bool flip = false;
    bool proof_colors = false;
    bool gamut_warning = false;
    uint8_t proof_mode = 1;
    bool needs_fit = true;
    uint8_t view_channel = 0;
    std::optional<size_t> overlay_channel;
    std::optional<size_t> picked_channel;
    uint64_t change_counter = 0;
    std::optional<Rect> dirty_rect;
    // The display textures (display_textures.h): the chunks, the document size and the
    // level they were made for.
    std::vector<TextureChunk> textures;
    std::array<uint32_t, 2> texture_size{0, 0};
    uint8_t texture_level = 0;
    // The window the textures were made for, and those made for the document's other
    // windows (each drawn at its own zoom and proof), kept while another window draws.
    uint64_t textures_view_id = 0;
    struct KeptTextures {
        uint64_t view_id = 0;
        std::vector<TextureChunk> chunks;
        std::array<uint32_t, 2> size{0, 0};
        uint8_t level = 0;
        std::optional<Rect> dirty;  // what changed since they were last brought up to date
    };
    std::vector<KeptTextures> kept_textures;
    // A change of the canvas's geometry whose new picture takes a while (a crop, trim,
    // canvas size, turn or flip of a large photo, or its undo): the old chunks stay on
    // screen, carried by `map` to where their pixels lie in the new document, until every
    // chunk on screen of the new picture is drawn; then the new ones show at once.
    struct OutgoingPicture {
        std::vector<TextureChunk> chunks;
        CanvasPixelMap map;
    };
    std::optional<OutgoingPicture> outgoing_picture;
    // The document's canvas_moves serial the textures were laid out for: a newer one lays
    // them out anew, the old picture kept over the change by the way its pixels went.
    uint64_t canvas_moves_seen = 0;
    // The textures show a picture the document no longer holds (a live preview whose
    // pixels were let go while the next value is worked out): until the view's next change
    // they stay as drawn, at their level, whatever the zoom, rather than being drawn again
    // from the document. The change counter at which they were held.
    std::optional<uint64_t> textures_held_at;
    // A live preview the document does not hold, as the texels of one level
    // (canvas/preview_texels.h): while set, the textures are drawn from it at its level,
    // whatever the zoom, and the Info readout reads it.
    std::shared_ptr<const PreviewTexels> preview_texels;
    // The textures already show a stand-in of the change at this counter (a live preview's
    // first picture): the window draws no first picture of its own for it, and the exact
    // job's picture replaces the stand-in.
    std::optional<uint64_t> stand_in_shown_at;
    // The textures' job in flight in a window (canvas/visible_area_job.h).
    std::shared_ptr<VisibleAreaJob> texture_job;
    // Until the exact pictures after an edit's first picture are all in: the document pixels
    // last on screen, where every part still to be drawn exactly shows the first picture, so
    // that what a pan or zoom brings on screen beside them gets it too; the textures keep
    // their level meanwhile.
    std::optional<Rect> first_picture_area;
    // The layers reduced to the textures' level, for an edit's first picture in a window
    // (canvas/reduced_layers.h).
    std::shared_ptr<ReducedLayers> reduced_layers;
    // A first picture those layers composited beside the frames, while its new textures are
    // made a frame's share at a time before it is shown whole (canvas/display_textures.cpp).
    std::shared_ptr<ComposedLanding> composed_landing;
    size_t active_path = 0;
    // The Layers tab's pictures: one per layer and mask layer (groups have none), made
    // again when the change counter moved since `thumbnails_counter`.
    struct LayerThumbnail {
        platform::OwnedTexture texture;
        uint32_t width = 0, height = 0;
        // What the picture was made from: the content revision of the layer's tiles, its
        // mask default and the canvas size; a layer whose tiles still have that revision
        // is not rendered again. Only the number is kept: a share of the tiles would make
        // every brush stroke copy the tiles it touches.
        uint64_t revision = 0;
        float mask_default = 0.f;
        std::array<uint32_t, 2> canvas{0, 0};
    };
    std::map<LayerId, LayerThumbnail> layer_thumbnails;
    uint64_t thumbnails_counter = std::numeric_limits<uint64_t>::max();
    // A small picture kept as a texture (filter masks, channels).
    struct PictureTexture {
        platform::OwnedTexture texture;
        uint32_t width = 0, height = 0;
    };
    // Each smart object's filter-mask picture, made again with every layer refresh.
    std::map<LayerId, PictureTexture> filter_mask_thumbnails;
    // The Channels tab's pictures in the order of its rows, with the change counter and
    // the number of alpha channels they were made at.
    std::vector<PictureTexture> channel_thumbnails;
    bool channel_thumbnails_valid = false;
    uint64_t channel_thumbnails_counter = 0;
    size_t channel_thumbnails_alpha_count = 0;
    // Select > Isolate Layers: the layers the Layers panel lists while isolation is on.
    std::optional<std::vector<LayerId>> isolated_layers;
    // The window a further view of the document lives in, and whether it shares it.
    uint64_t window_link = 0;
    bool shared_window = false;
    // The brush stroke under way on this view (from the press to the release).
    std::optional<BrushStroke> stroke;
    // The selection's edge segments for one visible rectangle (the marching ants), kept
    // with the revision of the selection they were traced from (0 for none): an undone or
    // redone selection is traced again even when nobody dropped the cache, and an edit of
    // the pixels that leaves the selection as it was traces nothing.
    Rect outline_rect;
    std::optional<std::vector<EdgeSegment>> outline_segments;
    uint64_t outline_selection_revision = 0;
    uint64_t outline_tracings = 0;  // counts the tracings, so what is drawn of one can be kept
    std::shared_ptr<OutlineTracing> outline_tracing;  // a large edge traced beside the frames
    // The ants as drawn at each of their eight steps, kept while the outline, the view's
    // mapping onto the canvas and the draw list's look stay: a frame of a still view then
    // appends its step's primitives instead of working out every segment again.
    struct AntPictures {
        uint64_t tracing = 0;
        std::vector<uint8_t> mapping;
        ui::DrawListLook look;
        std::array<std::optional<ui::RecordedPrims>, 8> steps;
        size_t bytes = 0;
        // Below one screen pixel per document pixel: the outline's chains on the screen,
        // thinned to what a pixel shows, and how many lines they take.
        std::optional<std::vector<std::vector<ViewPoint>>> strokes;
        size_t stroke_lines = 0;
        // In a window each step is drawn once into a texture of its own, shown from then
        // on as the rectangles of it that hold ants (points, and the texture's share), so
        // that a step repaints only along the outline; no texture for a step that shows no
        // ants on the canvas.
        struct StepTexture {
            platform::OwnedTexture texture;
            struct Piece {
                float min_x, min_y, max_x, max_y;
                float u0, v0, u1, v1;
            };
            std::vector<Piece> pieces;
            size_t bytes = 0;
        };
        std::array<std::optional<StepTexture>, 8> textures;
        bool no_textures = false;  // one could not be made, or they would take too much memory
    };
    AntPictures ant_pictures;
    // The outline joined into chains, kept with the tracing they were made of (a pan or
    // zoom maps them anew without joining them again).
    struct AntChains {
        uint64_t tracing = 0;
        std::vector<OutlineChain> chains;
    };
    std::optional<AntChains> ant_chains;

    uint32_t doc_width() const { return session ? session->width() : 0; }
    uint32_t doc_height() const { return session ? session->height() : 0; }

    // A change of the document's pixels or structure: count it, redraw everything.
    void mark_changed();
    // A change inside one rectangle (a brush dab): counted, and the rectangle joined to
    // what the next frame redraws.
    void mark_rect_changed(const Rect& rect);
    // How the frames ask for the selection's edge: in a window a large one is traced
    // beside the frames (the outline shows once traced), and its runs are joined into
    // the ants' chains there too when there are at most `chain_up_to` of them.
    struct OutlineAsk {
        bool beside_frames = false;
        size_t chain_up_to = 0;
    };
    // The selection's edge inside `rect` (document pixels), traced once per rectangle
    // and selection; empty without a selection. While a large one is traced beside the
    // frames: the edge traced before when the selection is the same (another rectangle),
    // else nothing.
    const std::vector<EdgeSegment>& selection_outline(const Rect& rect, const OutlineAsk& ask);
    const std::vector<EdgeSegment>& selection_outline(const Rect& rect);  // traced in the frame
    // After a change of the selection alone.
    void drop_selection_outline() { outline_segments.reset(); }
    // Fits the document into the canvas area (points): never beyond 1:1, centred on
    // whole physical pixels.
    void fit_on_screen(float width, float height);
};

// Takes the next value of the process-wide view counter (from 1).
uint64_t next_view_id();

DocView open_document_view(std::unique_ptr<DocumentSession> session, std::optional<std::string> path);

// A new document; the error text "Width and height must be 1–30000 pixels." (in the
// interface language) for a side outside 1 … 30000.
std::variant<DocView, std::string> new_document_view(const std::string& name, int32_t width, int32_t height,
                                                     std::array<float, 4> background, float resolution);

// A further window on the same document: same document id, its own view id, a
// placeholder session of the same name and size.
DocView open_view_copy(const DocView& source);

// The document's file on disk, which Revert reads again and Quick Export's assets folder
// lies beside: the view's own layered file, else the file it was opened from (a flat
// picture has no file of its own until saved as a document).
std::optional<std::string> file_on_disk_of(const DocView& view);
// The file Revert reads again: as `file_on_disk_of`, except that a document opened as a
// smart object has none until it has a layered file of its own.
std::optional<std::string> revert_file_of(const DocView& view);

// ".orvane", ".psd" and ".psb" (any case).
bool is_layered_document_path(const std::string& path);
// The file name without its last extension; a name whose only dot leads stays whole.
std::optional<std::string> file_stem_of(const std::string& path);
// The text after the file name's last dot in ASCII lower case; empty when the name has
// no dot or only a leading one.
std::string file_extension_of(const std::string& path);

// Whether a flat file keeps all of the document: one root layer, a plain 8-bit raster
// layer (no mask, style, text, smart object, adjustment or fill).
bool flat_file_holds_everything(const DocumentSession& session);

// A layered file becomes the view's path and name; the changed mark is cleared when the
// document did not change meanwhile and the file holds all of it.
void set_document_path_after_save(DocView& view, const std::string& path, bool document_stayed_unchanged);

// The name followed by "*" while changed.
std::string document_title(const DocView& view);
// The path as text when it has one, else the name.
std::string document_display_name(const DocView& view);

// The dock panel (0 History … 18 MeasurementLog) a "window." or "type.panels." id
// shows; none for any other id.
std::optional<uint8_t> dock_panel_for_command(const std::string& id);

}  // namespace orvane
