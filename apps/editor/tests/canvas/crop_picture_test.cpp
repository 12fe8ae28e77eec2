// A crop seen in a window: while the new size's picture is made beside the frames, the
// frames draw the old picture moved to where its pixels lie now (no empty checkerboard);
// the frame that finds every chunk on screen drawn shows the new picture whole, never old
// and new chunks together.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "canvas/canvas_picture.h"
#include "canvas/core_session.h"
#include "canvas/display_textures.h"
#include "commands/core_startup.h"
#include "image/crop.h"
#include "model/document.h"
#include "support/gui_context.h"
#include "support/recording_texture_host.h"

namespace orvane {
namespace {

using Host = test::RecordingTextureHost;

EditSession& session_of(DocView& v) { return static_cast<CoreDocumentSession&>(*v.session).session(); }

DocView patterned_view(int32_t side) {
    start_core(CoreServices{});
    auto made = new_document_view("doc", side, side, {1, 1, 1, 1}, 72.f);
    DocView v = std::move(std::get<DocView>(made));
    v.zoom = 0.5f;
    Document& doc = session_of(v).document;
    Layer l = doc.new_raster_layer("Pattern");
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x)
            l.tiles()->write_pixel(x, y, Rgba{float((x * 7 + y) % 256) / 255.f, float((y * 5) % 256) / 255.f,
                                              float((x ^ y) % 256) / 255.f, 1.f});
    doc.layers.push_back(std::move(l));
    return v;
}

std::vector<uint8_t> texels_of(const Host& host, platform::TextureHandle t) {
    const auto it = host.made.find(reinterpret_cast<uintptr_t>(t));
    return it == host.made.end() ? std::vector<uint8_t>() : it->second.rgba;
}

// The textures a windowless run makes of the document as it is now, at the view's zoom.
std::vector<std::vector<uint8_t>> exact_picture(const DocView& v) {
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

bool settled(const DocView& v) {
    if (v.texture_job || v.outgoing_picture) return false;
    for (const TextureChunk& chunk : v.textures)
        if (chunk.stale || chunk.in_flight) return false;
    return true;
}

class CropPicture : public ::testing::Test {
protected:
    // The textures one frame draws for the view's document area.
    std::set<platform::TextureHandle> drawn(const DocView& v) {
        ImGui::NewFrame();
        ImDrawList& painter = *ImGui::GetBackgroundDrawList();
        draw_document_chunks(v, painter, ImVec2(0.f, 0.f));
        std::set<platform::TextureHandle> out;
        for (const ImDrawCmd& c : painter.CmdBuffer)
            if (c.ElemCount > 0) out.insert(c.TextureId);
        ImGui::EndFrame();
        return out;
    }

    test::GuiContext gui_{ImVec2(2000.f, 2000.f)};
    std::shared_ptr<Host> host_ = std::make_shared<Host>();
};

TEST_F(CropPicture, TheOldPictureStandsInMovedUntilTheNewOneIsDrawnWhole) {
    DocView v = patterned_view(2048);
    const Rect before{0, 0, 2048, 2048};
    for (int i = 0; i < 100000 && (i == 0 || !settled(v)); ++i) {
        update_view_textures_within(v, host_, before, 0.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(settled(v));
    std::set<platform::TextureHandle> old;
    for (const TextureChunk& chunk : v.textures) old.insert(chunk.texture.handle());

    // What the crop tool does for an unturned box from (512, 256).
    ASSERT_TRUE(crop_to_rect(session_of(v), Rect{512, 256, 1024, 1536}, true).ok());
    v.resized_corner = std::array<int32_t, 2>{-512, -256};
    v.mark_changed();
    const Rect visible{0, 0, 1024, 1536};
    update_view_textures_within(v, host_, visible, 0.0);
    ASSERT_TRUE(v.texture_job) << "the new picture is made beside the frames";
    ASSERT_TRUE(shows_outgoing_picture(v));
    EXPECT_EQ(v.outgoing_picture->corner, (std::array<int32_t, 2>{-512, -256}));
    const std::set<platform::TextureHandle> first = drawn(v);
    EXPECT_FALSE(first.empty()) << "the frame draws a picture, not the bare checkerboard";
    for (platform::TextureHandle t : first) EXPECT_TRUE(old.count(t)) << "only the old chunks are drawn";
    // The old chunks meeting the crop: columns 0 and 1, both rows (cells of 1024 from 0).
    EXPECT_EQ(first.size(), 4u);

    bool showed_new = false;
    for (int i = 0; i < 100000 && !settled(v); ++i) {
        update_view_textures_within(v, host_, visible, 0.0);
        const std::set<platform::TextureHandle> now = drawn(v);
        const size_t old_drawn = size_t(std::count_if(now.begin(), now.end(), [&](auto t) { return old.count(t) > 0; }));
        ASSERT_TRUE(old_drawn == 0 || old_drawn == now.size()) << "old and new chunks in one frame";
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

}  // namespace
}  // namespace orvane
