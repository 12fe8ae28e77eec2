/*
 * Converts between HSV and RGB floats, packs RGB into an interface colour and writes a four-colour
 * quad straight into a draw list; the functions share no state.
 */
#include "ui/colour_routines.h"

#include <algorithm>
#include <cmath>

namespace orvane::ui {

void push_color_quad(ImDrawList& mesh, ImVec2 min, ImVec2 max, const std::array<ImU32, 4>& corners) {
    mesh.PrimReserve(6, 4);
    const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
    // Read after PrimReserve, which may restart the index count, and before the vertex writes,
    // which advance it.
    const ImDrawIdx first = ImDrawIdx(mesh._VtxCurrentIdx);
    mesh.PrimWriteVtx(min, uv, corners[0]);
    mesh.PrimWriteVtx(ImVec2(max.x, min.y), uv, corners[1]);
    mesh.PrimWriteVtx(max, uv, corners[2]);
    mesh.PrimWriteVtx(ImVec2(min.x, max.y), uv, corners[3]);
    for (int i : {0, 1, 2, 0, 2, 3}) mesh.PrimWriteIdx(ImDrawIdx(first + i));
}

std::array<float, 3> hsv_to_rgb(float hue, float s, float v) {
    float h = hue - std::floor(hue);  // the fractional part, negative hues wrapped
    if (!std::isfinite(h)) h = 0.f;
    const float a = 6.f * h;
    const auto channel = [&](float n) {
        // For hue 1/3 at full s and v, a is 2: red gets k = 1 and falls to 0, green k = 5 and
        // stays 1, blue k = 3 and falls to 0.
        const float k = std::fmod(a + n, 6.f);
        return v - v * s * std::clamp(std::min(k, 4.f - k), 0.f, 1.f);
    };
    return {channel(5.f), channel(3.f), channel(1.f)};
}

std::array<float, 3> rgb_to_hsv(const std::array<float, 3>& c) {
    const auto [r, g, b] = c;
    const float v = std::max({r, g, b});
    const float d = v - std::min({r, g, b});
    const float s = v > 0.f ? d / v : 0.f;
    float h = 0.f;
    if (d > 0.f) {
        if (v == r) {
            float sixths = std::fmod((g - b) / d, 6.f);
            // Red highest with more blue than green gives a negative: (1, 0, 0.5) has -0.5, which
            // becomes 5.5 and hue 0.917.
            if (sixths < 0.f) sixths += 6.f;
            h = sixths / 6.f;
        } else if (v == g) {
            h = ((b - r) / d + 2.f) / 6.f;
        } else {
            h = ((r - g) / d + 4.f) / 6.f;
        }
    }
    return {h, s, v};
}

ImU32 rgb_to_color32(float r, float g, float b) {
    const auto byte = [](float c) {
        // Clamp lets NaN through, and converting NaN to an integer is undefined.
        const float u = std::isnan(c) ? 0.f : std::clamp(c, 0.f, 1.f);
        return ImU32(std::clamp(u * 255.f + 0.5f, 0.f, 255.f));
    };
    return IM_COL32(byte(r), byte(g), byte(b), 255);
}

}  // namespace orvane::ui
