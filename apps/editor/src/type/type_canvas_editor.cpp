#include "type/type_canvas_editor.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>

#include "app/app.h"
#include "app/text_runs.h"
#include "app/type_edit.h"
#include "app/type_options_shown.h"
#include "base/utf8.h"
#include "canvas/view_geometry.h"
#include "panels/current_text.h"
#include "typeset/face_lookup.h"
#include "typeset/text_layout.h"
#include "type/field_soft_wrap.h"
#include "ui/string_field.h"
#include "ui/type_fonts.h"

namespace orvane {

namespace {

bool pointer_over_flyout() {
    const ImGuiWindow* hovered = GImGui->HoveredWindow;
    return hovered && std::string_view(hovered->Name).starts_with("##flyout");
}

// What holds the field's keys without ending the edit: an open drop-down or menu (the
// options bar's lists, the colour picker) and a press in a panel flyout (the type
// panels edit the running text). The bar's and panels' own controls say so themselves.
bool keys_held_elsewhere() {
    return GImGui->OpenPopupStack.Size > 0 || (pointer_over_flyout() && (ImGui::IsMouseDown(0) || ImGui::IsMouseDown(1)));
}

bool shortcut_pressed(ImGuiKey key) {
    return ImGui::GetIO().KeyCtrl && ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), true);
}

size_t clamp_to_char(const std::string& text, size_t at) {
    at = std::min(at, text.size());
    while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    return at;
}

// The field's width of a line's characters, each at its advance as the field lays out
// its rows (no kerning).
float field_line_width(std::string_view line) {
    const ImFont* font = ImGui::GetFont();
    const float scale = ImGui::GetFontSize() / font->FontSize;
    float width = 0.f;
    for (std::string_view rest = line; !rest.empty();) {
        char32_t c = 0;
        const size_t used = std::max<size_t>(decode_utf8_lossy(rest, c), 1);
        rest.remove_prefix(std::min(used, rest.size()));
        width += font->GetCharAdvance(c <= 0xFFFF ? ImWchar(c) : ImWchar(0xFFFD)) * scale;
    }
    return width;
}

// Up pressed with the caret at the very end of a text whose last line is not empty: the
// toolkit's field takes the caret to the start of that same line, as if it stood at no
// column. Put it on the line above, below the column it left, as Up does everywhere else
// (with Shift, the selection's moving end goes there).
void caret_up_from_text_end(ImGuiInputTextCallbackData* data, size_t caret_before) {
    const ImGuiIO& io = ImGui::GetIO();
    if (io.KeyCtrl || io.KeyAlt || !ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_UpArrow), true)) return;
    const std::string_view text(data->Buf, size_t(data->BufTextLen));
    const size_t last_break = text.rfind('\n');
    if (caret_before != text.size() || last_break == std::string_view::npos || last_break + 1 == text.size() ||
        size_t(data->CursorPos) != last_break + 1)
        return;
    const size_t above_start = last_break == 0 ? 0 : text.rfind('\n', last_break - 1) + 1;
    const float goal = field_line_width(text.substr(last_break + 1));
    size_t at = above_start;
    float x = 0.f;
    while (at < last_break) {
        char32_t c = 0;
        const size_t used = std::max<size_t>(decode_utf8_lossy(text.substr(at, last_break - at), c), 1);
        x += field_line_width(text.substr(at, used));
        if (x > goal) break;
        at += used;
    }
    data->CursorPos = int(at);
    data->SelectionEnd = int(at);
    if (!io.KeyShift) data->SelectionStart = int(at);
}

// What the field's hooks work on: the edit, and for box text the field's copy of the text
// with its soft line breaks and the lines' limits in the field's pixels.
struct FieldHooks {
    TypeEditSession* session = nullptr;
    TypeEditing* editing = nullptr;
    bool wrap = false;  // box text; point text edits the text itself
    float first_limit = 0.f, limit = 0.f;
};

float field_advance(char32_t c) {
    const ImFont* font = ImGui::GetFont();
    return font->GetCharAdvance(c <= 0xFFFF ? ImWchar(c) : ImWchar(0xFFFD)) * (ImGui::GetFontSize() / font->FontSize);
}

// The field's hooks: its growing buffer, the caret and selection kept in the session
// (and put back when the field takes the keys again), Ctrl+Z / Ctrl+Y over the typing
// runs of the edit, and for box text the soft breaks, taken out of what the field holds
// and laid anew after every change.
int field_callback(ImGuiInputTextCallbackData* data) {
    auto& hooks = *static_cast<FieldHooks*>(data->UserData);
    auto& s = *hooks.session;
    if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
        std::string& buffer = hooks.wrap ? hooks.editing->field_shown : s.text;
        buffer.resize(size_t(data->BufTextLen));
        data->Buf = buffer.data();
        return 0;
    }
    if (data->EventFlag != ImGuiInputTextFlags_CallbackAlways) return 0;
    const bool undo = shortcut_pressed(ImGuiKey_Z) && !ImGui::GetIO().KeyShift;
    const bool redo = shortcut_pressed(ImGuiKey_Y) || (shortcut_pressed(ImGuiKey_Z) && ImGui::GetIO().KeyShift);
    auto& from = undo ? s.typing_undo : s.typing_redo;
    auto& to = undo ? s.typing_redo : s.typing_undo;
    const bool back_and_forth = (undo || redo) && !from.empty();
    if (!back_and_forth) caret_up_from_text_end(data, hooks.wrap ? shown_offset(hooks.editing->field_breaks, s.caret) : s.caret);

    // The text behind what the field holds, with its caret and selection ends.
    const std::string held(data->Buf, size_t(data->BufTextLen));
    std::string text = held;
    size_t caret = size_t(data->CursorPos), anchor = size_t(data->SelectionStart), moving = size_t(data->SelectionEnd);
    std::vector<size_t>& breaks = hooks.editing->field_breaks;
    if (hooks.wrap) {
        const bool backwards = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Backspace), true);
        const UnwrappedEdit edit = unwrap_edit(hooks.editing->field_shown, breaks, held, backwards);
        text = edit.text;
        caret = edit.caret ? *edit.caret : edit.real_offset(caret);
        anchor = edit.caret ? *edit.caret : edit.real_offset(anchor);
        moving = edit.caret ? *edit.caret : edit.real_offset(moving);
    }
    if (back_and_forth) {
        to.push_back({text, caret});
        TypeEditSession::Typed back = std::move(from.back());
        from.pop_back();
        text = std::move(back.text);
        s.caret = s.selection_start = s.selection_end = clamp_to_char(text, back.caret);
        s.restore_caret = true;
        s.typing_replaced = true;
        s.typing_kind = 0;
    }
    if (s.restore_caret) {
        caret = clamp_to_char(text, s.caret);
        anchor = clamp_to_char(text, s.selection_start);
        moving = clamp_to_char(text, s.selection_end);
        s.restore_caret = false;
    }
    std::string shown = text;
    if (hooks.wrap) {
        SoftWrappedText wrapped = soft_wrap(text, hooks.first_limit, hooks.limit, field_advance);
        breaks = std::move(wrapped.breaks);
        shown = std::move(wrapped.shown);
        caret = shown_offset(breaks, caret);
        anchor = shown_offset(breaks, anchor);
        moving = shown_offset(breaks, moving);
    }
    if (shown != held) {
        data->DeleteChars(0, data->BufTextLen);
        data->InsertChars(0, shown.c_str(), shown.c_str() + shown.size());
    }
    data->CursorPos = int(caret);
    data->SelectionStart = int(anchor);
    data->SelectionEnd = int(moving);
    if (hooks.wrap) s.text = text;
    const auto real = [&](size_t at) {
        if (!hooks.wrap) return at;
        size_t before = 0;
        for (size_t b : breaks) before += b < at;
        return at - before;
    };
    s.caret = real(caret);
    s.selection_start = real(std::min(anchor, moving));
    s.selection_end = real(std::max(anchor, moving));
    return 0;
}

// The change the field made this frame joins the typing run or starts a new one (the
// text before it kept for Ctrl+Z): typing at the caret goes on as one word with the
// white space after it, deleting is a run of its own, and a paste, a replaced selection
// or a change away from where the last one ended always starts one.
void note_typing(TypeEditSession& s, const std::string& before, size_t caret_before) {
    if (s.typing_replaced || before == s.text) return;
    size_t prefix = 0;
    const size_t shorter = std::min(before.size(), s.text.size());
    while (prefix < shorter && before[prefix] == s.text[prefix]) ++prefix;
    size_t suffix = 0;
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == s.text[s.text.size() - 1 - suffix]) ++suffix;
    const size_t removed = before.size() - prefix - suffix, inserted = s.text.size() - prefix - suffix;
    const bool pasted = ImGui::GetIO().KeyCtrl && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_V), false);
    // 1 letters last, 2 white space last, 3 deleting, 4 anything else.
    int kind = removed > 0 && inserted == 0 ? 3 : removed == 0 && !pasted ? 1 : 4;
    bool joins = kind != 4 && s.typing_kind != 0 && s.typing_kind != 4 && caret_before == s.typing_end;
    if (kind == 1) {
        const std::string_view typed = std::string_view(s.text).substr(prefix, inserted);
        char32_t first = 0, last = 0;
        (void)decode_utf8_lossy(typed, first);
        for (std::string_view rest = typed; !rest.empty();) {
            const size_t used = std::max<size_t>(decode_utf8_lossy(rest, last), 1);
            rest.remove_prefix(std::min(used, rest.size()));
        }
        // A word begun after white space starts a run; white space ends the word's.
        joins = joins && s.typing_kind != 3 && !(s.typing_kind == 2 && !is_white_space(first));
        kind = is_white_space(last) ? 2 : 1;
    } else if (kind == 3) {
        joins = joins && s.typing_kind == 3;
    }
    if (!joins) s.typing_undo.push_back({before, caret_before});
    s.typing_redo.clear();
    s.typing_kind = kind;
    s.typing_end = s.caret;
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
    // Ctrl+Enter and Escape end the edit; the field would revert its text on Escape. Not
    // while an open list or the picker has the keys (Escape closes it).
    if (s.focus_requested && !s.keys_lent && !keys_held_elsewhere() &&
        ((key_pressed(ImGuiKey_Enter) && ImGui::GetIO().KeyCtrl) || key_pressed(ImGuiKey_Escape)))
        return commit_type_edit(app);

    const TextMeta& meta = s.text_meta;
    // The text's own font once the atlas has it (the frame after it is first asked for).
    ImFont* font = ui::ui_font_family_for_text(meta);
    ImGui::PushFont(font);
    const float scale = view->zoom / view->pixels_per_point;
    const float size = std::max(meta.size * scale * width_ratio(app, meta, font), 2.f);
    const float font_scale = size / std::max(ImGui::GetFontSize(), 1.f);
    // Whole-pixel padding: the field's own window sits on a whole pixel, and its text must
    // land where the layer draws it, whatever half pixel the interface's frames pad with.
    const ImVec2 padding(ImGui::GetStyle().FramePadding.x, std::floor(ImGui::GetStyle().FramePadding.y));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, padding);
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
    // No outline: a bordered field would also pad its text away from where the layer sets it.
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.f);
    ImGui::SetWindowFontScale(font_scale);
    // A field keeps its own copy of the text while it has the keys: a text changed from
    // outside (a glyph, the placeholder appended) gets a fresh field, its caret at the end.
    TypeEditing& editing = app.type;
    keep_runs_with_text(s);
    if (s.focus_requested && s.text != editing.field_text) {
        ++editing.field_generation;
        s.focus_requested = false;
        s.field_active = false;
        s.caret = s.selection_start = s.selection_end = s.text.size();
        s.restore_caret = true;
        s.typing_kind = 0;
    }
    // Lent to a control that edits the running text: back, with the caret and selection,
    // in the first frame nothing holds them (the bar and the flyouts are drawn before the
    // canvas; a button's command, such as Cancel's, runs before the field takes them);
    // taken by anything else, the edit ends below.
    const int frame = ImGui::GetFrameCount();
    if (keys_held_elsewhere()) hold_type_field_keys(s, frame);
    if (s.keys_lent && s.keys_held_frame < frame) {
        s.keys_lent = false;
        if (ImGui::GetActiveID() == 0) {
            s.focus_requested = false;
            s.field_active = false;
            s.restore_caret = true;
        }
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
    const std::string before = s.text;
    const size_t caret_before = s.caret;
    s.typing_replaced = false;
    // Box text shows its lines wrapped in the box (less its indents); the field holds
    // them with soft breaks, laid from the text whenever the field does not have the keys.
    FieldHooks hooks{&s, &editing, !point_text && !meta.vertical, 0.f, 0.f};
    std::string* buffer = &s.text;
    if (hooks.wrap) {
        hooks.limit = std::max((meta.box_width - meta.indent_left - meta.indent_right) * scale, 1.f);
        hooks.first_limit = std::max(hooks.limit - meta.indent_first * scale, 1.f);
        if (ImGui::GetActiveID() != ImGui::GetID("##type edit")) {
            const float font_size = size;
            SoftWrappedText wrapped = soft_wrap(s.text, hooks.first_limit, hooks.limit, [&](char32_t c) {
                return font->GetCharAdvance(c <= 0xFFFF ? ImWchar(c) : ImWchar(0xFFFD)) * (font_size / font->FontSize);
            });
            editing.field_shown = std::move(wrapped.shown);
            editing.field_breaks = std::move(wrapped.breaks);
        }
        if (editing.field_shown.capacity() < 16) editing.field_shown.reserve(16);
        buffer = &editing.field_shown;
    }
    ImGui::InputTextMultiline("##type edit", buffer->data(), buffer->capacity() + 1,
                              ImVec2(std::max(width, 8.f), field_height),
                              ImGuiInputTextFlags_CallbackResize | ImGuiInputTextFlags_CallbackAlways |
                                  ImGuiInputTextFlags_NoUndoRedo,
                              field_callback, &hooks);
    if (clip) ImGui::PopClipRect();
    const bool active = ImGui::IsItemActive();
    ImGui::PopID();
    ImGui::SetWindowFontScale(1.f);
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(2);
    ImGui::PopStyleVar();
    ImGui::PopFont();
    note_typing(s, before, caret_before);
    keep_runs_with_text(s);
    // The options bar shows what the selected characters are set in.
    if (s.options_follow != std::array{s.selection_start, s.selection_end}) {
        s.options_follow = {s.selection_start, s.selection_end};
        show_character_options(app.tools, current_text_meta(app));
    }
    editing.field_text = s.text;
    if (active) s.field_active = true;
    // The field lost the keys: to a press on the canvas the type tool answers on its
    // release; lent to the options bar, the type panels or an open list they come back;
    // anything else ends the edit now.
    else if (s.field_active && !s.keys_lent && !keys_held_elsewhere() && !response.pointer_down &&
             !response.primary_pressed && !response.primary_released)
        commit_type_edit(app);
}

}  // namespace orvane
