#pragma once
// What the live-preview benchmarks share: a window's canvas (1090 × 795 points beside the
// toolbox, bars and panel column of a 1440 × 900 window) showing a 6000 × 4000 document at
// fit zoom through an App and a windowless texture host, its frames (the textures within
// a frame's share of time, then the rest of the frame), the test that the visible area is
// current, medians and the machine's load.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "app/app.h"
#include "canvas/core_session.h"
#include "canvas/display_textures.h"
#include "canvas/doc_view.h"
#include "photo_picture.h"
#include "settings/settings.h"
#include "tools/canvas_overlays.h"
#include "ui/windowless_textures.h"

namespace orvane::bench {

using Clock = std::chrono::steady_clock;
inline double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

inline constexpr int32_t kLiveWidth = 6000, kLiveHeight = 4000;
inline constexpr float kCanvasWidth = 1090.f, kCanvasHeight = 795.f;
inline constexpr double kFrameShareSeconds = 0.012;  // what a window's frame leaves for the textures
inline constexpr double kFrameGapSeconds = 0.004;    // the rest of a frame
inline constexpr int kPairs = 5;

// The machine's one-minute load, printed beside the figures it colours.
inline double load_average() {
    double load = 0;
    return getloadavg(&load, 1) == 1 ? load : -1;
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The photo picture over the whole 6000 × 4000 document, made once.
inline const TileMap& live_photo() {
    static const TileMap tiles = photo_tiles(kLiveWidth, kLiveHeight);
    return tiles;
}

// A 6000 × 4000 document whose one layer is the photo picture.
inline Document photo_document() {
    Document doc = make_new_document("photo", kLiveWidth, kLiveHeight, {1.f, 1.f, 1.f, 1.f}, 72.f);
    *doc.layers.front().tiles() = live_photo();
    return doc;
}

// A live-preview benchmark's alternated pairs: each pair's first picture beside the same work
// on the displayed level, its full preview beside the same with first pictures off, and the
// medians and ratios printed as counters.
struct PairedFigures {
    std::vector<double> first, full, before, alone, first_ratio, full_ratio;
    // Once a pair's four figures are in.
    void close_pair() {
        first_ratio.push_back(first.back() / alone.back());
        full_ratio.push_back(full.back() / before.back());
    }
    void report(benchmark::State& state, uint8_t level, double load_start) const {
        state.counters["level"] = level;
        state.counters["load_start"] = load_start;
        state.counters["load_end"] = load_average();
        state.counters["first_ms"] = median(first);
        state.counters["full_ms"] = median(full);
        state.counters["full_before_ms"] = median(before);
        state.counters["display_level_ms"] = median(alone);
        state.counters["ratio_first_to_display_level"] = median(first_ratio);
        state.counters["ratio_full_to_before"] = median(full_ratio);
    }
};

inline void frame_gap() { std::this_thread::sleep_for(std::chrono::duration<double>(kFrameGapSeconds)); }

struct LiveWindow {
    explicit LiveWindow(Document doc, std::optional<LayerId> active = std::nullopt) : app(make_app()) {
        auto session = std::make_unique<CoreDocumentSession>(std::move(doc));
        core = session.get();
        core->session().active_layer = active.value_or(core->session().document.layers.front().id);
        app.add_document(open_document_view(std::move(session), std::nullopt));
        app.canvas.textures = host;
        view().fit_on_screen(kCanvasWidth, kCanvasHeight);
        view().needs_fit = false;
        update_view_textures(view(), host);
        host->end_frame();
    }
    static App make_app() {
        Settings s = default_settings();
        s.test_run = true;
        s.lang = "en";
        return App::make(s, false);
    }
    DocView& view() { return app.docs.documents.front(); }
    EditSession& session() { return core->session(); }
    uint8_t level() { return texture_level_for_zoom(view().zoom); }
    Rect visible() {
        const CanvasRect canvas{{0.f, 0.f}, {kCanvasWidth, kCanvasHeight}};
        return visible_document_rect(view(), canvas).value_or(Rect{});
    }
    // No chunk meeting the visible area waits to be drawn exactly.
    bool visible_current() {
        const Rect v = visible();
        for (const TextureChunk& c : view().textures) {
            const Rect& r = c.cell;
            const bool meets = r.x < v.x + v.width && v.x < r.x + r.width && r.y < v.y + v.height && v.y < r.y + r.height;
            if (meets && (c.stale || c.in_flight || c.building || !c.texture)) return false;
        }
        return !view().textures.empty();
    }
    // The textures' part of one frame: brought up to date within the frame's share.
    void textures_frame() {
        update_view_textures_within(view(), host, visible(), kFrameShareSeconds);
        host->end_frame();
    }
    // Frames until every chunk is drawn exactly and no job is left (the off-screen rest
    // too), so that every timed change starts alike.
    void settle() {
        while (view().texture_job || !visible_current() || view().first_picture_area) {
            textures_frame();
            frame_gap();
        }
        update_view_textures(view(), host);
        host->end_frame();
    }

    // Each chunk's texels as the host holds them.
    std::vector<std::vector<uint8_t>> shown_chunks() {
        std::vector<std::vector<uint8_t>> out;
        for (const TextureChunk& c : view().textures) {
            const StoredTexture* t = host->store().find(ImTextureID(c.texture.handle()));
            out.push_back(t ? t->rgba : std::vector<uint8_t>{});
        }
        return out;
    }

    std::shared_ptr<WindowlessTextureHost> host = std::make_shared<WindowlessTextureHost>();
    App app;
    CoreDocumentSession* core = nullptr;
};

}  // namespace orvane::bench
