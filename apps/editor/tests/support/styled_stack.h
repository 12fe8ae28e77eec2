#pragma once
// The stack a painter edits, small: a photo-like background; over it a layer covering
// `copy` with a drop shadow (partly transparent, so the shadow shows through it too, unless
// `opaque`), and a Levels adjustment layer over both (input black 20, gamma 1.4). Layers
// bottom up; the styled one is index 1. shadowed_copy_under_levels makes the same stack
// over a background and copy of a test's own.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>

#include "base/rect.h"
#include "canvas/core_session.h"
#include "commands/document_commands.h"
#include "model/document.h"
#include "model/edit_session.h"
#include "model/layer_style.h"

namespace orvane::test {

// `doc` (its background alone) with `copy` put over it with that drop shadow (size 10), and
// the Levels layer over both: the copy is layer 1, the Levels layer 2.
inline Document shadowed_copy_under_levels(Document doc, Layer copy) {
    LayerStyle style;
    style.drop_shadow = Shadow{};
    style.drop_shadow->size = 10.f;
    copy.style = style;
    EXPECT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 1}, std::move(copy)).ok());
    EditSession session(std::move(doc));
    session.active_layer = session.document.layers[1].id;
    EXPECT_EQ(run_document_command(session, "layer.adjust.levels", {}).kind, CommandOutcome::Kind::Done);
    Document out = std::move(session.document);
    out.layers[2].adjustment->params["in_black"] = 20.f;
    out.layers[2].adjustment->params["gamma"] = 1.4f;
    return out;
}

inline Document styled_stack(int32_t width, int32_t height, const Rect& copy_rect, bool opaque = false) {
    Document doc = make_new_document("stack", uint32_t(width), uint32_t(height), {1.f, 1.f, 1.f, 1.f}, 72.f);
    TileMap& bottom = *doc.layers.front().tiles();
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            bottom.write_pixel(x, y, Rgba{float((x * 7 + y * 3) % 256) / 255.f, float((y * 5 + x / 3) % 256) / 255.f,
                                          float((x ^ y) % 256) / 255.f, 1.f});
    Layer copy = doc.new_raster_layer("Copy");
    for (int32_t y = copy_rect.y; y < copy_rect.bottom(); ++y)
        for (int32_t x = copy_rect.x; x < copy_rect.right(); ++x)
            copy.tiles()->write_pixel(x, y, Rgba{float((x / 30) % 2) * 0.8f + 0.1f, float(y % 256) / 255.f,
                                                 float((x + y) % 256) / 255.f,
                                                 opaque ? 1.f : float(128 + (x * y) % 128) / 255.f});
    return shadowed_copy_under_levels(std::move(doc), std::move(copy));
}

}  // namespace orvane::test
