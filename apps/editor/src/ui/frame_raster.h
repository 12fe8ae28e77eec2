#pragma once
// Software rasteriser of ImGui's draw data for windowless runs: paints one frame's
// triangles into an 8-bit RGBA image the way the OpenGL backend paints the window
// (pixel centres at +0.5, GL's top-left fill rule, scissor boxes as glScissor gets them,
// bilinear font sampling, GL's mipmap level choice, straight-alpha SRC_ALPHA /
// ONE_MINUS_SRC_ALPHA blending).
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include <imgui.h>

#include "base/result.h"

namespace orvane {

// How a texture is sampled (the GL texture parameters it stands for).
struct TextureOptions {
    bool repeat = true;            // GL_REPEAT, GL's default wrap; otherwise clamp to edge
    bool nearest_magnify = false;  // GL_TEXTURE_MAG_FILTER GL_NEAREST (else GL_LINEAR)
    bool nearest_minify = false;   // GL_TEXTURE_MIN_FILTER GL_NEAREST (else GL_LINEAR)
    // A full mip chain, blended linearly between levels: the minify filter becomes
    // GL_LINEAR_MIPMAP_LINEAR (GL_NEAREST_MIPMAP_LINEAR with nearest_minify).
    bool mipmaps = false;
};

// Straight (not premultiplied) RGBA8 texels, row-major, width × height × 4 bytes.
struct TextureImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::span<const uint8_t> rgba;
};

struct TexelPosition {
    uint32_t x = 0;
    uint32_t y = 0;
};

// One level of a texture: width × height straight RGBA8 texels, rows top first.
struct TextureLevel {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;
};

struct StoredTexture {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;
    // A white texture (the font atlas): every texel is (255, 255, 255, a), and `alpha` holds
    // the a's, one byte a texel and kWhiteTexturePadding more, while `rgba` stays empty. It
    // samples as its RGBA form does, bit for bit, at a quarter of the memory; it has no mips.
    std::vector<uint8_t> alpha;
    TextureOptions options;
    // Levels 1, 2, … of the mip chain (empty without mipmaps): each halves the one
    // above, rounding down, to 1 × 1; a texel is the rounded mean of the 2 × 2 block
    // above it (an odd last row or column is left out, as GL's generator does).
    std::vector<TextureLevel> mips;
};

// Bytes a white texture's alpha holds past its last texel, so that any texel can be read
// as four bytes.
inline constexpr size_t kWhiteTexturePadding = 3;

// The textures the frames draw with, by ImTextureID, kept in step with what the window's
// renderer would have uploaded.
class TextureStore {
public:
    // Without a position the texture of `id` is replaced (or added) and takes `options`.
    // With a position only an existing texture changes: texel (column, row) of the image
    // goes to (x + column, y + row) where that lies inside it, its options stay; a
    // positioned set for an unknown id does nothing. An image whose byte count is not
    // width × height × 4, or a whole texture without texels, is refused. A texture with
    // mipmaps rebuilds the part of its chain under the texels written.
    Status apply_set(ImTextureID id, const TextureImage& image, std::optional<TexelPosition> position,
                     TextureOptions options);
    // Forgets a texture; an unknown id does nothing.
    void remove(ImTextureID id);
    const StoredTexture* find(ImTextureID id) const;
    // The atlas's texels under atlas.TexID, with the OpenGL backend's parameters (GL_LINEAR
    // both ways, GL's default repeat wrap): a white texture of its alpha unless the atlas
    // says it holds colours, else its RGBA32 texels. Builds the atlas if needed, and frees
    // the atlas's own texels once they are copied.
    Status set_font_atlas(ImFontAtlas& atlas);

private:
    std::map<ImTextureID, StoredTexture> textures_;
};

struct RgbaImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;  // width × height × 4, row-major, top row first
};

// Largest image the rasteriser paints (pixels).
inline constexpr uint64_t kMaxRasterPixels = uint64_t(1) << 28;

// Paints `draw_data` into a width × height image that starts opaque black. Positions and
// clip rectangles are taken as the backend takes them: (p - DisplayPos) × FramebufferScale,
// one image pixel per framebuffer pixel. Commands draw in order; user callbacks are
// skipped; a command whose texture the store lacks is drawn with its vertex colours
// alone. Indices count from the command's VtxOffset at its IdxOffset; triangles naming
// vertices or indices outside the buffers, or with non-finite positions, are skipped.
// Alpha stays 255 everywhere. Fails only when the image would pass kMaxRasterPixels.
Result<RgbaImage> render_paint_list(const ImDrawData& draw_data, const TextureStore& store, uint32_t width,
                                    uint32_t height);

}  // namespace orvane
