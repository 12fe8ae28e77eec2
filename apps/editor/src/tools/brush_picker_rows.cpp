// The brush picker's recent brushes row, the list of set headers and preset rows, and the
// preset thumbnails (the library tip as a cached texture, else a hard or soft disc).
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "base/text/text_lookup.h"
#include "layers/brush_library.h"
#include "settings/brush_picker_list.h"
#include "settings/brush_presets.h"
#include "settings/brush_sets.h"
#include "settings/brush_tip_thumbnail.h"
#include "tools/brush_picker_parts.h"
#include "tools/brush_preset_use.h"

namespace orvane {

namespace {

constexpr float kRecentTile = 30.f;
constexpr float kRecentInset = 3.f;
constexpr float kRecentGap = 2.f;
constexpr float kHeaderHeight = 28.f;
constexpr float kPresetHeight = 34.f;
constexpr uint32_t kThumbSide = 64;
constexpr int kSoftRim = 32;
constexpr ImU32 kHover = IM_COL32(0x29, 0x29, 0x29, 255);
constexpr ImU32 kHeaderFill = IM_COL32(0x2D, 0x2D, 0x2D, 255);
constexpr ImU32 kCurrentFill = IM_COL32(0x3D, 0x3D, 0x3D, 255);
constexpr ImU32 kArrow = IM_COL32(0xB8, 0xB8, 0xB8, 255);
constexpr ImU32 kFolder = IM_COL32(0xAA, 0xAA, 0xAA, 255);
constexpr ImU32 kSetName = IM_COL32(0xD6, 0xD6, 0xD6, 255);
constexpr ImU32 kSizeText = IM_COL32(0x6E, 0x6E, 0x6E, 255);
constexpr ImU32 kPresetName = IM_COL32(0xB8, 0xB8, 0xB8, 255);
constexpr ImU32 kDisc = IM_COL32(0xD6, 0xD6, 0xD6, 255);
// The disc's own grey with zero alpha, so blending towards the rim changes the opacity and not the
// colour.
constexpr ImU32 kDiscRim = IM_COL32(0xD6, 0xD6, 0xD6, 0);

// Rounds to the nearest whole number, halves away from zero: 12.5 gives "13". NaN and infinity are
// turned into "0" first, because converting them to an integer is undefined.
std::string whole_number(float v) {
    return std::isfinite(v) ? std::to_string(int64_t(std::round(v))) : "0";
}

// `left_middle` is the text's left edge at half its height. The height is measured at the size
// drawn, so text 14 high placed at y = 100 starts at 93.
void text_at(ImDrawList& dl, float size, ImVec2 left_middle, ImU32 colour, const std::string& text) {
    const ImVec2 ext = ImGui::GetFont()->CalcTextSizeA(size, FLT_MAX, 0.f, text.c_str());
    dl.AddText(ImGui::GetFont(), size, ImVec2(left_middle.x, left_middle.y - ext.y * 0.5f), colour, text.c_str());
}

// Looks in the cache first and renders the tip's pixels only on a miss. The key joins index and
// name, so a tip that moves to another index does not pick up the picture cached for its old
// neighbour. Without a texture host, or when creation fails, the result is null and nothing is
// cached, so the next draw tries again. The cache owns the texture; callers only borrow the
// handle.
platform::TextureHandle tip_texture(App& app, size_t index, const std::string& tip) {
    const std::string key = "ptip:" + std::to_string(index) + ":" + tip;
    if (platform::TextureHandle made = app.thumbnail_textures.find(key)) return made;
    if (!app.canvas.textures) return nullptr;
    const std::vector<uint8_t> rgba = render_tip_thumbnail_rgba(index, kThumbSide);
    platform::TextureHandle handle = app.canvas.textures->create(kThumbSide, kThumbSide, rgba.data(), {});
    if (!handle) return nullptr;
    app.thumbnail_textures.by_key.emplace(key, platform::OwnedTexture(app.canvas.textures, handle));
    return handle;
}

// The invisible button comes first, to claim the space and answer the mouse, and the row is then
// painted over the same rectangle. A click toggles the set's name in `open_sets`; this frame's
// rows are already built, so the list opens or folds on the next frame.
void draw_header_row(App& app, const BrushListRow& row) {
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    ImGui::PushID(("set " + row.set_name).c_str());
    // ImGui asserts on an invisible button of zero width, hence the minimum of 1.
    const bool clicked = ImGui::InvisibleButton("##header", ImVec2(std::max(width, 1.f), kHeaderHeight));
    ImGui::PopID();
    const ImVec2 max(min.x + width, min.y + kHeaderHeight);
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    dl.AddRectFilled(min, max, ImGui::IsItemHovered() ? kHover : kHeaderFill);
    const float cy = (min.y + max.y) * 0.5f, x = min.x + 12.f;
    if (row.expanded)
        dl.AddTriangleFilled(ImVec2(x - 4.f, cy - 2.f), ImVec2(x + 4.f, cy - 2.f), ImVec2(x, cy + 3.f), kArrow);
    else
        dl.AddTriangleFilled(ImVec2(x - 2.f, cy - 4.f), ImVec2(x + 3.f, cy), ImVec2(x - 2.f, cy + 4.f), kArrow);
    dl.AddRectFilled(ImVec2(min.x + 24.f, cy - 5.f), ImVec2(min.x + 42.f, cy + 7.f), kFolder, 2.f);
    dl.AddRectFilled(ImVec2(min.x + 24.f, cy - 7.f), ImVec2(min.x + 32.f, cy - 4.f), kFolder, 1.f);
    text_at(dl, 13.f, ImVec2(min.x + 50.f, cy), kSetName, translate(row.set_name));
    if (clicked) {
        auto& open = app.brush_picker.open_sets;
        const auto it = std::find(open.begin(), open.end(), row.set_name);
        if (it != open.end())
            open.erase(it);
        else
            open.push_back(row.set_name);
    }
}

// True for a preset equal to a saved one, or one whose tip is not built in. An unsaved preset with
// a built-in tip, or with none, gets no menu.
bool offers_row_menu(const App& app, const BrushPreset& p) {
    const auto& saved = app.run.settings.brush_presets;
    return std::find(saved.begin(), saved.end(), p) != saved.end() || (p.tip && !is_builtin_tip_name(*p.tip));
}

// `names` must be the list the rows were built from, and `index` the row's place among them, which
// keeps the ImGui ids of the rows apart.
void draw_preset_row(App& app, const BrushListRow& row, size_t index, const std::vector<std::string>& names) {
    const BrushPreset& preset = row.preset;
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    ImGui::PushID(int(index));
    const bool clicked = ImGui::InvisibleButton("##preset", ImVec2(std::max(width, 1.f), kPresetHeight));
    const bool hovered = ImGui::IsItemHovered();
    const bool double_clicked = hovered && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
    // Has to follow the button before another item is submitted, since the menu attaches to the
    // last item; the hover state is read above for the same reason.
    if (offers_row_menu(app, preset)) brush_preset_context_menu(app, preset);
    ImGui::PopID();
    const ImVec2 max(min.x + width, min.y + kPresetHeight);
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    const auto& current = app.brush_picker.current_preset;
    // Both conditions count: once another tip is sampled, the row loses its mark although
    // `current_preset` still equals it. Dragging the size does not clear the mark, as the live
    // size is not compared.
    if (current && *current == preset && app.tool_input.sampled_tip == preset_tip_index(preset, names))
        dl.AddRectFilled(min, max, kCurrentFill);
    else if (hovered)
        dl.AddRectFilled(min, max, kHover);
    // A square of 30 in a row of 34, leaving 2 above and below.
    const ImVec2 t0(min.x + 18.f, min.y + 2.f), t1(min.x + 48.f, min.y + 32.f);
    draw_brush_preset_thumbnail(app, dl, preset, t0, t1);
    if (preset.size) {
        const std::string s = whole_number(*preset.size);
        const ImVec2 ext = ImGui::GetFont()->CalcTextSizeA(8.f, FLT_MAX, 0.f, s.c_str());
        dl.AddText(ImGui::GetFont(), 8.f, ImVec2((t0.x + t1.x - ext.x) * 0.5f, t1.y + 1.f - ext.y), kSizeText, s.c_str());
    }
    text_at(dl, 12.5f, ImVec2(t1.x + 10.f, (min.y + max.y) * 0.5f), kPresetName, brush_preset_display_name(preset));
    // The first release of a double click has already applied the preset through the branch below;
    // the second press applies it again and closes the picker.
    if (double_clicked) {
        apply_brush_preset(app, BrushPreset(preset));
        app.brush_picker.open = false;
    } else if (clicked) {
        apply_brush_preset(app, BrushPreset(preset));
    }
}

}  // namespace

// A preset whose tip is found never falls back to a disc: if its texture cannot be made, the
// square stays empty.
void draw_brush_preset_thumbnail(App& app, ImDrawList& dl, const BrushPreset& preset, ImVec2 min, ImVec2 max) {
    if (const auto index = preset_tip_index(preset, brush_library_names())) {
        if (platform::TextureHandle tex = tip_texture(app, *index, *preset.tip))
            dl.AddImage(ImTextureID(tex), min, max, ImVec2(0.f, 0.f), ImVec2(1.f, 1.f), IM_COL32_WHITE);
        return;
    }
    const ImVec2 c((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
    // In a square 30 wide this is 9.6, and the soft rim at 1.3 times that, 12.48, still lies
    // within the half width of 15.
    const float r = 0.32f * (max.x - min.x);
    if (preset.hardness >= 0.5f) {
        dl.AddCircleFilled(c, r, kDisc, 32);
        return;
    }
    // A soft disc: the centre opaque, fading to nothing at 1.3 r.
    const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
    // The counts must match what is written below: 32 triangles take 96 indices, and the centre
    // plus 32 rim points make 33 vertices.
    dl.PrimReserve(kSoftRim * 3, kSoftRim + 1);
    // Read after the reservation, which may restart the vertex numbering, and before the first
    // vertex is written, which advances it.
    const ImDrawIdx base = ImDrawIdx(dl._VtxCurrentIdx);
    dl.PrimWriteVtx(c, uv, kDisc);
    for (int k = 0; k < kSoftRim; ++k) {
        const float a = float(k) / float(kSoftRim) * 2.f * std::numbers::pi_v<float>;
        dl.PrimWriteVtx(ImVec2(c.x + 1.3f * r * std::cos(a), c.y + 1.3f * r * std::sin(a)), uv, kDiscRim);
    }
    for (int k = 0; k < kSoftRim; ++k) {
        dl.PrimWriteIdx(base);
        dl.PrimWriteIdx(ImDrawIdx(base + 1 + k));
        // The remainder closes the fan: for k = 31 it gives 0, the first rim point again.
        dl.PrimWriteIdx(ImDrawIdx(base + 1 + (k + 1) % kSoftRim));
    }
}

void draw_recent_brushes_row(App& app) {
    std::vector<BrushPreset> recent = app.run.settings.recent_brushes;  // a click changes the list
    // Shortens only this copy; the stored list is left as it is.
    if (recent.size() > kRecentBrushes) recent.resize(kRecentBrushes);
    const ImVec2 row_min = ImGui::GetCursorScreenPos();
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    for (size_t i = 0; i < recent.size(); ++i) {
        // Tiles are placed from the row's start, 32 apart, so the style's item spacing plays no
        // part: the third begins at 64.
        ImGui::SetCursorScreenPos(ImVec2(row_min.x + float(i) * (kRecentTile + kRecentGap), row_min.y));
        const ImVec2 min = ImGui::GetCursorScreenPos();
        ImGui::PushID(int(i));
        const bool clicked = ImGui::InvisibleButton("##recent", ImVec2(kRecentTile, kRecentTile));
        ImGui::PopID();
        const ImVec2 max(min.x + kRecentTile, min.y + kRecentTile);
        if (ImGui::IsItemHovered()) {
            dl.AddRectFilled(min, max, kHover, 2.f);
            ImGui::SetTooltip("%s", brush_preset_display_name(recent[i]).c_str());
        }
        draw_brush_preset_thumbnail(app, dl, recent[i], ImVec2(min.x + kRecentInset, min.y + kRecentInset),
                                    ImVec2(max.x - kRecentInset, max.y - kRecentInset));
        if (clicked) apply_brush_preset(app, recent[i]);
    }
    // The row keeps its height when empty.
    ImGui::SetCursorScreenPos(row_min);
    // Moves the layout on from the row's start by one tile's height, however many tiles were
    // drawn.
    ImGui::Dummy(ImVec2(1.f, kRecentTile));
}

// Rows are built once from the library, the saved presets, the open sets and the search, and drawn
// from that local copy, so a click may change the settings while the loop runs.
void draw_brush_list(App& app) {
    const std::vector<std::string> names = brush_library_names();
    const std::vector<BrushListRow> rows = build_brush_list(names, app.run.settings.brush_presets,
                                                            app.brush_picker.open_sets, brush_search_query(app.brush_picker.search));
    // Fixed before a row is drawn, so the row heights and the spacing of 1 used here must agree
    // with `brush_list_height`, or the child cuts rows off or leaves a gap.
    const float height = brush_list_height(rows);
    app.brush_picker.list_height = height;
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.f, 1.f));
    // Equal limits pin the child to the computed height; BeginChild alone would read a height of 0
    // as all the space left.
    ImGui::SetNextWindowSizeConstraints(ImVec2(0.f, height), ImVec2(FLT_MAX, height));
    ImGui::BeginChild("##brush_list", ImVec2(0.f, height), false);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].header)
            draw_header_row(app, rows[i]);
        else
            draw_preset_row(app, rows[i], i, names);
    }
    ImGui::EndChild();
    ImGui::PopStyleVar();
}

}  // namespace orvane
