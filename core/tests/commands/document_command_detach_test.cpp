// A plain command's run taken apart (detach_document_command, then work_out_layer_run and
// record_layer_run, as the editor does beside its frames) makes the very step the command
// makes run whole: the bytes, the label, the last and recent filters and Fade's source.
// Where the command does other work or refuses, nothing is taken apart.
#include "commands/document_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "commands/core_startup.h"
#include "image/recent_filters.h"
#include "model/fade_record.h"
#include "support/layer_commands_fixture.h"

namespace orvane {
namespace {

using test::undo_names;

// One patterned layer, active; with a soft selection when asked.
EditSession patterned(bool selected) {
    Document doc = test::canvas(300, 200);
    Layer layer = test::solid_layer(doc, "photo", Rgba{0.2f, 0.5f, 0.8f, 1.f}, {0, 0, 300, 200});
    // Paints a sparse pattern with varying colour and alpha. Pixel (3, 3) gets red 24/255, green 0
    // and alpha 106/255; alpha runs from 100/255 to 254/255, so painted pixels are never fully
    // clear or opaque.
    for (int32_t y = 0; y < 200; y += 3)
        for (int32_t x = y % 5; x < 300; x += 4)
            layer.tiles()->write_pixel(x, y, Rgba{float((x * 7 + y) % 256) / 255.f, float((x ^ y) % 256) / 255.f,
                                                  float(y % 256) / 255.f, float(100 + (x + y) % 155) / 255.f});
    doc.layers = {std::move(layer)};
    // The left edge ramps up: 0 at x = 30, 0.5 at x = 45 and full from x = 60. Partial values make
    // both ways of running blend with the original pixels.
    if (selected)
        for (int32_t y = 20; y < 170; ++y)
            for (int32_t x = 30; x < 260; ++x) {
                if (!doc.selection) doc.selection = MaskTiles{};
                doc.selection->write_value(x, y, x < 60 ? float(x - 30) / 30.f : 1.f);
            }
    EditSession session(std::move(doc));
    // The id is read from the session's document because doc has been moved from.
    session.active_layer = session.document.layers.front().id;
    return session;
}

// Floats are compared by value, so 0.0 equals -0.0 and a NaN would count as a difference.
bool same_bytes(const TileMap& a, const TileMap& b) {
    if (a.sorted_coords() != b.sorted_coords()) return false;
    for (const TileCoord c : a.sorted_coords())
        if (!std::equal(a.tile(c.tx, c.ty), a.tile(c.tx, c.ty) + kColorTileFloats, b.tile(c.tx, c.ty))) return false;
    return true;
}

// The recent list holds a Gaussian Blur run before, as Last Filter and the recent
// entries find it.
void recent_blur() {
    // Cleared first so that the blur is entry 0, the one "filter.recent.0" asks for. The list
    // outlives the session that ran the blur, which is why a throwaway session is enough.
    clear_recent_filters();
    EditSession small = patterned(false);
    ASSERT_TRUE(run_filter_on_active_layer(small, "filter.blur.gaussian", {{"radius", 2.5f}}).ok());
}

TEST(DocumentCommandDetach, TheRunTakenApartMakesTheStepOfTheCommandRunWhole) {
    start_core(CoreServices{});
    struct Case {
        const char* id;
        bool selected;
        bool after_blur;
        const char* label;
        bool filter;  // becomes the last and a recent filter
    };
    // The repeating commands carry the label of the filter they repeat, not one of their own. The
    // two adjustments must not become the last filter.
    const Case cases[] = {
        {"image.adjust.invert", false, false, "Invert", false},
        {"image.adjust.invert", true, false, "Invert", false},
        {"image.adjust.desaturate", true, false, "Desaturate", false},
        {"filter.last", true, true, "Gaussian Blur", true},
        {"filter.recent.0", false, true, "Gaussian Blur", true},
        {"filter.stylize.solarize", true, false, "Solarize", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + (c.selected ? " in a selection" : ""));
        // The recent list is shared by all sessions, so it is put into the same state before each
        // of the two runs; otherwise the first run would alter what the second finds.
        if (c.after_blur) recent_blur();
        else clear_recent_filters();
        EditSession whole = patterned(c.selected);
        // Kept to show below that the command changed the picture; two runs that did nothing would
        // match each other too.
        const TileMap before = *whole.document.layers.front().tiles();
        ASSERT_EQ(run_document_command(whole, c.id, {}).kind, CommandOutcome::Kind::Done);
        const std::vector<std::string> recent_whole = recent_filters_list();

        if (c.after_blur) recent_blur();
        else clear_recent_filters();
        EditSession apart = patterned(c.selected);
        const TileMap apart_before = *apart.document.layers.front().tiles();
        std::optional<DetachedLayerRun> run = detach_document_command(apart, c.id, {});
        ASSERT_TRUE(run.has_value());
        EXPECT_EQ(apart.history.undo_count(), 0u) << "taking the run apart changes nothing";
        // The work gets only the detached run, not the session. The session changes when
        // record_layer_run is given the same run together with the finished pixels.
        Result<TileMap> pixels = work_out_layer_run(*run);
        ASSERT_TRUE(pixels.ok());
        ASSERT_TRUE(record_layer_run(apart, *run, std::move(pixels).value()).ok());

        EXPECT_EQ(undo_names(apart), std::vector<std::string>{c.label});
        EXPECT_EQ(undo_names(apart), undo_names(whole));
        EXPECT_TRUE(same_bytes(*apart.document.layers.front().tiles(), *whole.document.layers.front().tiles()));
        EXPECT_FALSE(same_bytes(*apart.document.layers.front().tiles(), before));
        EXPECT_EQ(apart.last_filter.has_value(), c.filter);
        EXPECT_EQ(whole.last_filter.has_value(), c.filter);
        // The EXPECTs above do not stop the test, so both values are checked again before they are
        // dereferenced.
        if (apart.last_filter && whole.last_filter) {
            EXPECT_EQ(apart.last_filter->op, whole.last_filter->op);
            EXPECT_EQ(apart.last_filter->params, whole.last_filter->params);
        }
        EXPECT_EQ(recent_filters_list(), recent_whole);
        const FadeRecord* fade = current_fade_record(apart);
        ASSERT_NE(fade, nullptr);
        EXPECT_EQ(fade->label, c.label);
        // Fade's source must be the very tiles the layer held before the run, shared and not
        // copied.
        EXPECT_TRUE(fade->pixels.shares_all_tiles_with(apart_before));
    }
    // Leaves no entries behind for other tests in the same process.
    clear_recent_filters();
}

TEST(DocumentCommandDetach, NothingIsTakenApartWhereTheCommandDoesOtherWorkOrRefuses) {
    start_core(CoreServices{});
    // With entries left from an earlier test, "filter.last" and "filter.recent.4" could find
    // something to repeat.
    clear_recent_filters();
    struct Case {
        const char* name;
        const char* id;
        // A plain function pointer is enough because the lambdas capture nothing. A failed ASSERT_
        // inside one leaves only that lambda, not the test.
        void (*prepare)(EditSession&);
    };
    const Case cases[] = {
        {"Invert of an active mask inverts the mask", "image.adjust.invert",
         [](EditSession& s) {
             ASSERT_EQ(run_document_command(s, "layer.mask.reveal_all", {}).kind, CommandOutcome::Kind::Done);
             const Layer& owner = s.document.layers.front();
             ASSERT_TRUE(owner.mask && owner.mask->layer);
             // The mask has a layer of its own. Making that one active means Invert would have to
             // change the mask instead of the photo's pixels.
             s.active_layer = owner.mask->layer->id;
         }},
        {"a locked layer", "image.adjust.desaturate",
         [](EditSession& s) { s.document.layers.front().props.lock_pixels = true; }},
        {"no active layer", "image.adjust.invert", [](EditSession& s) { s.active_layer.reset(); }},
        {"no filter to repeat", "filter.last", [](EditSession&) {}},
        {"no such recent filter", "filter.recent.4", [](EditSession&) {}},
        {"a filter with parameters opens its dialog", "filter.blur.gaussian", [](EditSession&) {}},
        {"a command without a detached form", "select.all", [](EditSession&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditSession s = patterned(false);
        c.prepare(s);
        // Counted after prepare, since adding the mask may itself record a step; only what
        // detaching does is measured.
        const size_t steps = s.history.undo_count();
        const TileMap before = *s.document.layers.front().tiles();
        EXPECT_FALSE(detach_document_command(s, c.id, {}).has_value());
        EXPECT_EQ(s.history.undo_count(), steps);
        // Shared tiles show that the photo layer was not rewritten, not even with equal values.
        EXPECT_TRUE(s.document.layers.front().tiles()->shares_all_tiles_with(before));
    }
}

}  // namespace
}  // namespace orvane
