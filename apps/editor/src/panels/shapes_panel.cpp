/*
 * Draws two grids of shape cells, built-in and custom, through one shared routine that queues a
 * clicked cell's command. The cell lists are rebuilt on each draw, but their pictures are
 * rasterized once and kept in app.thumbnail_textures under a key made of the grid's mode and the
 * cell's position. Since position is all that identifies a picture, a change in the preset list
 * has to clear the custom keys before the custom grid is drawn.
 */
#include "panels/shapes_panel.h"

#include <imgui.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "panels/panel_note.h"
#include "settings/custom_shapes.h"
#include "ui/colours.h"
#include "ui/shape_polygons.h"

namespace orvane {

namespace {

constexpr float kCell = 44.f;
constexpr float kCellSpacing = 3.f;
constexpr uint32_t kThumb = 36;
constexpr float kThumbGrey = 0.85f;
constexpr size_t kPerRow = 5;
constexpr ImU32 kCellHover = IM_COL32(0x29, 0x29, 0x29, 255);
constexpr ImU32 kCellFill = IM_COL32(0x0B, 0x0B, 0x0B, 255);

enum class CellMode : int { Builtin = 0, Custom = 1 };

struct ShapeCell {
    std::string name;  // the tooltip: translated for built-in shapes, as stored for presets
    ui::ShapePolygons polygons;
    std::string command;
};

// Returns the cached picture, or rasterizes and caches it on first use. Without a texture source,
// or when creation fails, it returns null and caches nothing, so the next draw tries again and the
// cell meanwhile shows just its fill.
platform::TextureHandle cell_texture(App& app, CellMode mode, size_t index, const ui::ShapePolygons& polygons) {
    const std::string key = "shape:" + std::to_string(int(mode)) + ":" + std::to_string(index);
    if (platform::TextureHandle made = app.thumbnail_textures.find(key)) return made;
    if (!app.canvas.textures) return nullptr;
    const std::vector<uint8_t> rgba = ui::rasterize_shape(polygons, kThumb, {kThumbGrey, kThumbGrey, kThumbGrey});
    platform::TextureHandle handle = app.canvas.textures->create(kThumb, kThumb, rgba.data(), {});
    if (!handle) return nullptr;
    // The cache entry holds the handle in an OwnedTexture along with the object that created it;
    // callers get a plain handle that is good only while the entry stays.
    app.thumbnail_textures.by_key.emplace(key, platform::OwnedTexture(app.canvas.textures, handle));
    return handle;
}

// Rows of five cells; a click pushes the cell's command.
void draw_shape_cells(App& app, CellMode mode, const std::vector<ShapeCell>& cells) {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kCellSpacing, kCellSpacing));
    const float left = ImGui::GetCursorScreenPos().x;
    for (size_t i = 0; i < cells.size(); ++i) {
        // Cells 0, 5, 10 and so on start a row at the left edge saved above; the others continue
        // the current one.
        if (i % kPerRow) ImGui::SameLine();
        else ImGui::SetCursorScreenPos(ImVec2(left, ImGui::GetCursorScreenPos().y));
        const ImVec2 min = ImGui::GetCursorScreenPos();
        // Both grids use the same button name in one group, so the mode keeps their ids apart:
        // cell 3 is 3 in the built-in grid and 100003 in the custom one.
        ImGui::PushID(int(int(mode) * 100000 + int(i)));
        const bool clicked = ImGui::InvisibleButton("##shape_cell", ImVec2(kCell, kCell));
        ImGui::PopID();
        const bool hovered = ImGui::IsItemHovered();
        ImDrawList& dl = *ImGui::GetWindowDrawList();
        dl.AddRectFilled(min, ImVec2(min.x + kCell, min.y + kCell), hovered ? kCellHover : kCellFill, 3.f);
        if (platform::TextureHandle tex = cell_texture(app, mode, i, cells[i].polygons)) {
            // (44 - 36) / 2 leaves 4 px around the picture.
            const float inset = (kCell - float(kThumb)) * 0.5f;
            dl.AddImage(ImTextureID(tex), ImVec2(min.x + inset, min.y + inset),
                        ImVec2(min.x + inset + float(kThumb), min.y + inset + float(kThumb)));
        }
        if (hovered) ImGui::SetTooltip("%s", cells[i].name.c_str());
        if (clicked) app.input.pending_commands.push_back(cells[i].command);
    }
    ImGui::PopStyleVar();
}

}  // namespace

void ShapesPanel::draw(App& app) {
    ImGui::BeginGroup();
    draw_panel_note("Click a shape to add it as a new layer in the foreground color");
    ImGui::Dummy(ImVec2(0.f, 4.f));
    // Read once per draw, so the change test, the cells and the indices in their commands all
    // refer to the same list.
    const std::vector<VecPath> presets = all_shape_presets();
    std::vector<ShapeCell> builtin;
    for (uint32_t n = 0; n < ui::kBuiltinShapeCount; ++n)
        builtin.push_back({translate(ui::builtin_shape_name(n)), ui::builtin_shape_polygon(n),
                           "window.shapes.add." + std::to_string(n)});
    draw_shape_cells(app, CellMode::Builtin, builtin);
    ImGui::Dummy(ImVec2(0.f, 6.f));
    draw_panel_note("Custom shapes");
    // Custom pictures are keyed by position: after the list changes a key may name
    // another shape, so they are made again.
    if (presets != shown_presets_) {
        // This must come before the custom cells are drawn, or cell_texture would return the old
        // pictures. Built-in keys start with "shape:0:" and stay cached.
        std::erase_if(app.thumbnail_textures.by_key, [](const auto& e) {
            return e.first.starts_with("shape:" + std::to_string(int(CellMode::Custom)) + ":");
        });
        shown_presets_ = presets;
    }
    std::vector<ShapeCell> custom;
    // A preset without polygons gets no cell, so cell and preset positions can differ. If preset 1
    // is skipped, preset 2 becomes cell 1: its picture is cached as "shape:1:1", while its command
    // still ends in the preset's own index, 2.
    for (size_t i = 0; i < presets.size(); ++i)
        if (auto p = ui::preset_polygons(presets, i))
            custom.push_back({p->first, std::move(p->second), "window.shapes.preset." + std::to_string(i)});
    draw_shape_cells(app, CellMode::Custom, custom);
    ImGui::EndGroup();
}

}  // namespace orvane
