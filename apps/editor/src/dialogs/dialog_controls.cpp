#include "dialogs/dialog_controls.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "base/text/text_lookup.h"
#include "dialogs/dialog_look.h"
#include "ui/colours.h"

namespace orvane {

namespace {

namespace look = dialog_look;

ImU32 colour(uint32_t hex, float factor = 1.f) {
    ImVec4 c = ui::rgb_hex(hex);
    // A disabled colour: every channel of the premultiplied form, alpha too, times `factor`.
    if (factor != 1.f) c = ui::from_premultiplied(c.x * factor, c.y * factor, c.z * factor, factor);
    return ImGui::ColorConvertFloat4ToU32(c);
}

ImU32 white(uint8_t alpha) { return IM_COL32(255, 255, 255, alpha); }

// The label's identity is its whole text (a "##" inside is no id separator here).
ImGuiID control_id(std::string_view label) { return ImGui::GetID(label.data(), label.data() + label.size()); }

// Pressed and released over the control without a drag, or activated by the keyboard.
bool clicked_now(bool pressed) {
    if (!pressed) return false;
    const ImGuiIO& io = ImGui::GetIO();
    if (!ImGui::IsMouseReleased(ImGuiMouseButton_Left)) return true;
    return io.MouseDragMaxDistanceSqr[ImGuiMouseButton_Left] < io.MouseDragThreshold * io.MouseDragThreshold;
}

ImVec2 label_size(std::string_view label) {
    return ImGui::CalcTextSize(label.data(), label.data() + label.size(), true);
}

void draw_label(ImDrawList* dl, ImVec2 at, ImU32 col, std::string_view label) {
    dl->AddText(at, col, label.data(), label.data() + label.size());
}

}  // namespace

ControlResponse dialog_checkbox(bool& value, std::string_view label) {
    ControlResponse r;
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) return r;
    const ImVec2 text = label.empty() ? ImVec2(0.f, 0.f) : label_size(label);
    const ImVec2 pos(std::floor(window->DC.CursorPos.x), std::floor(window->DC.CursorPos.y));
    const ImRect bb(pos, ImVec2(pos.x + text.x + look::kCheckLabelOffset, pos.y + look::kCheckHeight));
    const ImGuiID id = control_id(label.empty() ? std::string_view("##checkbox") : label);
    ImGui::ItemSize(bb);
    if (!ImGui::ItemAdd(bb, id)) return r;
    const bool pressed = ImGui::ButtonBehavior(bb, id, &r.hovered, &r.held);
    r.clicked = clicked_now(pressed);
    if (r.clicked) {
        value = !value;
        r.changed = true;
        ImGui::MarkItemEdited(id);
    }
    ImDrawList* dl = window->DrawList;
    // Inside a disabled area the box and its label fade as the toolkit's own items do.
    const float fade = ImGui::GetStyle().Alpha;
    const float x = bb.Min.x, cy = (bb.Min.y + bb.Max.y) * 0.5f;
    const ImVec2 b0(x + look::kCheckBoxInset, cy - look::kCheckBoxHalf);
    const ImVec2 b1(x + look::kCheckBoxInset + 2.f * look::kCheckBoxHalf, cy + look::kCheckBoxHalf);
    if (value) {
        dl->AddRectFilled(b0, b1, colour(look::kCheckOnFill, fade), look::kCheckBoxRounding);
        const ImVec2 tick[3] = {ImVec2(b0.x + 3.0f, b0.y + 6.8f), ImVec2(b0.x + 5.6f, b0.y + 9.5f),
                                ImVec2(b0.x + 10.2f, b0.y + 3.6f)};
        dl->AddPolyline(tick, 3, colour(look::kCheckTick, fade), ImDrawFlags_None, look::kCheckTickWidth);
    } else {
        // The outline centred on the box's edge: the path runs along the edge itself.
        dl->PathRect(b0, b1, look::kCheckBoxRounding);
        dl->PathStroke(colour(look::kCheckOffOutline, fade), ImDrawFlags_Closed, 1.f);
    }
    if (!label.empty())
        draw_label(dl, ImVec2(x + look::kCheckLabelOffset, std::floor(cy - text.y * 0.5f)), colour(look::kBodyText, fade), label);
    if (r.hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    return r;
}

void dialog_question_text(std::string_view text) {
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + dialog_look::kSaveQuestionWrap);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopTextWrapPos();
    ImGui::Dummy(ImVec2(0.f, dialog_look::kAnswerGap));
}

ControlResponse dialog_button(bool enabled, std::string_view label) {
    ControlResponse r;
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) return r;
    const ImVec2 text = label_size(label);
    const float width = std::max(text.x + look::kButtonLabelPadding, look::kButtonMinWidth);
    // On whole pixels, so that the outline is crisp.
    const ImVec2 pos(std::floor(window->DC.CursorPos.x), std::floor(window->DC.CursorPos.y));
    const ImRect bb(pos, ImVec2(pos.x + width, pos.y + look::kButtonHeight));
    const ImGuiID id = control_id(label);
    ImGui::ItemSize(bb);
    if (!ImGui::ItemAdd(bb, id)) return r;
    if (enabled) {
        const bool pressed = ImGui::ButtonBehavior(bb, id, &r.hovered, &r.held);
        r.clicked = clicked_now(pressed);
    } else {
        r.hovered = ImGui::ItemHoverable(bb, 0);
    }
    ImDrawList* dl = window->DrawList;
    const ImVec2 s0(bb.Min.x + 0.5f, bb.Min.y + 0.5f), s1(bb.Max.x - 0.5f, bb.Max.y - 0.5f);
    if (enabled && r.held) dl->AddRectFilled(s0, s1, white(look::kButtonHeldAlpha), look::kButtonRounding);
    else if (enabled && r.hovered) dl->AddRectFilled(s0, s1, white(look::kButtonHoverAlpha), look::kButtonRounding);
    // The toolkit strokes half a pixel inside the rectangle it is given: the 1-px outline
    // lies inside the button's edge.
    dl->AddRect(bb.Min, bb.Max, colour(look::kButtonOutline, enabled ? 1.f : look::kDisabledFactor),
                look::kButtonRounding, ImDrawFlags_None, 1.f);
    const ImVec2 at(std::floor(bb.Min.x + (width - text.x) * 0.5f),
                    std::floor(bb.Min.y + (look::kButtonHeight - text.y) * 0.5f));
    draw_label(dl, at, colour(look::kBodyText, enabled ? 1.f : look::kDisabledFactor), label);
    if (enabled && r.hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    return r;
}

void dialog_ok_cancel_row(DialogAnswer& answer, std::string_view second_label) {
    // Each button is at least 96 px wide, and so the column.
    ImGui::BeginGroup();
    if (dialog_button(true, translate("OK")).clicked) answer = DialogAnswer::Commit;
    if (dialog_button(true, translate(std::string(second_label))).clicked) answer = DialogAnswer::Cancel;
    ImGui::EndGroup();
}

DialogAnswer dialog_column_button(std::string_view second_label) {
    DialogAnswer answer = DialogAnswer::Open;
    ImGui::PushID("ok column");
    dialog_ok_cancel_row(answer, second_label);
    ImGui::PopID();
    return answer;
}

DialogAnswer fields_and_ok_column(const std::function<void()>& fields, std::string_view second_label) {
    ImGui::BeginGroup();
    if (fields) fields();
    ImGui::EndGroup();
    ImGui::SameLine(0.f, look::kColumnGap);
    return dialog_column_button(second_label);
}

void titled_group_frame(std::string_view caption, const std::function<void()>& contents) {
    const std::string text = translate(std::string(caption));
    ImGui::PushStyleColor(ImGuiCol_Text, ui::rgb_hex(look::kGroupCaption));
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopStyleColor();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 start = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(ImVec2(start.x + look::kGroupMargin, start.y + look::kGroupMargin));
    ImGui::BeginGroup();
    if (contents) contents();
    ImGui::EndGroup();
    const ImVec2 inner = ImGui::GetItemRectMax();
    const ImVec2 end(inner.x + look::kGroupMargin, inner.y + look::kGroupMargin);
    dl->AddRect(start, end, colour(look::kGroupOutline), look::kGroupRounding, ImDrawFlags_None, 1.f);
    ImGui::SetCursorScreenPos(start);
    ImGui::Dummy(ImVec2(end.x - start.x, end.y - start.y));
}

bool begin_menu_body(const char* id) {
    // The menu opens below the bar it belongs to, the current window, on a whole pixel.
    const float top = std::floor(ImGui::GetWindowPos().y + ImGui::GetWindowHeight());
    const float bottom = ImGui::GetIO().DisplaySize.y - look::kMenuBottomMargin;
    ImGui::SetNextWindowSizeConstraints(ImVec2(look::kMenuMinWidth, 0.f),
                                        ImVec2(FLT_MAX, std::max(bottom - top, ImGui::GetFrameHeight())));
    ImVec4 grab = ImGui::GetStyle().Colors[ImGuiCol_ScrollbarGrab];
    grab.w *= look::kMenuIdleScrollbarAlpha;
    ImGui::PushStyleColor(ImGuiCol_ScrollbarGrab, grab);
    const bool open = ImGui::BeginMenu(id);
    ImGui::PopStyleColor();
    return open;
}

// A ring of twelve dots, the brightest turning with the clock, one control high.
void dialog_spinner() {
    const float h = ImGui::GetFrameHeight();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(h, h));
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 centre(at.x + h * 0.5f, at.y + h * 0.5f);
    const float radius = h * 0.35f;
    const int lead = int(std::fmod(ImGui::GetTime() * 12.0, 12.0));
    ImVec4 c = ui::rgb_hex(look::kSpinner);
    for (int i = 0; i < 12; ++i) {
        const float a = float(i) * 6.2831853f / 12.f;
        c.w = 0.25f + 0.75f * float((i - lead + 12) % 12) / 11.f;
        dl->AddCircleFilled(ImVec2(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)), h * 0.07f,
                            ImGui::ColorConvertFloat4ToU32(c));
    }
}

}  // namespace orvane
