// A change of the canvas's geometry seen in a window (a crop, Image > Crop, Trim, Canvas
// Size, Image Size, the turns and flips of the canvas, a turned crop, and undoing or
// redoing a crop):
// while the new picture is made beside the frames, the frames draw the old picture carried
// to where its pixels lie now (no empty checkerboard); the frame that finds every chunk on
// screen drawn shows the new picture whole, never old and new chunks together.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include "canvas/canvas_picture.h"
#include "canvas/core_session.h"
#include "canvas/display_textures.h"
#include "canvas/view_geometry.h"
#include "commands/core_startup.h"
#include "image/canvas_commands.h"
#include "image/canvas_rotation.h"
#include "image/crop.h"
#include "image/image_size.h"
#include "model/document.h"
#include "support/gui_context.h"
#include "support/recording_texture_host.h"

namespace orvane {
namespace {

using Host = test::RecordingTextureHost;

// The cast is unchecked, so the view's session must be a CoreDocumentSession. Edits made through
// it go past the view: once textures exist, mark_changed() has to follow.
EditSession& session_of(DocView& v) { return static_cast<CoreDocumentSession&>(*v.session).session(); }

// A white background under a pattern that leaves a transparent band of `margin` pixels
// along the left and top.
DocView patterned_view(int32_t width, int32_t height, int32_t margin = 0) {
    // The core is started here, before the document is made, because the fixture does not do it.
    start_core(CoreServices{});
    auto made = new_document_view("doc", width, height, {1, 1, 1, 1}, 72.f);
    DocView v = std::move(std::get<DocView>(made));
    v.zoom = 0.5f;
    Document& doc = session_of(v).document;
    // Neighbouring pixels differ, so a picture drawn a pixel off is noticed. Pixel (10, 4) holds
    // red (70 + 4) / 255, green 20 / 255 and blue (10 ^ 4) / 255 = 14 / 255.
    Layer l = doc.new_raster_layer("Pattern");
    for (int32_t y = margin; y < height; ++y)
        for (int32_t x = margin; x < width; ++x)
            l.tiles()->write_pixel(x, y, Rgba{float((x * 7 + y) % 256) / 255.f, float((y * 5) % 256) / 255.f,
                                              float((x ^ y) % 256) / 255.f, 1.f});
    // The pattern must stay the last layer and the background the first: pattern_at reads
    // layers.back() and hide_background changes layers.front().
    doc.layers.push_back(std::move(l));
    return v;
}

// The host records textures by the handle's integer value. A handle it does not hold gives an
// empty vector.
std::vector<uint8_t> texels_of(const Host& host, platform::TextureHandle t) {
    const auto it = host.made.find(reinterpret_cast<uintptr_t>(t));
    return it == host.made.end() ? std::vector<uint8_t>() : it->second.rgba;
}

// The textures a windowless run makes of the document as it is now, at the view's zoom.
std::vector<std::vector<uint8_t>> exact_picture(const DocView& v) {
    // The 1 x 1 document only provides a view; its session is replaced by a duplicate of the one
    // under test. With a host of its own, the reference picture leaves the tested view's textures
    // and records alone.
    auto made = new_document_view("exact", 1, 1, {1, 1, 1, 1}, 72.f);
    DocView fresh = std::move(std::get<DocView>(made));
    fresh.zoom = v.zoom;
    fresh.session = v.session->duplicate("exact");
    auto host = std::make_shared<Host>();
    update_view_textures(fresh, host);
    std::vector<std::vector<uint8_t>> out;
    for (const TextureChunk& chunk : fresh.textures) out.push_back(texels_of(*host, chunk.texture.handle()));
    return out;
}

// True when no job is running, no old picture is standing in, and no chunk is stale or in flight.
// A view that has no textures yet also passes, so run an update before relying on it.
bool settled(const DocView& v) {
    if (v.texture_job || v.outgoing_picture) return false;
    for (const TextureChunk& chunk : v.textures)
        if (chunk.stale || chunk.in_flight) return false;
    return true;
}

// Gives the tests an ImGui context and a texture host that keeps the uploaded texels. What a frame
// shows is read from ImGui's background draw list: the texture handles in its commands and the
// positions of its vertices.
class CropPicture : public ::testing::Test {
protected:
    // The textures one frame draws for the view's document area.
    std::set<platform::TextureHandle> drawn(const DocView& v) {
        ImGui::NewFrame();
        ImDrawList& painter = *ImGui::GetBackgroundDrawList();
        draw_document_chunks(v, painter, ImVec2(0.f, 0.f));
        std::set<platform::TextureHandle> out;
        // Commands without elements draw nothing, so their textures must not count as shown.
        for (const ImDrawCmd& c : painter.CmdBuffer)
            if (c.ElemCount > 0) out.insert(c.TextureId);
        ImGui::EndFrame();
        return out;
    }

    // A corner of the old picture's drawn geometry that lies outside the new document's
    // area, in document pixels (NaN when none does).
    ViewPoint old_picture_outside_document(const DocView& v) {
        ImGui::NewFrame();
        ImDrawList& painter = *ImGui::GetBackgroundDrawList();
        draw_document_chunks(v, painter, ImVec2(0.f, 0.f));
        ViewPoint out{std::nanf(""), std::nanf("")};
        // The chunks are drawn with the document's corner at (0, 0), while the conversion back
        // expects the canvas's origin and takes the pan into account. Negating the pan cancels it:
        // for a pan of (30, 10) the origin is (-30, -10).
        const ViewPoint canvas_origin{-v.pan.x, -v.pan.y};
        for (const ImDrawVert& vert : painter.VtxBuffer) {
            const ViewPoint at = view_screen_point_to_document(v, canvas_origin, ViewPoint{vert.pos.x, vert.pos.y});
            // Turning a point and turning it back in floats leaves small errors at the document's
            // edge.
            constexpr float kSlack = 0.01f;
            if (at.x < -kSlack || at.y < -kSlack || at.x > float(v.doc_width()) + kSlack || at.y > float(v.doc_height()) + kSlack) {
                out = at;
                break;
            }
        }
        ImGui::EndFrame();
        return out;
    }

    test::GuiContext gui_{ImVec2(2000.f, 2000.f)};
    std::shared_ptr<Host> host_ = std::make_shared<Host>();
};

// Plays the part of the frame loop, pausing so that work beside the frames can advance. The first
// pass always runs, since a view without textures already counts as settled. When the passes run
// out it returns without a word, so a caller that depends on the result checks settled() itself.
void settle(DocView& v, const Rect& visible, std::shared_ptr<Host> host) {
    for (int i = 0; i < 100000 && (i == 0 || !settled(v)); ++i) {
        update_view_textures_within(v, host, visible, 0.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Reads the pattern layer's own pixel, not the blended document. floor picks the pixel that
// contains the point: 700.5 lies in pixel 700.
Rgba pattern_at(const DocView& v, double x, double y) {
    const Document& doc = *v.session->document();
    return (*doc.layer_tiles(doc.layers.back().id))->read_pixel(int32_t(std::floor(x)), int32_t(std::floor(y)));
}

using Change = std::function<Status(EditSession&)>;

// `before` may be null; otherwise its result is drawn in full first, so that it is the old picture
// when `change` runs.
struct GeometryCase {
    const char* name;
    int32_t width, height, margin;
    Change before;  // made and drawn before the change
    Change change;
    bool exact_pixels;  // the pattern lands on whole pixels (not resampled)
};

// Fits undo to the signature of Change: an error is passed on, the bool is dropped.
Status undo_it(EditSession& s) {
    Result<bool> r = s.undo();
    if (!r.ok()) return std::move(r).error();
    return {};
}
Status redo_it(EditSession& s) {
    Result<bool> r = s.redo();
    if (!r.ok()) return std::move(r).error();
    return {};
}
// With the background hidden, the band left by the margin is transparent, which gives Trim
// something to cut. The document is altered directly, so the caller marks the view as changed.
Status hide_background(EditSession& s) {
    s.document.layers.front().props.visible = false;
    return {};
}

// The sizes go beyond one 1024 cell, so a picture has several chunks and a mixture of old and new
// could occur. 2304 columns, for example, take three cells.
const GeometryCase kGeometryCases[] = {
    {"crop tool", 2048, 2048, 0, nullptr, [](EditSession& s) { return crop_to_rect(s, Rect{512, 256, 1024, 1536}, true); }, true},
    {"image crop of a selection", 2304, 1536, 0, nullptr,
     [](EditSession& s) { return crop_to_rect(s, Rect{700, 300, 1200, 1100}, false); }, true},
    {"trim", 2048, 1536, 300, hide_background,
     [](EditSession& s) { return trim_canvas(s, TrimBasis::Transparent, TrimSides{}); }, true},
    {"canvas size about the centre", 2048, 1536, 0, nullptr,
     [](EditSession& s) { return resize_canvas(s, 1500, 2000, 4, std::nullopt); }, true},
    {"rotate 90 clockwise", 2304, 1280, 0, nullptr,
     [](EditSession& s) { return rotate_canvas(s, 3, "Rotate 90° Clockwise"); }, true},
    {"rotate 90 counter-clockwise", 2304, 1280, 0, nullptr,
     [](EditSession& s) { return rotate_canvas(s, 4, "Rotate 90° Counter Clockwise"); }, true},
    {"rotate 180", 2304, 1280, 0, nullptr, [](EditSession& s) { return rotate_canvas(s, 2, "Rotate 180°"); }, true},
    {"flip horizontal", 2304, 1280, 0, nullptr,
     [](EditSession& s) { return rotate_canvas(s, 0, "Flip Canvas Horizontal"); }, true},
    {"flip vertical", 2304, 1280, 0, nullptr,
     [](EditSession& s) { return rotate_canvas(s, 1, "Flip Canvas Vertical"); }, true},
    {"image size", 2048, 1536, 0, nullptr, [](EditSession& s) { return resize_image(s, 1024, 1152, 0); }, false},
    {"turned crop", 2048, 2048, 0, nullptr,
     [](EditSession& s) { return crop_canvas(s, 1024.f, 1024.f, 1200, 900, 20.f, RotatedCropFill{}); }, false},
    {"undo of a crop", 2048, 1536, 0,
     [](EditSession& s) { return crop_to_rect(s, Rect{600, 200, 1100, 1000}, true); }, undo_it, true},
    {"redo of a crop", 2048, 1536, 0,
     [](EditSession& s) -> Status {
         // Ends with the full-size document on show and the crop waiting to be redone, so redo_it
         // has a step to apply.
         ORVANE_TRY(crop_to_rect(s, Rect{600, 200, 1100, 1000}, true));
         return undo_it(s);
     },
     redo_it, true},
};

// How the view shows the document: straight, turned off the quarter turns, or flipped.
struct ViewOrientation {
    const char* name;
    float angle;
    bool flip;
};
const ViewOrientation kOrientations[] = {{"straight view", 0.f, false}, {"turned view", 30.f, false}, {"flipped view", 0.f, true}};

TEST_F(CropPicture, TheOldPictureStandsInWhereItsPixelsLieUntilTheNewOneIsDrawnWhole) {
    for (const ViewOrientation& o : kOrientations)
    for (const GeometryCase& c : kGeometryCases) {
        SCOPED_TRACE(std::string(o.name) + ", " + c.name);
        DocView v = patterned_view(c.width, c.height, c.margin);
        v.view_angle = o.angle;
        v.flip = o.flip;
        if (c.before) {
            settle(v, Rect{0, 0, c.width, c.height}, host_);
            ASSERT_TRUE(c.before(session_of(v)).ok());
            v.mark_changed();
        }
        settle(v, Rect{0, 0, int32_t(v.doc_width()), int32_t(v.doc_height())}, host_);
        ASSERT_TRUE(settled(v));
        // Old chunks are told from new ones by their handles alone, so these are collected before
        // the change.
        std::set<platform::TextureHandle> old;
        for (const TextureChunk& chunk : v.textures) old.insert(chunk.texture.handle());
        // Pattern pixels of the old picture, to find again where the old picture is drawn.
        std::vector<std::array<double, 2>> probes;
        std::vector<Rgba> probed;
        for (double fy : {0.3, 0.5, 0.71})
            for (double fx : {0.35, 0.5, 0.62}) {
                // Probes sit at pixel centres so that a turn or flip carries them to centres
                // again, not to an edge where floor could pick the neighbour. In a width of 2304,
                // 0.35 gives 806.5; a horizontal flip takes it to 1497.5, in pixel 1497 = 2303 -
                // 806.
                const double x = std::floor(fx * v.doc_width()) + 0.5, y = std::floor(fy * v.doc_height()) + 0.5;
                probes.push_back({x, y});
                probed.push_back(pattern_at(v, x, y));
            }

        ASSERT_TRUE(c.change(session_of(v)).ok());
        v.mark_changed();
        const Rect visible{0, 0, int32_t(v.doc_width()), int32_t(v.doc_height())};
        update_view_textures_within(v, host_, visible, 0.0);
        ASSERT_TRUE(v.texture_job) << "the new picture is made beside the frames";
        ASSERT_TRUE(shows_outgoing_picture(v));
        const std::set<platform::TextureHandle> first = drawn(v);
        EXPECT_FALSE(first.empty()) << "the frame draws a picture, not the bare checkerboard";
        for (platform::TextureHandle t : first) EXPECT_TRUE(old.count(t)) << "only the old chunks are drawn";
        // This looks at the vertices themselves, so in a turned or flipped view the geometry has
        // to be cut to the document already; a clip rectangle would not satisfy it.
        if (o.angle != 0.f || o.flip) {
            const ViewPoint lost = old_picture_outside_document(v);
            EXPECT_TRUE(std::isnan(lost.x)) << "the old picture reaches outside the document at " << lost.x << ", " << lost.y;
        }
        // The old picture is drawn where its pixels are now.
        size_t found = 0;
        for (size_t i = 0; i < probes.size(); ++i) {
            const std::array<double, 2> at = v.outgoing_picture->map(probes[i][0], probes[i][1]);
            // Probes that the change cut away are passed over, and the count below makes sure some
            // remained. For the crop tool case, (716.5, 614.5) moves by (-512, -256) to (204.5,
            // 358.5) and is kept.
            if (at[0] < 0 || at[1] < 0 || at[0] >= v.doc_width() || at[1] >= v.doc_height()) continue;
            ++found;
            const Rgba now = pattern_at(v, at[0], at[1]);
            // Pixels that were merely moved keep their exact floats. Resampled ones do not, so for
            // those cases it is enough that a probe lands inside the document.
            if (c.exact_pixels) {
                EXPECT_EQ(now.r, probed[i].r) << i;
                EXPECT_EQ(now.g, probed[i].g) << i;
                EXPECT_EQ(now.b, probed[i].b) << i;
            }
        }
        EXPECT_GT(found, 0u);

        bool showed_new = false;
        for (int i = 0; i < 100000 && !settled(v); ++i) {
            update_view_textures_within(v, host_, visible, 0.0);
            const std::set<platform::TextureHandle> now = drawn(v);
            const size_t old_drawn =
                size_t(std::count_if(now.begin(), now.end(), [&](auto t) { return old.count(t) > 0; }));
            // Either all the textures of a frame are old or none is.
            ASSERT_TRUE(old_drawn == 0 || old_drawn == now.size()) << "old and new chunks in one frame";
            // The first frame free of old chunks is compared byte for byte with a fresh picture,
            // chunk by chunk in order, so one left unfinished at the switch would show.
            if (old_drawn == 0 && !showed_new) {
                showed_new = true;
                std::vector<std::vector<uint8_t>> shown;
                for (const TextureChunk& chunk : v.textures) shown.push_back(texels_of(*host_, chunk.texture.handle()));
                EXPECT_EQ(shown, exact_picture(v)) << "the new picture comes whole";
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(showed_new);
    }
}

TEST_F(CropPicture, TheOldChunksDrawnAreThoseMeetingTheCrop) {
    DocView v = patterned_view(2048, 2048);
    settle(v, Rect{0, 0, 2048, 2048}, host_);
    ASSERT_TRUE(crop_to_rect(session_of(v), Rect{512, 256, 1024, 1536}, true).ok());
    v.mark_changed();
    update_view_textures_within(v, host_, Rect{0, 0, 1024, 1536}, 0.0);
    ASSERT_TRUE(shows_outgoing_picture(v));
    // The six numbers are two rows of a matrix: x' = x - 512 and y' = y - 256, the crop's corner
    // moved to (0, 0).
    EXPECT_EQ(v.outgoing_picture->map, (CanvasPixelMap{1, 0, -512, 0, 1, -256}));
    // Columns 0 and 1, both rows (cells of 1024 from 0).
    EXPECT_EQ(drawn(v).size(), 4u);
}

TEST(CanvasMoves, TheWaySinceASerialComposesTheChangesAndForgetsWhatIsNoLongerKept) {
    CanvasMoves moves;
    // With nothing noted, the way from serial 0 is the default map.
    EXPECT_EQ(moves.since(0), CanvasPixelMap{});
    const CanvasPixelMap shift{1, 0, -10, 0, 1, 5};
    const CanvasPixelMap turn{0, -1, 300, 1, 0, 0};  // a quarter turn clockwise of a 300-high canvas
    moves.note(shift);
    moves.note(turn);
    // Changes apply in the order they were noted: (20, 40) shifts to (10, 45), then turns to (300
    // - 45, 10) = (255, 10). The other order would give (250, 25).
    const std::array<double, 2> p = moves.since(0)->operator()(20, 40);
    const std::array<double, 2> stepwise = turn(shift(20, 40)[0], shift(20, 40)[1]);
    EXPECT_EQ(p, stepwise);
    EXPECT_EQ(moves.since(1), turn);
    // Two changes have been noted, so serial 3 lies ahead of the record and has no answer.
    EXPECT_FALSE(moves.since(3).has_value());
    // turn takes (7, 9) to (291, 7), and the inverse has to bring it back.
    const std::array<double, 2> back = turn.inverse()(turn(7, 9)[0], turn(7, 9)[1]);
    EXPECT_DOUBLE_EQ(back[0], 7);
    EXPECT_DOUBLE_EQ(back[1], 9);
    // After 202 changes the oldest have been dropped. A way that would need them is refused, while
    // the latest change can still be asked for.
    for (int i = 0; i < 200; ++i) moves.note(shift);
    EXPECT_FALSE(moves.since(0).has_value()) << "changes let go of are not guessed";
    EXPECT_TRUE(moves.since(moves.serial - 1).has_value());
}

}  // namespace
}  // namespace orvane
