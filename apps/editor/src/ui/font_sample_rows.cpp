#include "ui/font_sample_rows.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <bit>
#include <map>
#include <mutex>

#include "model/text_meta_new.h"
#include "typeset/type_render.h"

namespace orvane {

namespace {

constexpr float kPreviewSizes[] = {0.f, 9.f, 11.f, 14.f, 18.f, 24.f};
constexpr Rgb kSampleColour{0.9294f, 0.9294f, 0.9294f};  // #EDEDED
constexpr float kVisibleWidth = 60.f;
constexpr uint8_t kSmooth = 4;

struct Sample {
    platform::TextureHandle texture = nullptr;
    float width = 0.f, height = 0.f;  // texels
};

// Per family and pixel size (compared bit for bit): the preview, or none for a family
// that gave no rendering. The textures live as long as the host that made them (the
// window, or a windowless run); another host starts the cache again.
struct SampleCache {
    std::mutex lock;
    platform::TextureHost* host = nullptr;
    std::map<std::pair<std::string, uint32_t>, std::optional<Sample>> samples;
};

SampleCache& sample_cache() {
    static SampleCache cache;
    return cache;
}

std::optional<Sample> render_sample(platform::TextureHost& host, const std::string& family, float pixels) {
    Result<TextMeta> meta = text_meta_new("Sample", family, pixels, kSampleColour, 0.f, 0.f);
    if (!meta) return std::nullopt;
    meta->antialias = kSmooth;
    const Result<TypeBitmap> bitmap = render_text_meta(*meta);
    if (!bitmap || bitmap->width < 2) return std::nullopt;
    platform::TextureSampling sampling;  // linear, clamped, no mip chain
    platform::TextureHandle t = host.create(bitmap->width, bitmap->height, bitmap->rgba.data(), sampling);
    if (!t) return std::nullopt;
    return Sample{t, float(bitmap->width), float(bitmap->height)};
}

// The preview in the second cell of the row just drawn, when it can be seen.
void draw_sample(const std::string& family, float points, FontPreviews& previews) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems || !previews.textures) return;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    if (!ImGui::IsRectVisible(at, ImVec2(at.x + kVisibleWidth, at.y + 1.4f * points))) return;
    const float ppp = std::max(ImGui::GetIO().DisplayFramebufferScale.x, 1.f);
    const float pixels = points * ppp;
    SampleCache& cache = sample_cache();
    std::lock_guard held(cache.lock);
    if (cache.host != previews.textures) {
        cache.samples.clear();  // the textures went with their host
        cache.host = previews.textures;
    }
    const std::pair key{family, std::bit_cast<uint32_t>(pixels)};
    auto found = cache.samples.find(key);
    if (found == cache.samples.end()) {
        if (previews.budget <= 0) {
            previews.more_wanted = true;
            return;
        }
        --previews.budget;
        if (previews.budget == 0) previews.more_wanted = true;
        found = cache.samples.emplace(key, render_sample(*previews.textures, family, pixels)).first;
    }
    if (!found->second) return;
    const Sample& s = *found->second;
    ImGui::Image(ImTextureID(s.texture), ImVec2(s.width / ppp, s.height / ppp));
}

}  // namespace

float font_preview_points(uint8_t setting) { return kPreviewSizes[std::min<size_t>(setting, 5)]; }

float font_name_column_width(const std::vector<std::string>& families) {
    float widest = 0.f;
    for (const std::string& name : families) widest = std::max(widest, ImGui::CalcTextSize(name.c_str()).x);
    return widest;
}

FontRowsExtent font_rows_extent(const std::vector<std::string>& families, const FontPreviews& previews) {
    const float names = font_name_column_width(families);
    const float points = font_preview_points(previews.setting);
    FontRowsExtent out{names, ImGui::GetTextLineHeight()};
    if (points <= 0.f) return out;
    const float ppp = std::max(ImGui::GetIO().DisplayFramebufferScale.x, 1.f);
    const uint32_t pixels = std::bit_cast<uint32_t>(points * ppp);
    // Until its preview is made a row is taken as tall as the preview is looked for.
    float width = kVisibleWidth, height = std::max(out.row_height, 1.4f * points * 4.f / 3.f);
    SampleCache& cache = sample_cache();
    std::lock_guard held(cache.lock);
    if (cache.host == previews.textures)
        for (const std::string& name : families) {
            const auto found = cache.samples.find({name, pixels});
            if (found == cache.samples.end() || !found->second) continue;
            width = std::max(width, found->second->width / ppp);
            height = std::max(height, found->second->height / ppp);
        }
    return {names + ImGui::GetStyle().ItemSpacing.x + width, height};
}

void draw_font_rows_with_samples(const std::vector<std::string>& families, const std::string& current,
                                 std::optional<std::string>& chosen, FontPreviews& previews) {
    const float points = font_preview_points(previews.setting);
    // A grid of two columns: the names as wide as the widest, then each row's sample.
    const float names = font_name_column_width(families);
    for (size_t i = 0; i < families.size(); ++i) {
        const std::string& name = families[i];
        ImGui::PushID(int(i));
        if (ImGui::Selectable(name.c_str(), name == current, 0, ImVec2(names, 0.f))) chosen = name;
        ImGui::SameLine();
        if (points > 0.f) draw_sample(name, points, previews);
        ImGui::Dummy(ImVec2(0.f, 0.f));  // ends the row at its taller cell
        ImGui::PopID();
    }
}

size_t font_sample_count() {
    SampleCache& cache = sample_cache();
    std::lock_guard held(cache.lock);
    return cache.samples.size();
}

}  // namespace orvane
