#pragma once
// What a view's canvas shows, chunk by chunk, beside what it would draw of a document
// whose top layer held other pixels: the live-preview tests compare the two.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "canvas/display_textures.h"
#include "canvas/doc_view.h"
#include "model/document.h"
#include "ui/windowless_textures.h"

namespace orvane::test {

using ChunkTexels = std::vector<std::vector<uint8_t>>;

// Each chunk's texels as the host holds them (empty for a chunk without a texture).
inline ChunkTexels canvas_texels(const DocView& view, const WindowlessTextureHost& host) {
    ChunkTexels out;
    for (const TextureChunk& c : view.textures) {
        const StoredTexture* t = host.store().find(ImTextureID(c.texture.handle()));
        out.push_back(t ? t->rgba : std::vector<uint8_t>{});
    }
    return out;
}

// The texels the view draws in its chunks of `doc` with its root layer `index` holding
// `pixels`.
inline ChunkTexels drawn_with_layer(const DocView& view, Document doc, size_t index, const TileMap& pixels) {
    *doc.layers[index].tiles() = pixels;
    ChunkTexels out;
    for (const TextureChunk& c : view.textures)
        out.push_back(render_view_rect(view, doc, c.cell, texture_level_for_zoom(view.zoom)).rgba);
    return out;
}

// The same with the top layer holding `top`.
inline ChunkTexels drawn_with_top(const DocView& view, Document doc, const TileMap& top) {
    const size_t index = doc.layers.size() - 1;
    return drawn_with_layer(view, std::move(doc), index, top);
}

}  // namespace orvane::test
