/*
 * Makes and shows small pictures of the library's patterns. The grid asks for one texture per
 * tile; the first request renders the pattern on the CPU, uploads it and stores it in the app's
 * thumbnail map, and later frames find it there by name. The grid works on a list passed in, such
 * as the copy pattern_library_snapshot makes.
 */
#include "panels/pattern_tiles.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "app/app.h"
#include "base/text/text_lookup.h"

namespace orvane {

namespace {

constexpr float kTile = 44.f, kTileGap = 4.f;
// Twice kTile, so the picture has two pixels per tile unit along each side.
constexpr uint32_t kPictureSide = 88;
constexpr ImU32 kTileFill = IM_COL32(0xC8, 0xC8, 0xC8, 255);

platform::TextureHandle tile_texture(App& app, const Pattern& pattern) {
    const std::string key = "pattern:" + pattern.name;
    if (platform::TextureHandle made = app.thumbnail_textures.find(key)) return made;
    // A null result is not stored, so the tile stays plain and the next draw tries again.
    if (!app.canvas.textures || pattern.width == 0 || pattern.height == 0) return nullptr;
    const std::vector<uint8_t> rgba = pattern_thumbnail_image(pattern, kPictureSide);
    platform::TextureHandle handle = app.canvas.textures->create(kPictureSide, kPictureSide, rgba.data(), {});
    if (!handle) return nullptr;
    // The map's entry owns the texture; the handle returned is only borrowed.
    app.thumbnail_textures.by_key.emplace(key, platform::OwnedTexture(app.canvas.textures, handle));
    return handle;
}

// Rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128, and values outside 0 to 1 are clamped first.
uint8_t byte(float v) { return uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

}  // namespace

std::vector<Pattern> pattern_library_snapshot() {
    std::vector<Pattern> copy;
    // Copying within the callback lets the caller draw later from its own list; if the callback
    // isn't run, the result stays empty.
    modify_pattern_library([&](std::vector<Pattern>& list) { copy = list; });
    return copy;
}

std::vector<uint8_t> pattern_thumbnail_image(const Pattern& pattern, uint32_t side) {
    std::vector<uint8_t> rgba(size_t(side) * side * 4, 0);
    const uint32_t w = std::max<uint32_t>(pattern.width, 1), h = std::max<uint32_t>(pattern.height, 1);
    // The larger side fills the square; the smaller one repeats, as the pattern tiles.
    const float longer = float(std::max(w, h));
    // Samples at pixel centres. For a 200 × 50 pattern and side 88, k = 0 reads 1 and k = 87 reads
    // 198; down the short side those rows pass 50 and wrap, giving four repeats.
    const auto source = [&](uint32_t k) { return int32_t((float(k) + 0.5f) * longer / float(side)); };
    for (uint32_t y = 0; y < side; ++y) {
        for (uint32_t x = 0; x < side; ++x) {
            const Rgba c = pattern_pixel_wrapped(pattern, w, h, source(x), source(y));
            const float a = std::clamp(c.a, 0.f, 1.f);
            uint8_t* px = &rgba[(size_t(y) * side + x) * 4];
            px[0] = byte(c.r * a), px[1] = byte(c.g * a), px[2] = byte(c.b * a), px[3] = byte(a);
        }
    }
    return rgba;
}

void draw_pattern_grid(App& app, const std::vector<Pattern>& patterns) {
    const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kTileGap, kTileGap));
    for (size_t i = 0; i < patterns.size(); ++i) {
        if (i > 0) {
            ImGui::SameLine();
            // The cursor is already beside the last tile, so this ends the line if another 44 px
            // would cross the right edge.
            if (ImGui::GetCursorScreenPos().x + kTile > right) ImGui::NewLine();
        }
        ImGui::PushID(int(i));
        const ImVec2 at = ImGui::GetCursorScreenPos(), end(at.x + kTile, at.y + kTile);
        ImGui::Dummy(ImVec2(kTile, kTile));
        ImDrawList& dl = *ImGui::GetWindowDrawList();
        // Shows through transparent pixels, and stands alone when there is no texture.
        dl.AddRectFilled(at, end, kTileFill);
        if (platform::TextureHandle t = tile_texture(app, patterns[i])) dl.AddImage(ImTextureID(t), at, end);
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", translate(patterns[i].name).c_str());
        ImGui::PopID();
    }
    ImGui::PopStyleVar();
}

}  // namespace orvane
