/*
 * Reserves the strip, fills it white and draws the cached preview texture in its middle. The
 * texture, its size and its key are kept in app.brush_settings between frames, and painting
 * happens before drawing, so a new picture shows in the same frame.
 */
#include "panels/brush_preview_strip.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "app/brush_preview.h"

namespace orvane {

void draw_brush_preview_strip(App& app, const std::string& key) {
    BrushSettingsState& st = app.brush_settings;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float width = std::max(ImGui::GetContentRegionAvail().x, 1.f);
    ImGui::Dummy(ImVec2(width, kBrushPreviewHeight));
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    dl.AddRectFilled(at, ImVec2(at.x + width, at.y + kBrushPreviewHeight), IM_COL32_WHITE, 3.f);
    // The width is not part of this test: with an unchanged key, a resized strip reuses the old
    // picture, centred or shrunk.
    if ((!st.preview || st.preview_key != key) && app.canvas.textures) {
        // A stroke that cannot be painted keeps the last picture and is tried next frame.
        const auto w = uint32_t(std::min(std::ceil(width), 65535.f));
        if (Result<ThumbnailImage> painted = paint_brush_preview(brush_preview_params(app), w); painted.ok()) {
            const ThumbnailImage& image = painted.value();
            ++st.preview_paints;
            if (platform::TextureHandle made =
                    app.canvas.textures->create(image.width, image.height, image.rgba.data(), {})) {
                // The key is stored only together with a created texture, so a failed creation is
                // also tried again on the next draw.
                st.preview = platform::OwnedTexture(app.canvas.textures, made);
                st.preview_key = key;
                st.preview_width = image.width;
                st.preview_height = image.height;
            }
        }
    }
    if (!st.preview) return;
    // Centred at its own size, shrunk to the strip when larger.
    const float scale = std::min({1.f, width / float(st.preview_width), kBrushPreviewHeight / float(st.preview_height)});
    // A picture 600 px wide in a strip 300 px wide gets the scale 0.5, unless its height asks for
    // less; the smallest factor wins, which keeps the proportions.
    const float w = float(st.preview_width) * scale, h = float(st.preview_height) * scale;
    const ImVec2 p0(at.x + (width - w) * 0.5f, at.y + (kBrushPreviewHeight - h) * 0.5f);
    dl.AddImage(ImTextureID(st.preview.handle()), p0, ImVec2(p0.x + w, p0.y + h));
}

}  // namespace orvane
