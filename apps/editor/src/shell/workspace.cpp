#include "shell/workspace.h"
#include "bars/status_bar.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "canvas/artboards.h"
#include "canvas/canvas_input.h"
#include "canvas/canvas_picture.h"
#include "canvas/display_textures.h"
#include "canvas/rulers.h"
#include "canvas/document_windows.h"
#include "canvas/tab_label.h"
#include "canvas/view_geometry.h"
#include "tools/brush_picker.h"
#include "tools/canvas_overlays.h"
#include "tools/contextual_task_bar.h"
#include "tools/pen_options_bar.h"
#include "tools/canvas_response_reader.h"
#include "tools/tool_input.h"
#include "tools/view_overlays.h"
#include "type/type_canvas_editor.h"
#include "model/document.h"
#include "commands/tool_catalogue.h"
#include "shell/shortcuts.h"
#include "handlers/command_palette.h"
#include "bars/bar_menus.h"
#include "bars/document_tab_bar.h"
#include "shell/menu_bar.h"
#include "bars/options_bar.h"
#include "base/text/text_lookup.h"
#include "app/app.h"
#include "shell/frame_log.h"
#include "platform/run_log.h"
#include "platform/system.h"
#include "ui/colours.h"
#include "ui/control_rects.h"
#include "ui/icon_colours.h"
#include "ui/tool_icon.h"
#include "ui/ui_icon.h"
#include "ui/panel_window.h"
#include "panels/dock_tab_groups.h"
#include "panels/home_screen.h"
#include "panels/panel_flyout.h"
#include "panels/panel_strip.h"
#include "panels/tool_flyout.h"
#include "panels/toolbox.h"
#include "handlers/document_pane_frame.h"
#include "handlers/document_pane_layout.h"
#include "handlers/floating_document_windows.h"
#include "ui/toolkit_label.h"

namespace orvane::ui {

namespace {

// How long a frame spends drawing changed display textures before leaving the rest to
// the next frames.
constexpr double kTextureRefreshSecondsPerFrame = 0.012;

// The document pixels under the canvas area: the bounds of its four corners.
Rect visible_document_rect(const DocView& v, ImVec2 origin, ImVec2 avail) {
    const ViewPoint o{origin.x, origin.y};
    float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;
    bool first = true;
    for (const ViewPoint corner : {ViewPoint{origin.x, origin.y}, ViewPoint{origin.x + avail.x, origin.y},
                                   ViewPoint{origin.x, origin.y + avail.y},
                                   ViewPoint{origin.x + avail.x, origin.y + avail.y}}) {
        const ViewPoint d = view_screen_point_to_document(v, o, corner);
        x0 = first ? d.x : std::min(x0, d.x), y0 = first ? d.y : std::min(y0, d.y);
        x1 = first ? d.x : std::max(x1, d.x), y1 = first ? d.y : std::max(y1, d.y);
        first = false;
    }
    const auto clamp = [](float v) { return std::isfinite(v) ? std::clamp(v, -1e9f, 1e9f) : 0.f; };
    const int32_t left = int32_t(std::floor(clamp(x0))), top = int32_t(std::floor(clamp(y0)));
    return Rect{left, top, int32_t(std::ceil(clamp(x1))) - left + 1, int32_t(std::ceil(clamp(y1))) - top + 1};
}

struct Area {
    float x0, y0, x1, y1;
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
};

void draw_options_bar_frame(App& app, const Area& a) {
    const float split = std::max(a.x0, a.x1 - 110.f);
    ImGui::SetCursorScreenPos(ImVec2(a.x0 + 8.f, a.y0 + 4.f));
    ImGui::BeginChild("##tool_options", ImVec2(std::max(1.f, split - 8.f - (a.x0 + 8.f)), 24.f), false,
                      ImGuiWindowFlags_NoScrollbar);
    draw_options_bar(app);
    ImGui::EndChild();
    ImGui::SetCursorScreenPos(ImVec2(split, a.y0 + 4.f));
    ImGui::BeginChild("##bar_menus", ImVec2(110.f - 8.f, 24.f), false, ImGuiWindowFlags_NoScrollbar);
    draw_workspace_help_search_menus(app);
    ImGui::EndChild();
}

// The toolbox scrolls when the window is too short for it; its idle scroll handle stays
// faintly visible.
void draw_toolbox_frame(App& app) {
    const std::vector<ToolInfo> tools = list_catalogue_tools();
    const std::vector<std::string> groups = visible_tool_groups(app, tools);
    ImVec4 grab = ImGui::GetStyleColorVec4(ImGuiCol_ScrollbarGrab);
    grab.w *= 0.45f;
    ImGui::PushStyleColor(ImGuiCol_ScrollbarGrab, grab);
    ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarSize, 4.f);
    ImGui::BeginChild("##toolbox", ImVec2(0.f, 0.f), false);
    draw_toolbox(app, tools, groups);
    ImGui::EndChild();
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
    draw_tool_flyout(app, tools);
}

void log_brush_resize(const std::string& line) {
    if (frame_log_enabled()) append_run_log_line(line);
}

std::string number_text(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Alt + right-drag with a brush tool: start, follow, end. True when the frame's pointer
// input went to the gesture (or to opening the brush picker) instead of the tool.
bool handle_brush_resize(App& app, const DocView& v, ImVec2 p, bool hovered) {
    CanvasState& c = app.canvas;
    const ImGuiIO& io = ImGui::GetIO();
    const bool right_down = ImGui::IsMouseDown(ImGuiMouseButton_Right);
    const bool secondary_click = hovered && ImGui::IsMouseReleased(ImGuiMouseButton_Right) && !c.brush_resize.active;
    if (secondary_click && !io.KeyAlt) {
        open_brush_picker_at(app, p.x, p.y);
        return true;
    }
    auto& brush = app.tool_options.brush;
    if (c.brush_resize.active) {
        const auto next = brush_resize_at(c.brush_resize, {p.x, p.y}, v.zoom, v.pixels_per_point, app.tools.tool == "pencil");
        brush = {next.size, next.hardness};
        const ViewPoint d{p.x - c.brush_resize.start.x, p.y - c.brush_resize.start.y};
        std::string line = "brush resize: pointer " + number_text(p.x) + "," + number_text(p.y) + " d " +
                           number_text(d.x) + "," + number_text(d.y) + " scale " +
                           number_text(std::max(v.zoom / v.pixels_per_point, 0.001f)) + " size " +
                           number_text(next.size) + " hardness " + number_text(next.hardness);
        if (!right_down) line += " (let go)";
        log_brush_resize(line);
        if (!right_down) c.brush_resize.active = false;
        return true;
    }
    if (io.KeyAlt && right_down && hovered) {
        c.brush_resize = BrushResize{true, ViewPoint{p.x, p.y}, brush[0], brush[1]};
        log_brush_resize("brush resize: start at " + number_text(p.x) + "," + number_text(p.y) + " (pointer " +
                         number_text(p.x) + "," + number_text(p.y) + ") size " + number_text(brush[0]) +
                         " hardness " + number_text(brush[1]));
        return true;
    }
    return false;
}

// The canvas of the active view, a frame at a time: placement, textures, pointer,
// picture, then the canvas's own input (wheel, brush gesture).
void draw_canvas_frame(App& app, DocView& v, ImVec2 origin, ImVec2 avail, bool senses_presses = true) {
    CanvasState& c = app.canvas;
    // What the canvas draws past its rectangle (a text field wider than the view) must not
    // widen its window: the window would scroll to bring the focused field into sight,
    // moving the picture and the document tabs with it.
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImVec2 content_max = window->DC.CursorMaxPos;
    const ImVec2 canvas_max(origin.x + avail.x, origin.y + avail.y);
    c.canvas_rect = std::array<float, 4>{origin.x, origin.y, canvas_max.x, canvas_max.y};
    const auto recenter = app.layout.recentre_frames;
    app.layout.recentre_frames = recenter > 0 ? recenter - 1 : 0;
    v.pixels_per_point = 1.f;
    if (avail.x > 10.f && v.needs_fit) {
        v.fit_on_screen(avail.x, avail.y);
        v.needs_fit = false;
    }
    if (avail.x > 10.f && recenter != 0) {
        const float s = v.zoom / v.pixels_per_point;
        v.pan = {(avail.x - float(v.doc_width()) * s) * 0.5f, (avail.y - float(v.doc_height()) * s) * 0.5f};
    }
    timed_phase(app, "textures", [&] {
        // A windowless run draws every change in its one picture; a window spreads a large
        // one (a finished filter preview) over frames, what it shows first.
        if (app.run.settings_frozen)
            update_view_textures(v, c.textures);
        else if (update_view_textures_within(v, c.textures, visible_document_rect(v, origin, avail),
                                             kTextureRefreshSecondsPerFrame))
            app.want_frame_after(0.0);
        ensure_checker_texture(c.checker_texture, c.textures);
    });

    // The canvas's response: hover and the pointer's buttons over its rectangle. Where a
    // press would resize its window the canvas senses the hover only, unless it already
    // holds the pointer from a press of its own.
    ImGui::SetCursorScreenPos(origin);
    const ImVec2 input_size(std::max(avail.x, 1.f), std::max(avail.y, 1.f));
    const bool senses = senses_presses || (ImGui::GetActiveID() != 0 && ImGui::GetActiveID() == ImGui::GetID("##canvas_input"));
    if (senses)
        ImGui::InvisibleButton("##canvas_input", input_size,
                               ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight |
                                   ImGuiButtonFlags_MouseButtonMiddle);
    else
        ImGui::Dummy(input_size);
    const bool hovered = ImGui::IsItemHovered();
    CanvasResponse response = read_canvas_response(app.tool_input.canvas_dragging);
    if (!senses) response.clicked = response.double_clicked = response.primary_pressed = false;
    const ImGuiIO& io = ImGui::GetIO();
    const bool has_pointer = ImGui::IsMousePosValid(&io.MousePos);
    c.pointer.reset();
    if (has_pointer && hovered)
        c.pointer = view_screen_point_to_document(v, {origin.x, origin.y}, {io.MousePos.x, io.MousePos.y});

    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->PushClipRect(origin, canvas_max, true);
    dl->AddRectFilled(origin, canvas_max, IM_COL32(0x0F, 0x0F, 0x0F, 255));
    timed_phase(app, "picture", [&] {
        draw_canvas_picture(v, *dl,
                            {origin, canvas_max, c.checker_texture.handle(), c.flags.show_pattern_preview,
                             !c.textures || c.textures->wraps_coordinates(),
                             c.move_preview_state ? &*c.move_preview_state : nullptr});
    });
    // The grids lie on the picture, under the artboards' names and every overlay.
    draw_grid(app, v, *dl, CanvasRect{{origin.x, origin.y}, {canvas_max.x, canvas_max.y}});
    if (app.run.settings.view.artboard_names)
        if (const Document* doc = v.session ? v.session->document() : nullptr)
            for (const ArtboardLabel& label : artboard_labels(doc->layers)) {
                const std::string shown = shown_label_text(label.name);
                const ViewPoint corner{float(label.bounds.x), float(label.bounds.y)};
                const ViewPoint p = view_document_to_screen(Quad{corner, corner, corner, corner}, v, {origin.x, origin.y})[0];
                constexpr float kLabelSize = 11.f;
                dl->AddText(ImGui::GetFont(), kLabelSize, ImVec2(p.x, p.y - 4.f - kLabelSize), IM_COL32(0x6E, 0x6E, 0x6E, 255),
                            shown.c_str(), shown.c_str() + shown.size());
            }
    dl->PopClipRect();

    // Wheel: zoom about the pointer with Alt, pan otherwise.
    if (hovered && (io.MouseWheel != 0.f || io.MouseWheelH != 0.f)) {
        WheelInput wheel;
        wheel.anchor = has_pointer ? ViewPoint{io.MousePos.x - origin.x, io.MousePos.y - origin.y}
                                   : ViewPoint{avail.x * 0.5f, avail.y * 0.5f};
        wheel.delta = {io.MouseWheelH * kWheelNotchPoints, io.MouseWheel * kWheelNotchPoints};
        wheel.alt = io.KeyAlt;
        wheel.shift = io.KeyShift;
        apply_canvas_wheel(v, wheel);
    }
    bool input_taken = c.canvas_input_held;
    if (c.canvas_input_held && !ImGui::IsAnyMouseDown()) c.canvas_input_held = false;
    if (has_pointer && tool_has_brush_size(app.tools.tool))
        input_taken = handle_brush_resize(app, v, io.MousePos, hovered && senses) || input_taken;

    // The tool's pointer input; the overlays, the contextual task bar and the rulers
    // keep their places (and their times in the frame log) ahead of their work.
    if (!input_taken)
        timed_phase(app, "tool", [&] {
            handle_tool_input(app, CanvasRect{{origin.x, origin.y}, {canvas_max.x, canvas_max.y}}, response);
        });
    timed_phase(app, "overlays", [&] {
        draw_canvas_overlays(app, *dl, CanvasRect{{origin.x, origin.y}, {canvas_max.x, canvas_max.y}}, response);
    });
    timed_phase(app, "task bar", [&] {
        draw_contextual_task_bar(app, CanvasRect{{origin.x, origin.y}, {canvas_max.x, canvas_max.y}});
    });
    timed_phase(app, "rulers", [&] {
        if (!app.canvas.flags.show_rulers) return;
        const std::optional<ViewPoint> pointer =
            response.hovered && has_pointer ? std::optional<ViewPoint>(ViewPoint{io.MousePos.x, io.MousePos.y}) : std::nullopt;
        draw_rulers(v, *dl, CanvasRect{{origin.x, origin.y}, {canvas_max.x, canvas_max.y}}, pointer);
    });
    draw_type_editor(app, CanvasRect{{origin.x, origin.y}, {canvas_max.x, canvas_max.y}}, response);
    window->DC.CursorMaxPos = ImMax(content_max, ImMin(window->DC.CursorMaxPos, canvas_max));
}

// The central area under the arrangement: one pane holds the active window's canvas
// with its tools; the other panes show their windows, and a press on one makes it active.
void draw_document_panes(App& app, ImVec2 origin, ImVec2 avail) {
    const std::vector<PaneEntry> panes =
        layout_document_panes(app, {origin.x, origin.y, origin.x + avail.x, origin.y + avail.y});
    app.layout.panes = panes.size();
    take_document_into_view(app.docs.documents, app.docs.active_document);
    // While the active window floats (its own canvas is drawn in its floating window),
    // the windows left in the area are all passive.
    const bool active_floats = active_window_floats(app);
    if (panes.size() <= 1 && !active_floats) {
        draw_canvas_frame(app, *app.active_view(), origin, avail);
        return;
    }
    std::optional<size_t> pressed;
    for (const PaneEntry& pane : panes) {
        const PaneRect body = pane_body_rect(pane.rect);
        const ImVec2 at(body.x0, body.y0), size(body.x1 - body.x0, body.y1 - body.y0);
        if (pane.view_index == app.docs.active_document && !active_floats) {
            app.layout.canvas_size = {size.x, size.y};
            draw_canvas_frame(app, app.docs.documents[pane.view_index], at, size);
        } else if (draw_document_pane(app, pane.view_index, body)) {
            pressed = pane.view_index;
        }
    }
    if (pressed) {
        app.docs.active_document = *pressed;
        take_document_into_view(app.docs.documents, *pressed);
    }
}

void draw_canvas(App& app, const Area& a) {
    begin_panel("##canvas", a.x0, a.y0, a.width(), a.height(), 0x1C1C1C, ImVec2(0.f, 0.f));
    app.docs.pointer_over_document_tabs = false;
    // The active canvas's task bar phase shows the bar again; without one it stays hidden.
    app.task_bar.mode = TaskBarMode::Hidden;
    app.docs.document_tab_rects.clear();
    if (!app.docs.documents.empty()) draw_document_tab_bar(app);
    ImVec2 origin = ImGui::GetCursorScreenPos();
    ImVec2 avail = ImGui::GetContentRegionAvail();
    app.layout.canvas_size = {avail.x, avail.y};
    if (app.active_view() && !app.docs.home) {
        app.layout.document_area = std::array<float, 4>{origin.x, origin.y, origin.x + avail.x, origin.y + avail.y};
        draw_document_panes(app, origin, avail);
    } else {
        app.canvas.canvas_rect.reset();
        app.canvas.pointer.reset();
        draw_home_screen(app, origin, avail);
    }
    ImGui::End();
    if (app.active_view() && !app.docs.home)
        draw_floating_document_windows(app, [&](DocView& v, ImVec2 at, ImVec2 size, bool senses_presses) {
            app.layout.canvas_size = {size.x, size.y};  // the view commands zoom and fit in its window
            draw_canvas_frame(app, v, at, size, senses_presses);
        });
}

}  // namespace

bool gui_available() { return ImGui::GetCurrentContext() != nullptr; }

bool text_field_has_focus() { return gui_available() && ImGui::GetIO().WantTextInput; }

void draw_workspace(App& app) {
    clear_control_rects();
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    Area area{vp->Pos.x, vp->Pos.y, vp->Pos.x + vp->Size.x, vp->Pos.y + vp->Size.y};

    // Menu bar and caption buttons.
    if (!app.layout.hidden_by_tab || app.layout.screen_mode != 2) {
        const float h = draw_menu_bar(app);
        show_caption_buttons_area(app, h);
        area.y0 += h;
    }
    // The home screen ends when the documents change under it.
    if (app.docs.home && (app.docs.documents.size() != app.docs.home_documents || app.docs.active_document != app.docs.home_active))
        app.docs.home = false;
    const bool hidden = app.docs.documents.empty() || app.docs.home;

    if (app.layout.hidden_by_tab != false && app.layout.options_bar_shown && !hidden) {
        begin_panel("##options_bar", area.x0, area.y0, area.width(), 32.f, 0x161616, ImVec2(8.f, 4.f));
        draw_options_bar_frame(app, Area{area.x0, area.y0, area.x1, area.y0 + 32.f});
        ImGui::End();
        area.y0 += 32.f;
    }
    if ((!app.layout.hidden_by_tab || app.layout.screen_mode != 2) && !hidden) {
        begin_panel("##status_bar", area.x0, area.y1 - 22.f, area.width(), 22.f, 0x0B0B0B, ImVec2(8.f, 3.f));
        draw_status_bar_content(app.active_view(), app.messages.status);
        ImGui::End();
        area.y1 -= 22.f;
    }
    if (app.layout.hidden_by_tab != false && app.layout.toolbox_shown && !hidden) {
        const float w = app.run.settings.tools_two_columns ? 78.f : 48.f;
        begin_panel("##toolbox_panel", area.x0, area.y0, w, area.height(), 0x161616, ImVec2(4.f, 2.f));
        draw_toolbox_frame(app);
        ImGui::End();
        area.x0 += w;
    }
    const bool any_group = app.layout.groups_shown[0] || app.layout.groups_shown[1] || app.layout.groups_shown[2];
    if (any_group && !app.layout.panels_collapsed && !app.layout.hidden_by_tab && !hidden) {
        constexpr float w = 270.f;
        begin_panel("##panel_column", area.x1 - w, area.y0, w, area.height(), 0x161616, ImVec2(0.f, 0.f));
        timed_phase(app, "panels", [&] { draw_dock_tab_groups(app); });
        ImGui::End();
        area.x1 -= w;
    }
    if (!app.layout.hidden_by_tab && !hidden) {
        constexpr float w = 30.f;
        begin_panel("##panel_strip", area.x1 - w, area.y0, w, area.height(), 0x161616, ImVec2(0.f, 0.f));
        draw_panel_strip(app);
        ImGui::End();
        area.x1 -= w;
        if (app.layout.flyout) draw_panel_flyout(app, area.x1 - 1.f + 0.f, area.y0, *app.layout.flyout);
    }
    draw_canvas(app, area);
}

}  // namespace orvane::ui
