// The Shapes flyout's pictures over a texture host that records them: custom pictures are
// keyed by position, so a change of the custom list makes them again and a deleted
// shape's position never shows the picture of the shape it held before.
#include "panels/shapes_panel.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>

#include "app/app.h"
#include "settings/custom_shapes.h"
#include "support/app_fixture.h"
#include "support/gui_context.h"
#include "support/recording_texture_host.h"

namespace orvane {
namespace {

VecPath square(std::string name, float side) {
    VecPath p;
    p.name = std::move(name);
    SubPath sub;
    sub.closed = true;
    for (const Point2f corner : {Point2f{0, 0}, Point2f{side, 0}, Point2f{side, side}, Point2f{0, side}}) {
        Anchor a;
        a.p = a.i = a.o = corner;
        sub.anchors.push_back(a);
    }
    p.subpaths.push_back(std::move(sub));
    return p;
}

class ShapesPanelPictures : public ::testing::Test {
protected:
    void SetUp() override {
        app_.canvas.textures = host_;
    }
    void TearDown() override {
        publish_custom_shapes({});
        app_.thumbnail_textures.by_key.clear();
    }
    void frame() {
        test::HostFrame host(ImVec2(260, 800), "##shapes host");
        panel_.draw(app_);
    }
    // The picture the cache holds for custom position i: the id the host made it under.
    uintptr_t custom_picture(size_t i) {
        return reinterpret_cast<uintptr_t>(app_.thumbnail_textures.find("shape:1:" + std::to_string(i)));
    }
    test::GuiContext gui_{ImVec2(400, 800)};
    std::shared_ptr<test::RecordingTextureHost> host_ = std::make_shared<test::RecordingTextureHost>();
    App app_ = test::windowed_app();
    ShapesPanel panel_;
};

TEST_F(ShapesPanelPictures, ACustomListChangeMakesTheCustomPicturesAgain) {
    const size_t builtin_presets = all_shape_presets().size();
    publish_custom_shapes({square("Small", 10.f), square("Big", 100.f)});
    frame();
    const uintptr_t small_picture = custom_picture(builtin_presets);
    ASSERT_NE(small_picture, 0u);
    const size_t made = host_->made.size();
    frame();  // unchanged: only looked up
    EXPECT_EQ(host_->made.size(), made);
    EXPECT_EQ(custom_picture(builtin_presets), small_picture);
    // "Small" deleted: "Big" now stands at its position and gets its own picture; the
    // built-in shapes' pictures stay.
    const uintptr_t first_builtin = reinterpret_cast<uintptr_t>(app_.thumbnail_textures.find("shape:0:0"));
    publish_custom_shapes({square("Big", 100.f)});
    frame();
    EXPECT_NE(custom_picture(builtin_presets), small_picture);
    EXPECT_EQ(custom_picture(builtin_presets + 1), 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(app_.thumbnail_textures.find("shape:0:0")), first_builtin);
}

}  // namespace
}  // namespace orvane
