// The Filter Gallery's stack on a real document: its parameter form, the values a filter
// keeps when its layer switches away and back, and the effect layers' insertion.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "canvas/core_session.h"
#include "canvas/doc_view.h"
#include "commands/core_startup.h"
#include "dialogs/filter_gallery_dialog.h"
#include "gallery/gallery_stack_reader.h"
#include "support/app_fixture.h"
#include "support/core_documents.h"
#include "support/gui_context.h"

namespace orvane {
namespace {

class FilterGalleryState : public ::testing::Test {
protected:
    void SetUp() override {
        start_core(CoreServices{});
        auto made = new_document_view("g", 16, 12, {1.f, 1.f, 1.f, 1.f}, 72.f);
        ASSERT_TRUE(std::holds_alternative<DocView>(made));
        view = std::make_unique<DocView>(std::get<DocView>(std::move(made)));
        session = &dynamic_cast<CoreDocumentSession&>(*view->session).session();
    }
    GalleryState open(const std::optional<ParamMap>& initial = std::nullopt,
                      const std::optional<std::string>& filter = std::nullopt) {
        std::optional<GalleryState> s = new_gallery_state(*session, 1, initial, filter);
        EXPECT_TRUE(s);
        return s ? std::move(*s) : GalleryState{};
    }
    std::unique_ptr<DocView> view;
    EditSession* session = nullptr;
};

TEST_F(FilterGalleryState, OpensOnTheFirstArtisticFilterOrTheChosenOne) {
    GalleryState s = open();
    ASSERT_EQ(s.layers.size(), 1u);
    EXPECT_EQ(s.layers[0].filter_id, "filter.artistic.cutout");
    EXPECT_EQ(s.expanded, std::vector<std::string>{"Artistic"});
    s = open(std::nullopt, "filter.sketch.photocopy");
    EXPECT_EQ(s.layers[0].filter_id, "filter.sketch.photocopy");
    EXPECT_EQ(s.expanded, std::vector<std::string>{"Sketch"});
    EXPECT_EQ(s.initial_params, gallery_dialog_params(s));
}

TEST_F(FilterGalleryState, ParametersRoundTripThroughTheCoresReader) {
    GalleryState s = open();
    new_gallery_effect_layer(s, 1.0);
    pick_gallery_filter(s, *session, "filter.texture.texturizer", 1.0);
    s.layers[0].enabled = false;
    const ParamMap p = gallery_dialog_params(s);
    EXPECT_EQ(p.at("n"), 2.f);
    EXPECT_EQ(p.at("e1"), 41.f);  // Texturizer is the list's last filter
    EXPECT_EQ(p.at("on0"), 0.f);
    const GalleryStack stack = read_gallery_stack(p);
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[0].op_id, "filter.artistic.cutout");
    EXPECT_FALSE(stack[0].enabled);
    EXPECT_EQ(stack[1].params, s.layers[1].page.values);
    // Loading it back selects the top layer.
    GalleryState again = open(p);
    ASSERT_EQ(again.layers.size(), 2u);
    EXPECT_EQ(again.selected, 1u);
    EXPECT_EQ(gallery_dialog_params(again), p);
}

TEST_F(FilterGalleryState, AFilterSwitchedAwayKeepsItsValues) {
    GalleryState s = open();
    ASSERT_FALSE(s.layers[0].page.values.empty());
    const std::string key = s.layers[0].page.values.begin()->first;
    s.layers[0].page.values[key] += 1.f;
    const ParamMap edited = s.layers[0].page.values;
    pick_gallery_filter(s, *session, "filter.artistic.sponge", 1.0);
    EXPECT_EQ(s.layers[0].filter_id, "filter.artistic.sponge");
    pick_gallery_filter(s, *session, "filter.artistic.cutout", 2.0);
    EXPECT_EQ(s.layers[0].page.values, edited);
    // Another layer choosing Cutout starts from the remembered values too.
    new_gallery_effect_layer(s, 3.0);
    pick_gallery_filter(s, *session, "filter.artistic.sponge", 3.0);
    pick_gallery_filter(s, *session, "filter.artistic.cutout", 3.0);
    EXPECT_EQ(s.layers[1].page.values, edited);
    // An id that is no gallery filter changes nothing.
    pick_gallery_filter(s, *session, "filter.blur.gaussian", 4.0);
    EXPECT_EQ(s.layers[1].filter_id, "filter.artistic.cutout");
}

TEST_F(FilterGalleryState, NewLayersGoAboveTheSelectedOne) {
    GalleryState s = open();
    new_gallery_effect_layer(s, 1.0);
    new_gallery_effect_layer(s, 1.0);
    pick_gallery_filter(s, *session, "filter.artistic.sponge", 1.0);  // the top one
    s.selected = 0;
    new_gallery_effect_layer(s, 1.0);
    ASSERT_EQ(s.layers.size(), 4u);
    EXPECT_EQ(s.selected, 1u);
    EXPECT_EQ(s.layers[3].filter_id, "filter.artistic.sponge");
    EXPECT_TRUE(s.dirty);
}

// The window holds no more layers than a stack keeps, so the stack shown is the stack applied.
TEST_F(FilterGalleryState, NoLayerPastTheMostAStackHolds) {
    GalleryState s = open();
    for (size_t i = 1; i < kMaxGalleryEffects + 3; ++i) apply_gallery_action(s, *session, "new", 1.0);
    ASSERT_EQ(s.layers.size(), kMaxGalleryEffects);
    const GalleryStack read = read_gallery_stack(gallery_dialog_params(s));
    EXPECT_EQ(read.size(), kMaxGalleryEffects);
}

TEST_F(FilterGalleryState, AMapWithoutKnownLayersKeepsTheStack) {
    GalleryState s = open();
    EXPECT_FALSE(load_gallery_params(s, *session, ParamMap{{"n", 2.f}, {"e0", 42.f}}));
    EXPECT_EQ(s.layers.size(), 1u);
    EXPECT_EQ(gallery_filters_in_category("filter.stylize."), std::vector<std::string>{"filter.stylize.glowing_edges"});
}

// While an edit waits out its pause the dialog asks for the frame that ends it, 130 ms on
// (it does not wait for the idle wake); the update, worked out beside the frames, asks for
// frames that look for its end, and once shown for the next frame at once. Each case has a
// dialog of its own: an update begun by one case may end before the next case looks.
TEST(FilterGalleryPause, TheFrameThatEndsThePauseIsAskedForAhead) {
    start_core(CoreServices{});
    App app = test::windowed_app();
    DocView& view = test::add_core_doc(app, make_new_document("g", 16, 12, {1.f, 1.f, 1.f, 1.f}, 72.f));
    test::GuiContext gui;
    struct Case {
        double since_change;  // seconds
        std::optional<double> frame_after;
    };
    const Case cases[] = {{0.0, 0.13}, {0.1, 0.13}, {0.12, 0.03}, {0.5, 0.03}};
    std::optional<FilterGalleryDialog> dialog;
    for (const Case& c : cases) {
        std::optional<GalleryState> state =
            new_gallery_state(test::session_of(view), view.view_id, std::nullopt, std::nullopt);
        ASSERT_TRUE(state);
        dialog.reset();
        dialog.emplace(std::move(*state));
        dialog->state().dirty = true;
        dialog->state().last_change = ImGui::GetTime() - c.since_change;
        app.run.frame_after.reset();
        dialog->preview(app);
        EXPECT_EQ(app.run.frame_after, c.frame_after) << c.since_change;
        EXPECT_EQ(dialog->state().preview_count, 0u) << c.since_change;
    }
    // The update alone is shown once the work ends.
    for (int i = 0; i < 3000 && dialog->state().preview_count == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        app.run.frame_after.reset();
        dialog->preview(app);
    }
    EXPECT_EQ(dialog->state().preview_count, 1u);
    EXPECT_EQ(app.run.frame_after, 0.0);
}

}  // namespace
}  // namespace orvane
