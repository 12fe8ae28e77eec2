/*
 * Draws layer styles as a wrapping grid of clickable thumbnails and reports which one was picked.
 * Before the cells are drawn, missing previews are decoded, rendered in parallel and stored as
 * textures in a cache shared through the app. Each cell then looks its texture up by a key made
 * from the style's name, and makes it on the spot if it is still missing. Results go out through
 * optionals that are written on a click and otherwise left as the caller set them.
 */
#include "dialogs/style_presets_grid.h"

#include <imgui.h>

#include <algorithm>

#include "app/app.h"
#include "base/parallel.h"
#include "base/text/text_lookup.h"
#include "composite/style_preview.h"
#include "model/records/style_text.h"
#include "presets/builtin_style_presets.h"
#include "ui/colours.h"

namespace orvane {

namespace {

constexpr float kCell = 44.f;
constexpr float kSpacing = 4.f;
// Twice the cell's side, so the picture is scaled down when drawn.
constexpr uint32_t kPreviewSide = 88;
constexpr float kNoneInset = 8.f;
constexpr ImU32 kCellFill = IM_COL32(0xC8, 0xC8, 0xC8, 255);
constexpr ImU32 kNoneCross = IM_COL32(0xDC, 0x28, 0x28, 255);
constexpr ImU32 kHoverFrame = IM_COL32(0xD6, 0xD6, 0xD6, 255);

platform::TextureHandle store_preview(App& app, const std::string& key, const std::vector<uint8_t>& rgba) {
    // The texture is created from a raw pointer, so the buffer must hold exactly 88 × 88 × 4 =
    // 30976 bytes; another size is refused.
    if (rgba.size() != size_t(kPreviewSide) * kPreviewSide * 4) return nullptr;
    platform::TextureHandle handle = app.canvas.textures->create(kPreviewSide, kPreviewSide, rgba.data(), {});
    if (!handle) return nullptr;
    // Both callers look the key up first, so emplace meets a free key and the returned handle
    // belongs to the stored entry.
    app.thumbnail_textures.by_key.emplace(key, platform::OwnedTexture(app.canvas.textures, handle));
    return handle;
}

// The preview under the key, made now when missing; null while the text does not read
// (tried again next frame) or there is no texture host.
platform::TextureHandle style_thumbnail(App& app, const std::string& key, std::string_view style_text) {
    if (platform::TextureHandle made = app.thumbnail_textures.find(key)) return made;
    if (!app.canvas.textures) return nullptr;
    Result<std::optional<LayerStyle>> style = decode_style_text(style_text);
    // Two cases end here: text that fails to decode, and text that decodes to no style at all.
    if (!style || !*style) return nullptr;
    return store_preview(app, key, render_style_preview_rgba8(**style, kPreviewSide));
}

struct PreviewJob {
    std::string key;
    LayerStyle style;
};

// The grid's missing previews rendered side by side on the pool (a first frame would
// otherwise render them one after another), then kept in grid order; the first cell
// of a key decides its picture, as the cells would.
void make_missing_previews(App& app, const std::vector<std::pair<std::string, std::string_view>>& cells) {
    if (!app.canvas.textures) return;
    std::vector<PreviewJob> jobs;
    for (const auto& [name, text] : cells) {
        std::string key = "style:" + name;
        if (app.thumbnail_textures.find(key)) continue;
        // The cache does not know keys still waiting in this batch, so the jobs are searched too.
        // Without this, two imports of one name would both be rendered and stored.
        if (std::any_of(jobs.begin(), jobs.end(), [&](const PreviewJob& j) { return j.key == key; })) continue;
        Result<std::optional<LayerStyle>> style = decode_style_text(text);
        if (!style || !*style) continue;
        jobs.push_back(PreviewJob{std::move(key), std::move(**style)});
    }
    // Just the rendering runs on the pool. Decoding comes before it and texture creation after it,
    // both on the calling thread, and picture i belongs to job i.
    const std::vector<std::vector<uint8_t>> pictures =
        parallel_collect(jobs.size(), [&](size_t i) { return render_style_preview_rgba8(jobs[i].style, kPreviewSide); });
    for (size_t i = 0; i < jobs.size(); ++i) store_preview(app, jobs[i].key, pictures[i]);
}

}  // namespace

StyleCellResponse draw_style_thumbnail_cell(App& app, const std::string& name, std::string_view style_text,
                                            const std::string& label) {
    // Taken before the button is placed, because placing it moves the cursor.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    StyleCellResponse r;
    ImGui::PushID(("style " + name).c_str());
    r.clicked = ImGui::InvisibleButton("##cell", ImVec2(kCell, kCell));
    ImGui::PopID();
    // Hover and click queries refer to the last item, so they must directly follow the button.
    r.hovered = ImGui::IsItemHovered();
    r.secondary_clicked = ui::item_clicked(ImGuiMouseButton_Right);
    const ImVec2 end(at.x + kCell, at.y + kCell);
    ImDrawList& list = *ImGui::GetWindowDrawList();
    list.AddRectFilled(at, end, kCellFill);
    if (style_text == "null") {
        // Runs from bottom left to top right, 8 px in from the edges: (8, 36) to (36, 8) within
        // the 44 px cell.
        const ImVec2 line[2] = {ImVec2(at.x + kNoneInset, end.y - kNoneInset), ImVec2(end.x - kNoneInset, at.y + kNoneInset)};
        list.AddPolyline(line, 2, kNoneCross, ImDrawFlags_None, 2.f);
    } else if (platform::TextureHandle texture = style_thumbnail(app, "style:" + name, style_text)) {
        list.AddImage(ImTextureID(texture), at, end);
    }
    if (r.hovered) {
        // Half a pixel outside the cell, so the 1 px stroke surrounds the picture instead of
        // covering its edge.
        list.PathRect(ImVec2(at.x - 0.5f, at.y - 0.5f), ImVec2(end.x + 0.5f, end.y + 0.5f));
        list.PathStroke(kHoverFrame, ImDrawFlags_Closed, 1.f);
        // The label goes through a fixed format, so percent signs in an imported name are shown as
        // they are.
        ImGui::SetTooltip("%s", label.c_str());
    }
    return r;
}

void draw_style_presets_grid(App& app, std::optional<PickedStyle>& picked,
                             const std::vector<std::pair<std::string, std::string>>& imported,
                             std::optional<std::string>& secondary_clicked) {
    // The style texts of imports are views into `imported`, which must stay unchanged until the
    // grid is drawn.
    std::vector<std::pair<std::string, std::string_view>> cells;
    for (const StylePreset& p : builtin_style_presets()) cells.emplace_back(std::string(p.name), p.style_text);
    for (const auto& [name, text] : imported) cells.emplace_back(name, text);
    make_missing_previews(app, cells);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kSpacing, kSpacing));
    // Measured before the first cell, while the cursor is still at the row's start.
    const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
    bool first = true;
    // Cells fill each row and wrap when the next would pass the host's right edge.
    const auto place = [&] {
        // In a host 200 px wide the fourth cell ends at 188; a fifth would end at 188 + 4 + 44 =
        // 236, so it starts a new row.
        if (!first && ImGui::GetItemRectMax().x + kSpacing + kCell <= right) ImGui::SameLine();
        first = false;
    };
    const size_t builtins = builtin_style_presets().size();
    for (size_t position = 0; position < cells.size(); ++position) {
        place();
        const auto& [name, text] = cells[position];
        const bool builtin = position < builtins;
        // By position: two imports, or an import and a preset, may share a name.
        ImGui::PushID(int(position));
        // Built-in names are translated for the tooltip alone; the preview key keeps the
        // untranslated name.
        const StyleCellResponse r = draw_style_thumbnail_cell(app, name, text, builtin ? translate(name) : name);
        ImGui::PopID();
        // An import that happens to be called None is still an ordinary style, hence the test for
        // a built-in cell.
        if (r.clicked) picked = PickedStyle{std::string(text), builtin && name == "None", position};
        if (r.secondary_clicked && !builtin) secondary_clicked = name;
    }
    ImGui::PopStyleVar();
}

}  // namespace orvane
