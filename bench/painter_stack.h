#pragma once
// A painter's 24-megapixel stack: a photo, an inverted copy of it with a drop shadow and a
// Levels adjustment layer over both, made through the document commands as a user would.
#include <cstdint>
#include <string>

#include "canvas/core_session.h"
#include "commands/document_commands.h"
#include "model/document.h"
#include "model/layer_style.h"
#include "photo_picture.h"

namespace orvane::bench {

inline constexpr int32_t kStackWidth = 6000, kStackHeight = 4000;

// The shadow the Layer Style dialog offers first (size 10) on the copy.
inline LayerStyle stack_copy_style() {
    LayerStyle style;
    style.drop_shadow = Shadow{};
    style.drop_shadow->size = 10.f;
    return style;
}

// Layers bottom up: "Background", the inverted copy (index 1), "Levels 1" (index 2, input
// black 20, gamma 1.4). `byte_photo`: the photo as an 8-bit file opens (byte_photo_tiles).
inline Document painter_stack_document(bool byte_photo = false) {
    Document doc = make_new_document("stack", uint32_t(kStackWidth), uint32_t(kStackHeight), {1.f, 1.f, 1.f, 1.f},
                                     72.f);
    doc.layers.clear();
    Layer background = doc.new_raster_layer("Background");
    background.content = byte_photo ? byte_photo_tiles(kStackWidth, kStackHeight) : photo_tiles(kStackWidth, kStackHeight);
    doc.layers.push_back(std::move(background));
    EditSession session(std::move(doc));
    session.active_layer = session.document.layers[0].id;
    for (const char* id : {"layer.duplicate", "image.adjust.invert", "layer.adjust.levels"})
        if (run_document_command(session, id, {}).kind != CommandOutcome::Kind::Done) return Document{};
    Document out = std::move(session.document);
    out.layers[1].style = stack_copy_style();
    // A Levels that changes the picture, as a painter's does.
    out.layers[2].adjustment->params["in_black"] = 20.f;
    out.layers[2].adjustment->params["gamma"] = 1.4f;
    return out;
}

}  // namespace orvane::bench
