// An edit's first picture composited beside the frames (a dialog's Cancel on a large
// stack, an opacity step of a layer with a style) makes its new textures a frame's share
// at a time and shows them all in one frame: at a share of nothing each frame makes one
// texture, and the window changes picture once, never half old and half new, before the
// exact picture replaces it whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "canvas/core_session.h"
#include "canvas/display_textures.h"
#include "canvas/reduced_layers.h"
#include "commands/core_startup.h"
#include "model/document.h"
#include "model/undo_steps_layers.h"
#include "support/recording_texture_host.h"

namespace orvane {
namespace {

using Host = test::RecordingTextureHost;
using Picture = std::vector<std::vector<uint8_t>>;

constexpr int32_t kSide = 2048;  // four cells at level 1
const Rect kVisible{0, 0, kSide, kSide};

// Three blocks on white, the middle one with a drop shadow, at half size: its first
// picture is beyond a frame's share, so it is composited beside the frames.
DocView blocks_view() {
    start_core(CoreServices{});
    auto made = new_document_view("doc", kSide, kSide, {1, 1, 1, 1}, 72.f);
    DocView v = std::move(std::get<DocView>(made));
    v.zoom = 0.5f;
    Document& doc = static_cast<CoreDocumentSession&>(*v.session).session().document;
    for (int32_t i = 0; i < 3; ++i) {
        Layer l = doc.new_raster_layer("Block " + std::to_string(i));
        for (int32_t y = 300 + i * 400; y < 700 + i * 400; ++y)
            for (int32_t x = 200 + i * 500; x < 900 + i * 500; ++x)
                l.tiles()->write_pixel(x, y, Rgba{0.3f * float(i), 0.5f, 0.9f, 1.f});
        if (i == 1) {
            l.style = LayerStyle{};
            l.style->drop_shadow = Shadow{};
            l.style->drop_shadow->size = 10.f;
        }
        doc.layers.push_back(std::move(l));
    }
    return v;
}

Picture shown(const DocView& v, const Host& host) {
    Picture out;
    for (const TextureChunk& chunk : v.textures) {
        const auto it = host.made.find(reinterpret_cast<uintptr_t>(chunk.texture.handle()));
        out.push_back(it == host.made.end() ? std::vector<uint8_t>() : it->second.rgba);
    }
    return out;
}

bool settled(const DocView& v) {
    if (v.texture_job || v.dirty_rect || v.first_picture_area || v.texture_level != texture_level_for_zoom(v.zoom))
        return false;
    if (v.reduced_layers && v.reduced_layers->composing_ahead()) return false;
    for (const TextureChunk& chunk : v.textures)
        if (chunk.stale || chunk.in_flight) return false;
    return true;
}

// What the frames did: the pictures that changed what the window shows, and the most
// textures or pieces of texture one frame made.
struct Frames {
    std::vector<Picture> pictures;
    size_t most_made_in_a_frame = 0;
};

template <class Done>
Frames frames_at_no_share(DocView& v, Host& host, const std::shared_ptr<Host>& shared, Done&& done) {
    Frames frames;
    for (int i = 0; i < 100000 && !done(); ++i) {
        const Picture before = shown(v, host);
        const size_t textures = host.made.size(), fills = host.fills.size(), updates = host.updates.size();
        const uintptr_t first_new = host.next;
        update_view_textures_within(v, shared, kVisible, 0.0);
        // A blank texture and the first piece filled into it are one piece of work.
        size_t blanks_filled = 0;
        for (const auto& [id, made] : host.made)
            if (id >= first_new && std::any_of(host.fills.begin() + std::ptrdiff_t(fills), host.fills.end(),
                                               [&](const Host::Update& f) { return f.id == id; }))
                ++blanks_filled;
        const size_t work = host.made.size() - textures - blanks_filled + host.fills.size() - fills +
                            host.updates.size() - updates;
        frames.most_made_in_a_frame = std::max(frames.most_made_in_a_frame, work);
        if (Picture now = shown(v, host); now != before) frames.pictures.push_back(std::move(now));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return frames;
}

Picture reduced_picture(const DocView& v) {
    ReducedLayers fresh;
    const std::optional<Document> reduced = fresh.document_at(*v.session->document(), v.texture_level);
    EXPECT_TRUE(reduced);
    Picture out;
    for (const TextureChunk& chunk : v.textures)
        out.push_back(reduced_texels_of_rect(*reduced, chunk.cell, v.texture_level).rgba);
    return out;
}

Picture exact_picture(const DocView& v) {
    auto made = new_document_view("exact", 1, 1, {1, 1, 1, 1}, 72.f);
    DocView fresh = std::move(std::get<DocView>(made));
    fresh.zoom = v.zoom;
    fresh.session = v.session->duplicate("exact");
    auto host = std::make_shared<Host>();
    update_view_textures(fresh, host);
    return shown(fresh, *host);
}

TEST(WholePictureFrames, AFirstPictureComposedBesideTheFramesLandsATextureAFrameThenShowsWhole) {
    DocView v = blocks_view();
    auto host = std::make_shared<Host>();
    frames_at_no_share(v, *host, host, [&] { return settled(v); });
    ASSERT_EQ(v.texture_level, 1);
    const Document& doc = *v.session->document();
    ASSERT_FALSE(first_picture_fits_frame(doc, kVisible, 1));

    Document& edited = static_cast<CoreDocumentSession&>(*v.session).session().document;
    Layer& block = edited.layers[2];
    ASSERT_EQ(block.props.name, "Block 1");
    LayerProps props = block.props;
    props.opacity = 0.4f;
    ASSERT_TRUE(static_cast<CoreDocumentSession&>(*v.session)
                    .session()
                    .execute(std::make_unique<SetLayerProps>(block.id, props))
                    .ok());
    v.mark_changed();
    const Frames frames = frames_at_no_share(v, *host, host, [&] { return settled(v); });
    EXPECT_LE(frames.most_made_in_a_frame, 1u) << "a frame made the textures of several cells";
    ASSERT_EQ(frames.pictures.size(), 2u);
    EXPECT_EQ(frames.pictures[0], reduced_picture(v));
    EXPECT_EQ(frames.pictures[1], exact_picture(v));
}

}  // namespace
}  // namespace orvane
