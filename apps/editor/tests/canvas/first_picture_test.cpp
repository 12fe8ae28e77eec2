// An edit shown in a window: the frame that finds it shows a first picture of every chunk
// on screen at once, made from the layers reduced to the level; later frames replace it
// whole with the exact picture; nothing of the document changes on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <thread>

#include "base/numeric.h"
#include "canvas/core_session.h"
#include "canvas/display_textures.h"
#include "canvas/reduced_layers.h"
#include "canvas/visible_area_job.h"
#include "commands/core_startup.h"
#include "io/native/native_package.h"
#include "model/document.h"
#include "model/undo_steps_layers.h"
#include "support/recording_texture_host.h"

namespace orvane {
namespace {

using Host = test::RecordingTextureHost;

DocView view_at(uint32_t w, uint32_t h, float zoom, std::array<float, 4> background) {
    start_core(CoreServices{});
    auto made = new_document_view("doc", int32_t(w), int32_t(h), background, 72.f);
    DocView v = std::move(std::get<DocView>(made));
    v.zoom = zoom;
    return v;
}

EditSession& session_of(DocView& v) { return static_cast<CoreDocumentSession&>(*v.session).session(); }
Document& document_of(DocView& v) { return session_of(v).document; }

// What the window shows: each chunk's texels, in chunk order.
std::vector<std::vector<uint8_t>> shown(const DocView& v, const Host& host) {
    std::vector<std::vector<uint8_t>> out;
    for (const TextureChunk& chunk : v.textures) {
        const auto it = host.made.find(reinterpret_cast<uintptr_t>(chunk.texture.handle()));
        out.push_back(it == host.made.end() ? std::vector<uint8_t>() : it->second.rgba);
    }
    return out;
}

bool settled(const DocView& v) {
    if (v.texture_job || v.dirty_rect || v.texture_level != texture_level_for_zoom(v.zoom)) return false;
    for (const TextureChunk& chunk : v.textures)
        if (chunk.stale || chunk.in_flight) return false;
    return true;
}

// The texture work of one frame: textures made and parts written, a blank texture and the
// first piece filled into it counting as one.
size_t frame_work(const Host& host, size_t made, size_t fills, size_t updates, uintptr_t first_new) {
    size_t blanks_filled = 0;
    for (const auto& [id, texture] : host.made)
        if (id >= first_new && std::any_of(host.fills.begin() + std::ptrdiff_t(fills), host.fills.end(),
                                           [&](const Host::Update& f) { return f.id == id; }))
            ++blanks_filled;
    return host.made.size() - made - blanks_filled + host.fills.size() - fills + host.updates.size() - updates;
}

// The pictures of the frames that changed what the window shows, until nothing waits (and
// the most texture work one of those frames did, when asked).
std::vector<std::vector<std::vector<uint8_t>>> frames_until_settled(DocView& v, const std::shared_ptr<Host>& host,
                                                                     const Rect& visible,
                                                                     size_t* most_work_in_a_frame = nullptr) {
    std::vector<std::vector<std::vector<uint8_t>>> pictures;
    for (int i = 0; i < 100000 && !settled(v); ++i) {
        const auto before = shown(v, *host);
        const size_t made = host->made.size(), fills = host->fills.size(), updates = host->updates.size();
        const uintptr_t first_new = host->next;
        update_view_textures_within(v, host, visible, 0.0);
        if (most_work_in_a_frame)
            *most_work_in_a_frame =
                std::max(*most_work_in_a_frame, frame_work(*host, made, fills, updates, first_new));
        if (auto now = shown(v, *host); now != before) pictures.push_back(std::move(now));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pictures;
}

// The textures a windowless run makes of the document as it is now (at the view's zoom, or
// at `zoom`).
std::vector<std::vector<uint8_t>> exact_picture(const DocView& v, std::optional<float> zoom = std::nullopt) {
    DocView fresh = view_at(1, 1, zoom.value_or(v.zoom), {1, 1, 1, 1});
    fresh.session = v.session->duplicate("exact");
    auto host = std::make_shared<Host>();
    update_view_textures(fresh, host);
    return shown(fresh, *host);
}

std::vector<uint8_t> saved_bytes(const DocView& v) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(write_native_bytes(*v.session->document(), bytes).ok());
    return bytes;
}

Rgba pattern_pixel(int32_t x, int32_t y) {
    return Rgba{float((x * 7 + y) % 256) / 255.f, float((y * 5) % 256) / 255.f, float((x ^ y) % 256) / 255.f,
                float((x + 3 * y) % 5) / 4.f};
}

// One layer over nothing at level 2, its opacity halved: the first picture is the reduced
// layer (colours weighted by alpha, alpha the plain box mean) with the halved opacity,
// worked out here texel by texel; then the exact picture comes whole, byte for byte that of
// a windowless run.
TEST(FirstPicture, AnOpacityChangeShowsTheReducedLayerAtOnceThenTheExactPicture) {
    constexpr uint32_t kW = 1500, kH = 1100;
    DocView v = view_at(kW, kH, 0.25f, {0, 0, 0, 0});
    TileMap& tiles = *document_of(v).layers[0].tiles();
    for (int32_t y = 0; y < int32_t(kH); ++y)
        for (int32_t x = 0; x < int32_t(kW); ++x) tiles.write_pixel(x, y, pattern_pixel(x, y));
    auto host = std::make_shared<Host>();
    update_view_textures(v, host);
    ASSERT_EQ(v.texture_level, 2);
    const auto old_picture = shown(v, *host);

    LayerProps props = document_of(v).layers[0].props;
    props.opacity = 0.5f;
    ASSERT_TRUE(session_of(v).execute(std::make_unique<SetLayerProps>(document_of(v).layers[0].id, props)).ok());
    v.mark_changed();
    const Rect visible{0, 0, int32_t(kW), int32_t(kH)};
    update_view_textures_within(v, host, visible, 0.0);
    const auto first = shown(v, *host);

    const float opacity = quantize_opacity(0.5f);
    for (size_t i = 0; i < v.textures.size(); ++i) {
        const TextureChunk& chunk = v.textures[i];
        ASSERT_EQ(first[i].size(), size_t(chunk.width) * chunk.height * 4) << i;
        for (uint32_t ty = 0; ty < chunk.height; ++ty)
            for (uint32_t tx = 0; tx < chunk.width; ++tx) {
                float sr = 0, sg = 0, sb = 0, sa = 0;
                int n = 0;
                for (int32_t y = chunk.cell.y + int32_t(ty) * 4; y < std::min(chunk.cell.y + int32_t(ty) * 4 + 4, int32_t(kH)); ++y)
                    for (int32_t x = chunk.cell.x + int32_t(tx) * 4; x < std::min(chunk.cell.x + int32_t(tx) * 4 + 4, int32_t(kW)); ++x) {
                        const Rgba p = pattern_pixel(x, y);
                        sr += p.r * p.a;
                        sg += p.g * p.a;
                        sb += p.b * p.a;
                        sa += p.a;
                        ++n;
                    }
                const uint8_t* t = first[i].data() + (size_t(ty) * chunk.width + tx) * 4;
                const float a = sa / float(n) * opacity;
                const uint8_t want_a = preview_byte(a);
                ASSERT_EQ(t[3], want_a) << i << " " << tx << "," << ty;
                if (want_a == 0) continue;
                ASSERT_NEAR(t[0], preview_byte(sr / sa), 1) << i << " " << tx << "," << ty;
                ASSERT_NEAR(t[1], preview_byte(sg / sa), 1) << i << " " << tx << "," << ty;
                ASSERT_NEAR(t[2], preview_byte(sb / sa), 1) << i << " " << tx << "," << ty;
            }
    }
    EXPECT_NE(first, old_picture);
    const auto later = frames_until_settled(v, host, visible);
    ASSERT_EQ(later.size(), 1u);  // the exact picture, whole in one frame
    EXPECT_EQ(later[0], exact_picture(v));
    // The document saves as one edited without any frame drawn.
    DocView twin = view_at(kW, kH, 0.25f, {0, 0, 0, 0});
    document_of(twin).layers[0] = document_of(v).layers[0];
    EXPECT_EQ(saved_bytes(v), saved_bytes(twin));
}

// A styled document of a few layers at level 1: a drop shadow and a stroke, a group with a
// Multiply layer, a Dissolve layer.
DocView styled_view() {
    DocView v = view_at(1800, 1300, 0.5f, {1, 1, 1, 1});
    Document& doc = document_of(v);
    auto block = [&](const char* name, int32_t x0, int32_t y0, int32_t w, int32_t h, Rgba c) {
        Layer l = doc.new_raster_layer(name);
        for (int32_t y = y0; y < y0 + h; ++y)
            for (int32_t x = x0; x < x0 + w; ++x) l.tiles()->write_pixel(x, y, c);
        return l;
    };
    Layer styled = block("Styled", 200, 200, 700, 500, {0.8f, 0.3f, 0.2f, 1.f});
    styled.style = LayerStyle{};
    styled.style->drop_shadow = Shadow{};
    styled.style->drop_shadow->size = 10.f;
    styled.style->stroke = Stroke{};
    styled.style->stroke->size = 6.f;
    doc.layers.push_back(std::move(styled));
    Layer group = doc.new_group_layer("Group");
    Layer multiply = block("Multiply", 600, 500, 900, 600, {0.6f, 0.9f, 0.5f, 1.f});
    multiply.props.blend_mode = BlendMode::Multiply;
    group.children()->push_back(std::move(multiply));
    doc.layers.push_back(std::move(group));
    Layer dissolve = block("Dissolve", 1100, 100, 500, 400, {0.1f, 0.3f, 0.9f, 1.f});
    dissolve.props.blend_mode = BlendMode::Dissolve;
    dissolve.props.opacity = 0.6f;
    doc.layers.push_back(std::move(dissolve));
    return v;
}

// Mean and largest difference of two pictures' bytes, and the share of texels that differ
// from `old` by more than 8 in some channel where `exact` does by more than 64.
struct Comparison {
    double mean = 0;
    int largest = 0;
    double changed_missed = 0;
};
// Texels whose box meets `noisy` (Dissolve's layer) count only toward the last figure.
Comparison compare(const std::vector<std::vector<uint8_t>>& first, const std::vector<std::vector<uint8_t>>& exact,
                   const std::vector<std::vector<uint8_t>>& old, const DocView& v, const Rect& noisy) {
    Comparison c;
    size_t bytes = 0, should_change = 0, missed = 0;
    const int32_t step = 1 << v.texture_level;
    for (size_t i = 0; i < first.size(); ++i)
        for (size_t t = 0; t + 3 < first[i].size(); t += 4) {
            const Rect& cell = v.textures[i].cell;
            const int32_t x = cell.x + int32_t(t / 4 % v.textures[i].width) * step;
            const int32_t y = cell.y + int32_t(t / 4 / v.textures[i].width) * step;
            const bool in_noise = x + step > noisy.x && x < noisy.x + noisy.width && y + step > noisy.y &&
                                  y < noisy.y + noisy.height;
            int to_exact = 0, exact_to_old = 0, first_to_old = 0;
            for (size_t k = 0; k < 4; ++k) {
                const int d = std::abs(int(first[i][t + k]) - int(exact[i][t + k]));
                if (!in_noise) {
                    c.mean += d;
                    c.largest = std::max(c.largest, d);
                }
                to_exact = std::max(to_exact, d);
                exact_to_old = std::max(exact_to_old, std::abs(int(exact[i][t + k]) - int(old[i][t + k])));
                first_to_old = std::max(first_to_old, std::abs(int(first[i][t + k]) - int(old[i][t + k])));
            }
            if (!in_noise) bytes += 4;
            if (exact_to_old > 64) {
                ++should_change;
                if (first_to_old <= 8) ++missed;
            }
        }
    c.mean /= double(bytes);
    c.changed_missed = should_change ? double(missed) / double(should_change) : 1.0;
    return c;
}

Layer& layer_named(Document& doc, const std::string& name) {
    for (Layer& l : doc.layers)
        if (l.props.name == name) return l;
    return doc.layers[0];
}

// An eye toggle, an opacity change, a style's new stroke and an undo on the styled document:
// the first frame shows every chunk anew, close to the exact picture (stroke edges and
// Dissolve's noise differ at the level) and changed wherever the exact picture changes; the
// next frame that changes anything shows the exact picture whole; the saved bytes are those
// of the document as edited.
TEST(FirstPicture, EditsOfAStyledDocumentShowACloseFirstPictureThenTheExactOne) {
    DocView v = styled_view(), twin = styled_view();  // the twin is edited alike, never drawn
    auto host = std::make_shared<Host>();
    update_view_textures(v, host);
    ASSERT_EQ(v.texture_level, 1);
    const Rect visible{0, 0, 1800, 1300};
    auto props_step = [](DocView& d, const std::string& name, auto change) {
        Layer& l = layer_named(document_of(d), name);
        LayerProps props = l.props;
        change(props);
        EXPECT_TRUE(session_of(d).execute(std::make_unique<SetLayerProps>(l.id, props)).ok());
    };
    struct Case {
        const char* what;
        std::function<void(DocView&)> edit;
    };
    const std::vector<Case> cases = {
        {"eye", [&](DocView& d) { props_step(d, "Group", [](LayerProps& p) { p.visible = false; }); }},
        {"opacity", [&](DocView& d) { props_step(d, "Styled", [](LayerProps& p) { p.opacity = 0.3f; }); }},
        {"style", [](DocView& d) {
             Layer& l = layer_named(document_of(d), "Styled");
             l.style->stroke->size = 12.f;
             l.style->stroke->color = Rgb{0.f, 0.f, 1.f};
         }},
        {"undo", [](DocView& d) { EXPECT_TRUE(session_of(d).undo().ok()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto old = shown(v, *host);
        c.edit(v);
        c.edit(twin);
        v.mark_changed();
        update_view_textures_within(v, host, visible, 0.0);
        const auto first = shown(v, *host);
        const auto exact = exact_picture(v);
        for (size_t i = 0; i < first.size(); ++i) {
            if (exact[i] != old[i]) {
                EXPECT_NE(first[i], old[i]) << "chunk " << i << " shows the old picture";
            }
        }
        const Comparison d = compare(first, exact, old, v, Rect{1100, 100, 500, 400});
        EXPECT_LE(d.mean, 0.1);
        EXPECT_LE(d.largest, 64);
        EXPECT_LE(d.changed_missed, 0.01);
        const auto later = frames_until_settled(v, host, visible);
        ASSERT_EQ(later.size(), 1u);
        EXPECT_EQ(later[0], exact);
        EXPECT_EQ(saved_bytes(v), saved_bytes(twin));
    }
}

// The first picture the old textures of `v` would get whole: every chunk's cell composited
// from the document's layers reduced afresh.
std::vector<std::vector<uint8_t>> reduced_picture(const DocView& v) {
    ReducedLayers fresh;
    const std::optional<Document> reduced = fresh.document_at(*v.session->document(), v.texture_level);
    EXPECT_TRUE(reduced);
    std::vector<std::vector<uint8_t>> out;
    for (const TextureChunk& chunk : v.textures) out.push_back(reduced_texels_of_rect(*reduced, chunk.cell, v.texture_level).rgba);
    return out;
}

// A view whose chunks are partly off screen, its host asking updates on a grid of 4 texels:
// the first frame shows every texel on screen anew (those of the reduced layers), the
// texels farther off screen than that grid keep the old picture, and the next frame that
// changes anything shows the exact picture whole.
TEST(FirstPicture, OnlyThePartOnScreenIsDrawnFirstThenTheExactPictureWhole) {
    DocView v = styled_view();
    auto host = std::make_shared<Host>();
    host->alignment = 4;
    update_view_textures(v, host);
    ASSERT_EQ(v.texture_level, 1);
    ASSERT_EQ(v.textures.size(), 4u);
    const Rect visible{301, 603, 1001, 598};  // meets every chunk, none whole
    const auto old = shown(v, *host);
    layer_named(document_of(v), "Styled").props.opacity = 0.3f;
    layer_named(document_of(v), "Background").tiles()->write_pixel(0, 0, Rgba{0, 0, 0, 1});
    v.mark_changed();
    update_view_textures_within(v, host, visible, 0.0);
    const auto first = shown(v, *host);
    const auto want = reduced_picture(v);
    constexpr int32_t kStep = 2, kGrid = kStep * 4;
    size_t on_screen = 0, changed = 0;
    for (size_t i = 0; i < v.textures.size(); ++i) {
        const TextureChunk& chunk = v.textures[i];
        ASSERT_EQ(first[i].size(), old[i].size());
        for (uint32_t ty = 0; ty < chunk.height; ++ty)
            for (uint32_t tx = 0; tx < chunk.width; ++tx) {
                const int32_t x = chunk.cell.x + int32_t(tx) * kStep, y = chunk.cell.y + int32_t(ty) * kStep;
                const size_t at = (size_t(ty) * chunk.width + tx) * 4;
                const std::vector<uint8_t> got(first[i].begin() + at, first[i].begin() + at + 4);
                if (x + kStep > visible.x && x < visible.x + visible.width && y + kStep > visible.y &&
                    y < visible.y + visible.height) {
                    ++on_screen;
                    ASSERT_EQ(got, std::vector<uint8_t>(want[i].begin() + at, want[i].begin() + at + 4))
                        << "chunk " << i << " texel " << tx << "," << ty;
                    changed += got != std::vector<uint8_t>(old[i].begin() + at, old[i].begin() + at + 4);
                } else if (x + kStep + kGrid <= visible.x || x >= visible.x + visible.width + kGrid ||
                           y + kStep + kGrid <= visible.y || y >= visible.y + visible.height + kGrid) {
                    ASSERT_EQ(got, std::vector<uint8_t>(old[i].begin() + at, old[i].begin() + at + 4))
                        << "chunk " << i << " texel " << tx << "," << ty << " is off screen";
                }
            }
    }
    EXPECT_GT(on_screen, 0u);
    EXPECT_GT(changed, on_screen / 10);
    const auto later = frames_until_settled(v, host, visible);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0], exact_picture(v));
}

// The texels of `picture` whose box meets `area` that differ from those of `want` in chunk i.
size_t texels_unlike(const std::vector<std::vector<uint8_t>>& picture, const std::vector<std::vector<uint8_t>>& want,
                     const DocView& v, size_t i, const Rect& area) {
    const int32_t step = 1 << v.texture_level;
    const TextureChunk& chunk = v.textures[i];
    if (picture[i].size() != want[i].size()) return size_t(chunk.width) * chunk.height;  // another level
    size_t unlike = 0;
    for (uint32_t ty = 0; ty < chunk.height; ++ty)
        for (uint32_t tx = 0; tx < chunk.width; ++tx) {
            const int32_t x = chunk.cell.x + int32_t(tx) * step, y = chunk.cell.y + int32_t(ty) * step;
            if (x + step <= area.x || x >= area.x + area.width || y + step <= area.y || y >= area.y + area.height)
                continue;
            const size_t at = (size_t(ty) * chunk.width + tx) * 4;
            unlike += !std::equal(picture[i].begin() + at, picture[i].begin() + at + 4, want[i].begin() + at);
        }
    return unlike;
}

// A pan or zoom after an edit's first picture, before the exact picture is all in: in the
// frame that brings it on screen, every chunk part still to be drawn exactly shows the
// first picture (the layers reduced afresh), every other the exact one, never the old
// texels; the job under way goes on, and the exact picture comes whole (at the zoom's level
// after a zoom out across levels). The edit's first frame shows only chunk 0 (1024² at the
// corner); the pans reach further into chunk 0, which its job draws, onto the chunks
// waiting behind that job, and onto those chunks while a second job draws them; the zoom
// out shows the whole document.
TEST(FirstPicture, WhatAPanBringsOnScreenShowsTheNewDocumentInTheFrameThatShowsIt) {
    struct Case {
        const char* what;
        Rect panned;
        bool after_first_job;
        float zoom = 0.5f;
    };
    const Rect visible{100, 100, 800, 700};
    const std::vector<Case> cases = {
        {"into the chunk its job draws", Rect{20, 20, 1000, 900}, false},
        {"onto the chunks waiting behind the job", Rect{600, 500, 1000, 700}, false},
        {"onto the chunks a second job draws", Rect{1100, 100, 600, 800}, true},
        {"zoomed out to the next level", Rect{0, 0, 1800, 1300}, false, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int exercised = 0;
        // The jobs run beside the test, which may find a chunk already drawn when it pans:
        // a few more runs until one pans onto a chunk still waiting.
        for (int run = 0; run < 3 || (exercised == 0 && run < 12); ++run) {
            DocView v = styled_view();
            auto host = std::make_shared<Host>();
            host->alignment = 4;
            update_view_textures(v, host);
            ASSERT_EQ(v.textures.size(), 4u);
            layer_named(document_of(v), "Styled").props.opacity = 0.3f;
            layer_named(document_of(v), "Group").props.visible = false;
            v.mark_changed();
            update_view_textures_within(v, host, visible, 0.0);
            ASSERT_TRUE(v.first_picture_area);
            if (c.after_first_job) {
                for (int i = 0; i < 100000 && (v.textures[0].in_flight || v.textures[0].stale); ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    update_view_textures_within(v, host, visible, 0.0);
                }
                ASSERT_FALSE(v.textures[0].in_flight || v.textures[0].stale);
            }
            const std::shared_ptr<VisibleAreaJob> job = v.texture_job;
            std::vector<size_t> in_job;
            for (size_t i = 0; i < v.textures.size(); ++i)
                if (v.textures[i].in_flight) in_job.push_back(i);
            const auto old = shown(v, *host);
            v.zoom = c.zoom;
            update_view_textures_within(v, host, c.panned, 0.0);
            const auto now = shown(v, *host);
            const auto first = reduced_picture(v), exact = exact_picture(v, std::ldexp(1.f, -v.texture_level));
            for (size_t i = 0; i < v.textures.size(); ++i) {
                const bool waiting = v.textures[i].in_flight || v.textures[i].stale;
                if (waiting && texels_unlike(old, first, v, i, c.panned) > 0) ++exercised;
                EXPECT_EQ(texels_unlike(now, waiting ? first : exact, v, i, c.panned), 0u)
                    << "chunk " << i << (waiting ? " is not the first picture" : " is not the exact picture");
            }
            // The job's chunks are still its own, or show what it drew.
            for (const size_t i : in_job) {
                if (v.texture_job == job) continue;
                EXPECT_FALSE(v.textures[i].in_flight || v.textures[i].stale) << "the pan dropped the job under way";
            }
            // The last picture is the exact one: a later frame's, or the pan's own when
            // nothing was left to draw.
            const auto later = frames_until_settled(v, host, c.panned);
            EXPECT_EQ(later.empty() ? shown(v, *host) : later.back(), exact_picture(v));
        }
        EXPECT_GT(exercised, 0) << "the exact picture came before every pan";
    }
}

// Once a window has drawn a view's textures, and again once it has drawn an edit of
// pixels, the layers are reduced to the level beside the frames: the next eye toggle's first
// picture reduces no map itself, and it is the picture of layers reduced afresh.
TEST(FirstPicture, TheLayersAreReducedBeforeTheFirstEdit) {
    const Rect visible{0, 0, 1800, 1300};
    for (const bool painted : {false, true}) {
        SCOPED_TRACE(painted ? "after painting" : "after opening");
        DocView v = styled_view();
        auto host = std::make_shared<Host>();
        update_view_textures_within(v, host, visible, 0.0);  // the view's first textures, as a window makes them
        frames_until_settled(v, host, visible);
        ASSERT_EQ(v.texture_level, 1);
        if (painted) {  // a stroke's dabs, drawn by the frames' own path, then its end
            auto stroke = BrushStroke::prepare(document_of(v), layer_named(document_of(v), "Styled").id,
                                               BrushParams{}, StrokeSample{});
            ASSERT_TRUE(stroke.ok());
            v.stroke.emplace(std::move(stroke).value());
            TileMap& tiles = *layer_named(document_of(v), "Styled").tiles();
            for (int32_t y = 100; y < 1200; ++y)
                for (int32_t x = 100; x < 1700; ++x) tiles.write_pixel(x, y, Rgba{0.2f, 0.9f, 0.4f, 1.f});
            v.mark_changed();
            frames_until_settled(v, host, visible);
            v.stroke.reset();
            update_view_textures_within(v, host, visible, 0.0);
        }
        ASSERT_TRUE(v.reduced_layers);
        ASSERT_TRUE(v.reduced_layers->reducing_ahead());
        layer_named(document_of(v), "Group").props.visible = false;
        v.mark_changed();
        update_view_textures_within(v, host, visible, 0.0);
        EXPECT_EQ(v.reduced_layers->last_reduced(), 0u);
        EXPECT_EQ(shown(v, *host), reduced_picture(v));
        const auto later = frames_until_settled(v, host, visible);
        ASSERT_EQ(later.size(), 1u);
        EXPECT_EQ(later[0], exact_picture(v));
    }
}

// A first picture beyond a frame's share (a large view of several layers, one with a drop
// shadow): the frame that finds the edit keeps the old picture and starts no exact job; a
// later frame shows the reduced layers' picture in every chunk at once, then the exact
// picture comes whole.
// The view's first textures settled, then `edit` (one step) with the view marked changed:
// the frame that finds it keeps the old picture and starts no exact job while the first
// picture is composited beside the frames; it then appears in every chunk at once, and the
// exact picture follows whole.
void expect_first_picture_made_beside_the_frames(DocView& v, const std::function<void(Document&)>& edit) {
    const Document& doc = document_of(v);
    auto host = std::make_shared<Host>();
    const Rect visible{0, 0, int32_t(doc.width), int32_t(doc.height)};
    update_view_textures_within(v, host, visible, 0.0);
    frames_until_settled(v, host, visible);
    ASSERT_EQ(v.texture_level, 1);
    ASSERT_FALSE(first_picture_fits_frame(doc, visible, 1));
    const auto old = shown(v, *host);

    edit(document_of(v));
    v.mark_changed();
    update_view_textures_within(v, host, visible, 0.0);
    EXPECT_EQ(shown(v, *host), old);
    ASSERT_TRUE(v.reduced_layers);
    EXPECT_TRUE(v.reduced_layers->composing_ahead());
    EXPECT_FALSE(v.texture_job);

    // The first picture's new textures are made a frame's share at a time (one at a share
    // of nothing), the old picture shown meanwhile, then all shown in one frame.
    size_t most_work = 0;
    const auto later = frames_until_settled(v, host, visible, &most_work);
    EXPECT_LE(most_work, 1u) << "a frame made the textures of several cells";
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(later[0], reduced_picture(v));
    EXPECT_EQ(later[1], exact_picture(v));
}

// The named layer's opacity set as one step of the view's session.
void set_opacity(DocView& v, Document& d, const std::string& name, float opacity) {
    Layer& layer = layer_named(d, name);
    LayerProps props = layer.props;
    props.opacity = opacity;
    ASSERT_TRUE(session_of(v).execute(std::make_unique<SetLayerProps>(layer.id, props)).ok());
}

// An opacity step of one of three blocks, one with a shadow, on 2048 × 2048.
TEST(FirstPicture, AFirstPictureBeyondAFrameIsMadeBesideTheFramesThenShownWhole) {
    DocView v = view_at(2048, 2048, 0.5f, {1, 1, 1, 1});
    Document& doc = document_of(v);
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
    expect_first_picture_made_beside_the_frames(v, [&](Document& d) { set_opacity(v, d, "Block 1", 0.4f); });
}

// A layer of the test pattern over [x0, x1) × [y0, y1).
Layer patterned_layer(Document& doc, const char* name, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    Layer l = doc.new_raster_layer(name);
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) l.tiles()->write_pixel(x, y, pattern_pixel(x, y));
    return l;
}

// Few layers whose effects' planes are beyond a frame, so their opacity step is shown the
// same way: one block on 1600 × 1600 whose wide stroke and far shadow reach hundreds of
// pixels around it, and one photo-sized layer with a single bevel over the whole picture.
TEST(FirstPicture, EffectsBeyondAFrameAreComposedBesideTheFrames) {
    struct Case {
        const char* name;
        int32_t size;
        Rect content;
        std::function<void(LayerStyle&)> style;
    };
    const std::vector<Case> cases = {
        {"a wide stroke and a far shadow", 1600, Rect{400, 400, 600, 600},
         [](LayerStyle& style) {
             style.stroke = Stroke{};
             style.stroke->size = 200.f;
             style.outer_glow = Glow{};
             style.outer_glow->size = 60.f;
             style.drop_shadow = Shadow{};
             style.drop_shadow->distance = 500.f;
             style.drop_shadow->size = 20.f;
         }},
        {"one bevel over a whole picture", 2048, Rect{0, 0, 2048, 2048},
         [](LayerStyle& style) { style.bevel = Bevel{}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocView v = view_at(uint32_t(c.size), uint32_t(c.size), 0.5f, {1, 1, 1, 1});
        Document& doc = document_of(v);
        const Rect& r = c.content;
        Layer l = patterned_layer(doc, "Poster", r.x, r.y, r.x + r.width, r.y + r.height);
        l.style = LayerStyle{};
        c.style(*l.style);
        doc.layers.push_back(std::move(l));
        expect_first_picture_made_beside_the_frames(v, [&](Document& d) { set_opacity(v, d, "Poster", 0.5f); });
    }
}

// A second edit while the first one's exact job is still compositing (a photo-sized layer
// with a drop shadow): the frame that finds it shows its first picture and lets the old job
// go without waiting for it to reach its next check of the stop flag; a later frame joins
// it once it has ended, and the exact picture of the second edit comes whole.
TEST(FirstPicture, AnEditDuringTheExactJobLetsTheOldJobEndBesideTheFrames) {
    DocView v = view_at(2400, 2400, 0.25f, {1, 1, 1, 1});
    Document& doc = document_of(v);
    Layer l = patterned_layer(doc, "Photo", 0, 0, 2400, 2400);
    l.style = LayerStyle{};
    l.style->drop_shadow = Shadow{};
    l.style->drop_shadow->size = 40.f;
    doc.layers.push_back(std::move(l));
    auto host = std::make_shared<Host>();
    const Rect visible{0, 0, 2400, 2400};
    update_view_textures_within(v, host, visible, 0.0);
    frames_until_settled(v, host, visible);
    ASSERT_EQ(v.texture_level, 2);
    ASSERT_TRUE(first_picture_fits_frame(doc, visible, 2));

    set_opacity(v, document_of(v), "Photo", 0.5f);
    v.mark_changed();
    update_view_textures_within(v, host, visible, 0.0);
    ASSERT_TRUE(v.texture_job);
    const std::weak_ptr<VisibleAreaJob> first_job = v.texture_job;
    const auto first_picture = shown(v, *host);

    set_opacity(v, document_of(v), "Photo", 0.2f);
    v.mark_changed();
    update_view_textures_within(v, host, visible, 0.0);
    EXPECT_NE(shown(v, *host), first_picture);  // the second edit's first picture, in this frame
    EXPECT_FALSE(first_job.expired()) << "the frame waited for the job it let go";
    EXPECT_NE(v.texture_job, first_job.lock());

    frames_until_settled(v, host, visible);
    for (int i = 0; i < 100000 && jobs_still_ending() != 0; ++i) {
        update_view_textures_within(v, host, visible, 0.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(jobs_still_ending(), 0u);
    EXPECT_TRUE(first_job.expired());
    EXPECT_EQ(shown(v, *host), exact_picture(v));
}

// An eye toggle reduces no layer again; a painted layer only itself.
TEST(FirstPicture, ReducedLayersAreKeptByTheirPixels) {
    DocView v = styled_view();
    Document& doc = document_of(v);
    ReducedLayers reduced;
    ASSERT_TRUE(reduced.document_at(doc, 1));
    EXPECT_EQ(reduced.last_reduced(), 4u);  // background, styled, multiply, dissolve (a group has none)
    layer_named(doc, "Group").props.visible = false;
    ASSERT_TRUE(reduced.document_at(doc, 1));
    EXPECT_EQ(reduced.last_reduced(), 0u);
    layer_named(doc, "Dissolve").tiles()->write_pixel(3, 3, Rgba{1, 0, 0, 1});
    const std::optional<Document> at_level = reduced.document_at(doc, 1);
    ASSERT_TRUE(at_level);
    EXPECT_EQ(reduced.last_reduced(), 1u);
    EXPECT_EQ(at_level->width, 900u);
    EXPECT_EQ(at_level->height, 650u);
    EXPECT_FLOAT_EQ(layer_named(const_cast<Document&>(*at_level), "Styled").style->stroke->size, 3.f);
    EXPECT_FLOAT_EQ(layer_named(const_cast<Document&>(*at_level), "Styled").style->drop_shadow->size, 5.f);
    EXPECT_FLOAT_EQ(layer_named(doc, "Styled").style->stroke->size, 6.f);
}

// A dialog's own reduced layers start from the canvas's: what the canvas kept at the level
// is not reduced again, a layer painted since is, and another level takes nothing.
TEST(FirstPicture, ReducedLayersKeptFromAnotherReduceOnlyTheRest) {
    DocView v = styled_view();
    Document& doc = document_of(v);
    ReducedLayers canvas;
    const std::optional<Document> shown = canvas.document_at(doc, 1);
    ASSERT_TRUE(shown);
    ReducedLayers dialog;
    dialog.keep_from(canvas, doc, 1);
    const std::optional<Document> kept = dialog.document_at(doc, 1);
    ASSERT_TRUE(kept);
    EXPECT_EQ(dialog.last_reduced(), 0u);
    EXPECT_TRUE(layer_named(const_cast<Document&>(*kept), "Dissolve")
                    .tiles()
                    ->shares_all_tiles_with(*layer_named(const_cast<Document&>(*shown), "Dissolve").tiles()));

    layer_named(doc, "Dissolve").tiles()->write_pixel(3, 3, Rgba{1, 0, 0, 1});
    ReducedLayers after_paint;
    after_paint.keep_from(canvas, doc, 1);
    ASSERT_TRUE(after_paint.document_at(doc, 1));
    EXPECT_EQ(after_paint.last_reduced(), 1u);

    ReducedLayers other_level;
    other_level.keep_from(canvas, doc, 2);
    ASSERT_TRUE(other_level.document_at(doc, 2));
    EXPECT_EQ(other_level.last_reduced(), 4u);
}

// Where reduced layers cannot stand for the document (a vector mask here), while a brush
// stroke is under way (its dabs keep the frames' own path), or with first pictures off, the
// window keeps the old picture until the exact one comes whole.
TEST(FirstPicture, WithoutReducedLayersTheOldPictureStaysUntilTheExactOne) {
    enum class Case { vector_mask, stroke, switched_off };
    for (const Case c : {Case::vector_mask, Case::stroke, Case::switched_off}) {
        SCOPED_TRACE(c == Case::vector_mask ? "vector mask" : c == Case::stroke ? "stroke" : "switched off");
        const bool vector_mask = c != Case::switched_off;
        DocView v = styled_view();
        if (c == Case::vector_mask) layer_named(document_of(v), "Dissolve").vector_mask = VectorMask{};
        if (c == Case::stroke) {
            auto stroke = BrushStroke::prepare(document_of(v), layer_named(document_of(v), "Styled").id,
                                               BrushParams{}, StrokeSample{});
            ASSERT_TRUE(stroke.ok());
            v.stroke.emplace(std::move(stroke).value());
        }
        set_first_pictures(vector_mask);
        auto host = std::make_shared<Host>();
        update_view_textures(v, host);
        const auto old = shown(v, *host);
        layer_named(document_of(v), "Group").props.visible = false;
        v.mark_changed();
        const Rect visible{0, 0, 1800, 1300};
        update_view_textures_within(v, host, visible, 0.0);
        EXPECT_EQ(shown(v, *host), old);
        const auto later = frames_until_settled(v, host, visible);
        ASSERT_EQ(later.size(), 1u);
        EXPECT_EQ(later[0], exact_picture(v));
        set_first_pictures(true);
    }
}

}  // namespace
}  // namespace orvane
