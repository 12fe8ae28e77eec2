#include "type/type_canvas_editor.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>

#include "app/app.h"
#include "app/type_edit.h"
#include "canvas/view_geometry.h"
#include "typeset/face_lookup.h"
#include "typeset/text_layout.h"
#include "ui/string_field.h"
#include "ui/type_fonts.h"

namespace orvane {

namespace {

bool pointer_over_flyout() {
    const ImGuiWindow* hovered = GImGui->HoveredWindow;
    return hovered && std::string_view(hovered->Name).starts_with("##flyout");
}

}  // namespace

namespace {

constexpr const char* kRatioSample = "Hamburgefonstiv";

// The real font's width of the sample over the drawn font's, once per (text font,
// drawn font): the field draws the text at the width the layer will have.
float width_ratio(App& app, const TextMeta& meta, ImFont* drawn) {
    const std::string key = ui::type_font_key(meta) + (drawn == ImGui::GetIO().FontDefault ? "/ui" : "/own");
    auto& ratios = app.type.width_ratios;
    if (auto hit = ratios.find(key); hit != ratios.end()) return hit->second;
    float ratio = 1.f;
    const std::optional<float> real =
        text_advance_width(font_registry_ready(), meta.font, meta.bold, meta.italic, 100.f, kRatioSample);
    const float gui = drawn->CalcTextSizeA(100.f, 1e9f, 0.f, kRatioSample).x;
    if (real && gui > 1.f) ratio = *real / gui;
    ratios[key] = ratio;
    return ratio;
}

ImU32 text_colour(const Rgb& c) {
    const auto byte = [](float v) { return int(std::clamp(v * 255.f, 0.f, 255.f)); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), 255);
}

bool key_pressed(ImGuiKey key) { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), false); }

}  // namespace

void draw_type_editor(App& app, const CanvasRect& canvas, const CanvasResponse& response) {
    TypeEditSession& s = app.type.session;
    if (s.kind == TypeEditKind::None) return;
    const DocView* view = app.active_view();
    if (!view || s.document != app.docs.active_document) return commit_type_edit(app);
    // Ctrl+Enter and Escape end the edit; the field would revert its text on Escape.
    if (s.focus_requested && ((key_pressed(ImGuiKey_Enter) && ImGui::GetIO().KeyCtrl) || key_pressed(ImGuiKey_Escape)))
        return commit_type_edit(app);

    const TextMeta& meta = s.text_meta;
    // The text's own font once the atlas has it (the frame after it is first asked for).
    ImFont* font = ui::ui_font_family_for_text(meta);
    ImGui::PushFont(font);
    const float scale = view->zoom / view->pixels_per_point;
    const float size = std::max(meta.size * scale * width_ratio(app, meta, font), 2.f);
    const float font_scale = size / std::max(ImGui::GetFontSize(), 1.f);
    const ImVec2 padding = ImGui::GetStyle().FramePadding;
    const Quad at = view_document_to_screen(Quad{Point2f{meta.x, meta.y}, {}, {}, {}}, *view, canvas.min);
    // The field's first line sits on the text's baseline: its glyphs hang one drawn
    // ascent below the field's inner top.
    ImVec2 anchor(at[0].x - padding.x, at[0].y - padding.y - font->Ascent * font_scale);
    float width = 0.f;
    const bool point_text = meta.box_width <= 0.f;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // A paragraph box with a height shows the field only inside it (grown by 2 points).
    std::optional<std::array<ImVec2, 2>> clip;
    if (point_text) {
        width = size + font->CalcTextSizeA(size, 1e9f, 0.f, s.text.empty() ? "M" : s.text.c_str()).x;
        anchor.x -= width * (meta.align == 0 ? 0.f : meta.align == 1 ? 0.5f : 1.f);
    } else {
        // The box's top edge lies one ascent of the text's font above the first baseline.
        const ImVec2 top(at[0].x, at[0].y - font_ascent_px(font_registry_ready(), meta) * scale);
        width = meta.box_width * scale;
        const float height = meta.box_height > 0.f ? meta.box_height * scale : std::max(meta.size * 1.3f * scale, 16.f);
        const ImVec2 corner(top.x + width, top.y + height);
        dl->AddRect(top, corner, IM_COL32(0xAA, 0xAA, 0xAA, 255), 0.f, 0, 1.f);
        if (meta.box_height > 0.f) {
            clip = std::array{ImVec2(anchor.x - 2.f, anchor.y - 2.f), ImVec2(corner.x + 2.f, corner.y + 2.f)};
            TextMeta current = meta;
            current.text = s.text;
            if (text_overflows_box(font_registry_ready(), current)) {
                dl->AddRectFilled(ImVec2(corner.x - 4.5f, corner.y - 4.5f), ImVec2(corner.x + 4.5f, corner.y + 4.5f),
                                  IM_COL32_WHITE);
                dl->AddRect(ImVec2(corner.x - 4.5f, corner.y - 4.5f), ImVec2(corner.x + 4.5f, corner.y + 4.5f),
                            IM_COL32_BLACK, 0.f, 0, 1.f);
                dl->AddLine(ImVec2(corner.x - 2.5f, corner.y), ImVec2(corner.x + 2.5f, corner.y), IM_COL32_BLACK);
                dl->AddLine(ImVec2(corner.x, corner.y - 2.5f), ImVec2(corner.x, corner.y + 2.5f), IM_COL32_BLACK);
            }
        }
        width += padding.x * 2.f;
    }

    ImGui::SetCursorScreenPos(anchor);
    ImGui::PushStyleColor(ImGuiCol_Text, text_colour(meta.color));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(0, 0, 0, 0));
    ImGui::SetWindowFontScale(font_scale);
    // A field keeps its own copy of the text while it has the keys: a text changed from
    // outside gets a fresh field.
    TypeEditing& editing = app.type;
    if (s.focus_requested && s.text != editing.field_text) {
        ++editing.field_generation;
        s.focus_requested = false;
        s.field_active = false;
    }
    // Held by the options bar's Cancel or OK: back once the button is released (its
    // command then ends the edit).
    if (s.keys_lent && ImGui::GetActiveID() == 0) {
        s.keys_lent = false;
        s.focus_requested = false;
        s.field_active = false;
    }
    if (!s.focus_requested) {
        ImGui::SetKeyboardFocusHere();
        s.focus_requested = true;
    }
    const float field_height = std::max(canvas.max.y - anchor.y, 20.f);
    if (s.text.capacity() < 16) s.text.reserve(16);
    ImGui::PushID(editing.field_generation);
    // Text typed faster than the field grows (a whole word in one frame) scrolls it; once
    // the field is as wide as its longest line again, it shows the line from its start.
    if (ImGuiInputTextState* state = ImGui::GetInputTextState(ImGui::GetID("##type edit"))) {
        const float padding = ImGui::GetStyle().FramePadding.x * 2.f;
        if (font->CalcTextSizeA(size, 1e9f, 0.f, s.text.c_str()).x + padding <= std::max(width, 8.f))
            state->ScrollX = 0.f;
    }
    // The field's own child window clips to its parent's clip rectangle.
    if (clip) ImGui::PushClipRect((*clip)[0], (*clip)[1], true);
    ImGui::InputTextMultiline("##type edit", s.text.data(), s.text.capacity() + 1,
                              ImVec2(std::max(width, 8.f), field_height), ImGuiInputTextFlags_CallbackResize,
                              ui::grow_string_callback, &s.text);
    if (clip) ImGui::PopClipRect();
    const bool active = ImGui::IsItemActive();
    ImGui::PopID();
    ImGui::SetWindowFontScale(1.f);
    ImGui::PopStyleColor(2);
    ImGui::PopFont();
    editing.field_text = s.text;
    if (active) s.field_active = true;
    // The field lost the keys: to a press on the canvas the type tool answers on its
    // release, to the options bar's Cancel and OK their command does; a panel flyout (the
    // Glyphs palette, the Character and Paragraph fields) edits the running text; anything
    // else ends the edit now.
    else if (s.field_active && !s.keys_lent && !response.pointer_down && !response.primary_pressed &&
             !response.primary_released && !pointer_over_flyout())
        commit_type_edit(app);
}

}  // namespace orvane
