#include "dialogs/dialog_window.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "dialogs/control_outlines.h"
#include "dialogs/dialog_look.h"
#include "ui/colours.h"
#include "ui/fonts.h"

namespace orvane {

namespace {

namespace look = dialog_look;

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
constexpr std::string_view kWindowPrefix = "##dialog";

ImU32 colour(uint32_t hex) { return ImGui::ColorConvertFloat4ToU32(ui::rgb_hex(hex)); }

// The toolkit's memory for the dialogs: the entries of the window the toolkit keeps for
// everything drawn outside any window, which lives as long as the toolkit's context.
ImGuiStorage* memory() {
    ImGuiWindow* w = ImGui::FindWindowByName("Debug##Default");
    return w ? &w->StateStorage : nullptr;
}

ImGuiID key(const char* name, ImGuiID seed) { return ImHashStr(name, 0, seed); }
ImGuiID rect_key() { return ImHashStr("orvane dialog rectangle"); }
ImGuiID band_key() { return ImHashStr("orvane dialog band"); }

ImVec2 read_offset(ImGuiID offset_id) {
    ImGuiStorage* m = memory();
    if (!m) return ImVec2(0.f, 0.f);
    return ImVec2(m->GetFloat(key("x", offset_id), 0.f), m->GetFloat(key("y", offset_id), 0.f));
}

ImGuiID offset_id_of(ImGuiID window_id) { return key("moved", window_id); }

// Centred on the application window plus the offset, pushed back inside it; a window
// larger than the application window in a direction covers it from its start.
float placed(float start, float extent, float size, float offset) {
    if (size >= extent) return start;
    const float centred = start + extent * 0.5f + offset - size * 0.5f;
    return std::floor(std::clamp(centred, start, start + extent - size));
}

void push_dialog_look() {
    const ImVec4 text = ui::rgb_hex(look::kBodyText), fill = ui::rgb_hex(look::kControlFill);
    ImGui::PushStyleColor(ImGuiCol_Text, text);
    for (ImGuiCol c : {ImGuiCol_FrameBg, ImGuiCol_FrameBgHovered, ImGuiCol_FrameBgActive, ImGuiCol_Button,
                       ImGuiCol_ButtonHovered, ImGuiCol_ButtonActive})
        ImGui::PushStyleColor(c, fill);
    ImGui::PushStyleColor(ImGuiCol_Border, ui::rgb_hex(look::kControlOutline));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, look::kControlRounding);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.f);
}

void pop_dialog_look() {
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor(8);
}

bool is_dialog_window(const ImGuiWindow* w) { return w && std::string_view(w->Name).starts_with(kWindowPrefix); }

}  // namespace

std::string strip_trailing_ellipses(std::string_view title) {
    while (title.ends_with(kEllipsis)) title.remove_suffix(kEllipsis.size());
    return std::string(title);
}

ImGuiID dialog_window_id(std::string_view stripped_title) {
    return ImHashStr(stripped_title.data(), stripped_title.size(), ImHashStr("dialog"));
}

void dialog_window(std::string_view raw_title, const std::function<void()>& body) {
    const std::string title = strip_trailing_ellipses(raw_title);
    const ImGuiID id = dialog_window_id(title);
    const ImGuiID offset_id = offset_id_of(id);
    const ImVec2 offset = read_offset(offset_id);
    char name[32];
    std::snprintf(name, sizeof name, "%.*s%08X", int(kWindowPrefix.size()), kWindowPrefix.data(), id);

    // The size this frame's layout will give the window, known from the frame before.
    ImVec2 size(0.f, 0.f);
    if (ImGuiWindow* w = ImGui::FindWindowByName(name)) size = ImGui::CalcWindowNextAutoFitSize(w);
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(placed(vp->Pos.x, vp->Size.x, size.x, offset.x),
                                   placed(vp->Pos.y, vp->Size.y, size.y, offset.y)),
                            ImGuiCond_Always);
    ImGui::OpenPopup(name);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.f, 0.f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, look::kWindowRounding);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, look::kWindowOutline);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ui::rgb_hex(look::kWindowFill));
    ImGui::PushStyleColor(ImGuiCol_PopupBg, ui::rgb_hex(look::kWindowFill));
    ImGui::PushStyleColor(ImGuiCol_Border, ui::rgb_hex(look::kWindowOutlineColour));
    const bool open = ImGui::BeginPopupModal(
        name, nullptr,
        ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove |
            ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    ImGui::PopStyleColor(3);
    ImGui::PopStyleVar(3);
    if (!open) return;
    dialog_frame(body, id, offset, offset_id, title);
    ImGui::EndPopup();
}

void dialog_frame(const std::function<void()>& body, ImGuiID window_id, ImVec2 offset, ImGuiID offset_id,
                  std::string_view title) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImVec2 origin = window->DC.CursorPos;

    push_dialog_look();
    ImGui::SetCursorScreenPos(ImVec2(origin.x + look::kBodyInset, origin.y + look::kBandHeight + look::kBodyInset));
    ImGui::BeginGroup();
    {
        // The body's controls drawn, their outlines take the colour of their state.
        const ControlOutlines outlines;
        if (body) body();
    }
    ImGui::EndGroup();
    pop_dialog_look();
    const ImVec2 body_max = ImGui::GetItemRectMax();
    const ImVec2 rect_max(std::max(body_max.x, origin.x + look::kBodyInset) + look::kBodyInset,
                          std::max(body_max.y, origin.y + look::kBandHeight + look::kBodyInset) + look::kBodyInset);
    // The window takes the band, the body and its inset as its size.
    ImGui::SetCursorScreenPos(origin);
    ImGui::Dummy(ImVec2(rect_max.x - origin.x, rect_max.y - origin.y));

    ImGuiStorage* m = memory();
    if (m) {
        const ImGuiID r = rect_key();
        m->SetFloat(key("x0", r), origin.x);
        m->SetFloat(key("y0", r), origin.y);
        m->SetFloat(key("x1", r), rect_max.x);
        m->SetFloat(key("y1", r), rect_max.y);
    }

    // The band over the space left for it, over the window's outline too.
    const ImRect band(origin, ImVec2(rect_max.x, origin.y + look::kBandHeight));
    ImDrawList* dl = ImGui::GetWindowDrawList();
    ImGui::PushClipRect(window->Rect().Min, window->Rect().Max, false);
    dl->AddRectFilled(band.Min, band.Max, colour(look::kBandFill), look::kWindowRounding, ImDrawFlags_RoundCornersTop);
    ImGui::PopClipRect();

    // The band's drag is kept in the dialogs' memory from the press to the release.
    const ImGuiID band_id = key("band", window_id);
    ImGui::ItemAdd(band, band_id);
    const bool hovered = ImGui::ItemHoverable(band, band_id);
    const ImGuiID drag_key = key("pressed", band_key());
    ImGuiID pressed = m ? ImGuiID(m->GetInt(drag_key, 0)) : 0;
    if (hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) pressed = band_id;
    if (!ImGui::IsMouseDown(ImGuiMouseButton_Left)) pressed = 0;
    if (m) m->SetInt(drag_key, int(pressed));
    const bool held = pressed == band_id;
    bool dragged = false;
    if (held && m) {
        const ImVec2 delta = ImGui::GetIO().MouseDelta;
        if (delta.x != 0.f || delta.y != 0.f) {
            // Stored unbounded: only the placement keeps the window on screen.
            m->SetFloat(key("x", offset_id), offset.x + delta.x);
            m->SetFloat(key("y", offset_id), offset.y + delta.y);
            dragged = true;
        }
    }
    if (hovered || held) ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeAll);
    if (m) {
        m->SetBool(band_key(), hovered || held);
        m->SetBool(key("dragged", band_key()), dragged);
    }

    // The title is neither clipped nor shortened.
    ImFont* font = ui::bold_font() ? ui::bold_font() : ImGui::GetFont();
    const float size = ImGui::GetFontSize() * look::kTitleToBodyText;
    const char* begin = title.data();
    const char* end = begin + title.size();
    const ImVec2 text = font->CalcTextSizeA(size, FLT_MAX, 0.f, begin, end);
    const ImVec2 at(std::floor((band.Min.x + band.Max.x - text.x) * 0.5f),
                    std::floor((band.Min.y + band.Max.y - text.y) * 0.5f));
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::PushClipRect(vp->Pos, ImVec2(vp->Pos.x + vp->Size.x, vp->Pos.y + vp->Size.y), false);
    dl->AddText(font, size, at, colour(look::kTitleColour), begin, end);
    ImGui::PopClipRect();
}

// The first open list or menu above the topmost dialog (a combo's list, a context menu),
// or -1 when the dialog is on top.
static int list_open_over_dialog() {
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    int first = -1;
    for (int n = g.OpenPopupStack.Size - 1; n >= 0; --n) {
        const ImGuiWindow* w = g.OpenPopupStack[n].Window;
        if (is_dialog_window(w) || (w && (w->Flags & ImGuiWindowFlags_Modal) != 0)) break;
        first = n;
    }
    return first;
}

DialogAnswer dialog_key_answer() {
    const auto pressed = [](ImGuiKey key) { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), true); };
    // With a list open, Enter and Escape are the list's: Escape closes it, and neither
    // answers the dialog underneath.
    if (const int list = list_open_over_dialog(); list >= 0) {
        if (pressed(ImGuiKey_Escape)) ImGui::ClosePopupToLevel(list, true);
        return DialogAnswer::Open;
    }
    if (pressed(ImGuiKey_Enter) || pressed(ImGuiKey_KeyPadEnter)) return DialogAnswer::Commit;
    if (pressed(ImGuiKey_Escape)) return DialogAnswer::Cancel;
    return DialogAnswer::Open;
}

void close_undrawn_dialog_windows() {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    for (int n = 0; n < g.OpenPopupStack.Size; ++n) {
        const ImGuiWindow* w = g.OpenPopupStack[n].Window;
        if (is_dialog_window(w) && w->LastFrameActive < g.FrameCount) {
            ImGui::ClosePopupToLevel(n, false);
            return;
        }
    }
}

DialogFrameMemory dialog_frame_memory() {
    DialogFrameMemory out;
    ImGuiStorage* m = ImGui::GetCurrentContext() ? memory() : nullptr;
    if (!m) return out;
    const ImGuiID r = rect_key();
    out.rect_min = ImVec2(m->GetFloat(key("x0", r)), m->GetFloat(key("y0", r)));
    out.rect_max = ImVec2(m->GetFloat(key("x1", r)), m->GetFloat(key("y1", r)));
    out.band_active = m->GetBool(band_key());
    out.band_dragged = m->GetBool(key("dragged", band_key()));
    return out;
}

ImVec2 dialog_drag_offset(std::string_view title) {
    return read_offset(offset_id_of(dialog_window_id(strip_trailing_ellipses(title))));
}

}  // namespace orvane
