/*
 * Shows the settings that suit the active layer and turns edits into command strings. Each frame
 * draw() asks choose_properties_view for one of four views, then draws a header and its sections.
 * The document is only read here; changes go out through app.input.pending_commands. What must
 * outlast a frame lives in two places: ImGui's storage keeps each section's open state, openness
 * and height, while the panel keeps the transform values being dragged and the proportion link.
 */
#include "panels/properties_panel.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdio>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "image/layer_transform.h"
#include "model/document.h"
#include "model/edit_session.h"
#include "model/smart_object.h"
#include "ops/op_registry.h"
#include "panels/properties_sections.h"
#include "panels/section_openness.h"
#include "ui/colours.h"
#include "ui/control_rects.h"
#include "ui/fonts.h"
#include "ui/icon_colours.h"
#include "ui/layer_panel_icon.h"
#include "ui/number_text.h"

namespace orvane {

namespace {

constexpr float kFieldWidth = 66.f, kFieldHeight = 20.f, kCellWidth = 24.f;
constexpr ImU32 kLinkOn = IM_COL32(0x34, 0x34, 0x34, 0xFF);

void separator() {
    ImGui::Spacing();
    ImGui::Separator();
    ImGui::Spacing();
}

void draw_properties_header(const char* icon, const std::string& title) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // Reserves the icon's square in the layout; the draw list call after it paints there without
    // moving the cursor.
    ImGui::Dummy(ImVec2(18.f, 18.f));
    ui::draw_layer_panel_icon(*ImGui::GetWindowDrawList(), at, ImVec2(at.x + 18.f, at.y + 18.f), icon, ui::kIconIdle);
    ImGui::SameLine(0.f, 2.f);
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(ui::rgb_hex(0xB8B8B8), "%s", title.c_str());
    separator();
}

// A section whose header row (chevron and bold title) opens and closes it; open at first.
// Between open and shut the body is drawn clipped to the animating share of its height.
template <class Body>
void properties_section(App& app, const char* title, Body&& body) {
    // The storage keys are hashed under the section's title, so sections keep separate states.
    // Both ids are popped before the body runs, so the body's own widget ids don't depend on the
    // section.
    ImGui::PushID("section");
    ImGui::PushID(title);
    ImGuiStorage& store = *ImGui::GetStateStorage();
    const ImGuiID key = ImGui::GetID("open"), openness_key = ImGui::GetID("openness"),
                  height_key = ImGui::GetID("height");
    bool open = store.GetBool(key, true);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float w = std::max(ImGui::GetContentRegionAvail().x, 1.f);
    // One expression flips the flag and stores it, so the rest of this frame already uses the new
    // state.
    if (ImGui::InvisibleButton("##header", ImVec2(w, 16.f)) ) store.SetBool(key, open = !open);
    // With nothing stored yet, openness starts at its target, so a section doesn't animate when it
    // is first shown.
    const float openness =
        next_section_openness(store.GetFloat(openness_key, open ? 1.f : 0.f), open, ImGui::GetIO().DeltaTime);
    store.SetFloat(openness_key, openness);
    // Asks for another frame until openness equals its target exactly; without it the movement
    // could stop halfway when no input arrives.
    if (openness != (open ? 1.f : 0.f)) app.want_frame_after(0.0);
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    // The right-pointing chevron turned by 90° × openness about the cell's centre.
    const ImVec2 c(at.x + 6.f, at.y + 8.f);
    const ImVec2 right[] = {ImVec2(c.x - 1.5f, c.y - 3.5f), ImVec2(c.x + 2.f, c.y), ImVec2(c.x - 1.5f, c.y + 3.5f)};
    const ImVec2 down[] = {ImVec2(c.x - 3.5f, c.y - 1.5f), ImVec2(c.x, c.y + 2.f), ImVec2(c.x + 3.5f, c.y - 1.5f)};
    const float turn = openness * std::numbers::pi_v<float> * 0.5f, cs = std::cos(turn), sn = std::sin(turn);
    // Rotates an offset about c. At openness 1 the point (-1.5, 3.5) lands on (-3.5, -1.5), the
    // first point of the down chevron, so the turn ends on the resting shape.
    const auto turned = [&](float x, float y) { return ImVec2(c.x + cs * x - sn * y, c.y + sn * x + cs * y); };
    // Open and shut exactly as drawn at rest; in between the right-pointing one turned.
    const ImVec2 turning[] = {turned(-1.5f, 3.5f), turned(2.f, 0.f), turned(-1.5f, -3.5f)};
    dl.AddPolyline(openness >= 1.f ? down : openness <= 0.f ? right : turning, 3, ui::kIconIdle, 0, 1.2f);
    const std::string text = translate(title);
    dl.AddText(ui::bold_font(), 11.f, ImVec2(at.x + 14.f, at.y + 2.5f), IM_COL32(0xD6, 0xD6, 0xD6, 0xFF), text.data(),
               text.data() + text.size());
    // -1 marks a body that hasn't been measured, passed on as nullopt rather than as a height of
    // zero.
    const float known = store.GetFloat(height_key, -1.f);
    const float clip = section_clip_height(openness, known >= 0.f ? std::optional<float>(known) : std::nullopt);
    ImGui::PopID();
    ImGui::PopID();
    // A shut section doesn't run its body at all, and the last measured height stays stored for
    // reopening. The ids are already popped, so leaving here keeps ImGui's stack balanced.
    if (!(clip > 0.f)) return;
    const ImVec2 top = ImGui::GetCursorScreenPos();
    const bool clipped = openness < 1.f;
    if (clipped) ImGui::PushClipRect(top, ImVec2(top.x + w, top.y + clip), true);
    body();
    // Must be measured before the cursor is moved to the clipped edge, or the stored height would
    // be the animated one instead of the body's full height.
    const float height = ImGui::GetCursorScreenPos().y - top.y;
    if (clipped) {
        ImGui::PopClipRect();
        // What lies below follows the clipped edge, not the whole body.
        ImGui::SetCursorScreenPos(ImVec2(top.x, top.y + clip));
        // An item has to follow a moved cursor for ImGui to count the new position in the window's
        // content size.
        ImGui::Dummy(ImVec2(0.f, 0.f));
    }
    store.SetFloat(height_key, std::max(height, 0.f));
}

// Uses %g, which drops trailing zeros and keeps six significant digits: 12.50 gives "12.5" and 72
// gives "72".
std::string shortest(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}

void draw_canvas_section(App& app, const Document& doc) {
    float resolution = 72.f;
    if (auto it = doc.info.find("resolution"); it != doc.info.end()) {
        char* end = nullptr;
        const float parsed = std::strtof(it->second.c_str(), &end);
        // The whole string must be a finite number. "300" is accepted, while "300dpi", an empty
        // string or "inf" leaves 72.
        if (end && end != it->second.c_str() && *end == '\0' && std::isfinite(parsed)) resolution = parsed;
    }
    if (ImGui::BeginTable("##canvas", 2)) {
        const auto row = [](const std::string& label, const std::string& value) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(label.c_str());
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(value.c_str());
        };
        row("W", std::to_string(doc.width) + " px");
        row("H", std::to_string(doc.height) + " px");
        row(translate("Resolution"), shortest(std::round(resolution)) + " ppi");
        ImGui::EndTable();
    }
    if (ImGui::Button(translate("Canvas Size\u2026").c_str())) app.input.pending_commands.emplace_back("image.canvas_size");
}

// Number fields and their letters on frames exactly kFieldHeight tall.
struct FieldHeight {
    // A frame is the font size plus twice the padding: a 12 px font gets 4 px, making 12 + 8 = 20.
    // A font taller than the field gets zero padding, not a negative one.
    FieldHeight() {
        const ImVec2 padding = ImGui::GetStyle().FramePadding;
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                            ImVec2(padding.x, std::max(0.f, (kFieldHeight - ImGui::GetFontSize()) / 2.f)));
    }
    ~FieldHeight() { ImGui::PopStyleVar(); }
    // A copy would pop the style variable a second time, so copying is ruled out.
    FieldHeight(const FieldHeight&) = delete;
    FieldHeight& operator=(const FieldHeight&) = delete;
};

// Gathered over all the number fields in one frame. The flags are only ever raised, so a later
// idle field can't hide an earlier active one.
struct FieldState {
    bool editing = false, commit = false;
};

// `decimals` is the format's: a value that shows as zero shows without a sign.
void px_number_field(const char* id, float& value, const char* format, int decimals, FieldState& state) {
    ImGui::SetNextItemWidth(kFieldWidth);
    float shown = shown_number(value, decimals);
    // The rounded number is written back only when the widget reports a change, so merely showing
    // a field never alters its value. Equal limits of 0 mean the drag has no range.
    if (ImGui::DragFloat(id, &shown, 1.f, 0.f, 0.f, format)) value = shown;
    state.editing = state.editing || ImGui::IsItemActive();
    // Also true on release without a change; transform_fields_command drops that case by comparing
    // the values.
    state.commit = state.commit || ImGui::IsItemDeactivated();
}

void paint_link_icon(ImDrawList& dl, ImVec2 c, ImU32 ink) {
    // Two rounded links, 7.5 px tall and centred 3.2 px above and below c, so they overlap by 1.1
    // px in the middle.
    for (float dy : {-3.2f, 3.2f})
        dl.AddRect(ImVec2(c.x - 2.5f, c.y + dy - 3.75f), ImVec2(c.x + 2.5f, c.y + dy + 3.75f), ink, 3.f, 0, 1.1f);
}

// The points are given in a unit square for the horizontal icon. The vertical one swaps u and v,
// so one set of coordinates serves both.
void paint_flip_icon(ImDrawList& dl, ImVec2 a, ImVec2 b, bool vertical, ImU32 ink) {
    const auto at = [&](float u, float v) {
        if (vertical) std::swap(u, v);
        return ImVec2(a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * v);
    };
    const ImVec2 outline[] = {at(0.f, 0.85f), at(0.4f, 0.15f), at(0.4f, 0.85f)};
    dl.AddPolyline(outline, 3, ink, ImDrawFlags_Closed, 1.2f);
    dl.AddTriangleFilled(at(1.f, 0.85f), at(0.6f, 0.15f), at(0.6f, 0.85f), ink);
    const float length = vertical ? b.x - a.x : b.y - a.y;
    // Dashes of 2 px with 2 px gaps along the mirror axis. A 14 px icon gets dashes at 0, 4, 8 and
    // 12; a length of zero skips the loop and so the division.
    for (float t = 0.f; t < length; t += 4.f) {
        const float t1 = std::min(t + 2.f, length) / length;
        dl.AddLine(at(0.5f, t / length), at(0.5f, t1), ink, 1.2f);
    }
}

void draw_flip_buttons(App& app) {
    struct Flip {
        const char* tooltip;
        const char* command;
        bool vertical;
    };
    static constexpr Flip kFlips[] = {{"Flip Horizontal", "edit.transform.flip_h", false},
                                      {"Flip Vertical", "edit.transform.flip_v", true}};
    const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    ImGui::SameLine(0.f, 0.f);
    // SameLine keeps the angle row's height, and only x is replaced: two 24 px buttons and a 2 px
    // gap end at the right edge.
    ImGui::SetCursorScreenPos(ImVec2(right - 2.f * 24.f - 2.f, ImGui::GetCursorScreenPos().y));
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    for (size_t i = 0; i < 2; ++i) {
        if (i) ImGui::SameLine(0.f, 2.f);
        ImGui::InvisibleButton(kFlips[i].command, ImVec2(24.f, 24.f));
        const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
        if (ImGui::IsItemHovered()) {
            dl.AddRectFilled(a, b, ui::kIconHoverFill, 3.f);
            ImGui::SetTooltip("%s", translate(kFlips[i].tooltip).c_str());
        }
        paint_flip_icon(dl, ImVec2(a.x + 5.f, a.y + 5.f), ImVec2(b.x - 5.f, b.y - 5.f), kFlips[i].vertical, ui::kIconIdle);
        if (ui::item_clicked()) app.input.pending_commands.emplace_back(kFlips[i].command);
    }
}

// The owner of the active layer's mask or filter mask, else the active layer itself.
const Layer* owning_layer(const Document& doc, LayerId active) {
    if (auto o = doc.find_mask_owner(active)) return doc.find_layer(*o);
    if (auto s = doc.side_layer_owner(active)) return doc.find_layer(*s);
    return doc.find_layer(active);
}

// One row: the 84-px label, then the slider with its value.
template <class Slider>
void labelled_slider(const char* label, Slider&& slider) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(84.f, 18.f));
    const std::string text = translate(label);
    ImGui::GetWindowDrawList()->AddText(ImGui::GetFont(), 11.f, ImVec2(at.x, at.y + 3.5f), ui::kIconIdle, text.data(),
                                        text.data() + text.size());
    ImGui::SameLine();
    ImGui::SetNextItemWidth(std::max(ImGui::GetContentRegionAvail().x, 40.f));
    // Runs last so that the slider is still ImGui's last item on return; callers query its state
    // and rectangle straight afterwards.
    slider();
}

// Density and feather: live while a slider is dragged, one step when it is let go.
void draw_mask_density_feather(App& app, const Document& doc, LayerId active) {
    const Layer* owner = owning_layer(doc, active);
    if (!owner || !owner->mask) return;
    // Density is held as a fraction and shown in percent. Rounding matters, as a product just
    // under 29 would otherwise be cut to 28.
    int density = int(std::lround(owner->mask->density * 100.f));
    float feather = owner->mask->feather;
    // Unset means neither slider was touched, false means one is still being dragged, and true
    // means it was let go. These become no command, a preview and a set.
    std::optional<bool> final_change;
    const auto look = [&] {
        // Reads the last item, so it has to be called after each slider and before the next
        // widget.
        if (ImGui::IsItemEdited() || ImGui::IsItemDeactivatedAfterEdit()) final_change = !ImGui::IsItemActive();
    };
    labelled_slider("Density", [&] { ImGui::SliderInt("##density", &density, 0, 100, "%d%%"); });
    note_control_rect("properties.mask.density");
    look();
    labelled_slider("Feather", [&] { ImGui::SliderFloat("##feather", &feather, 0.f, 250.f, "%.1f px"); });
    look();
    if (!final_change) return;
    // Both values are sent even if one changed, as in "properties.mask.preview.50.12.5". Feather
    // comes last because its text may contain a dot of its own.
    app.input.pending_commands.push_back(std::string(*final_change ? "properties.mask.set." : "properties.mask.preview.") +
                                         std::to_string(density) + "." + shortest(feather));
}

}  // namespace

// Resolves a mask or side layer to its owner first, then tests in order. An adjustment owner wins
// over Masks, so selecting its mask still shows the adjustment. A missing owner gives Masks, while
// a missing active layer gives Document. A group without text also gives Document; whatever is
// left is a Layer.
PropertiesView choose_properties_view(const Document& doc, std::optional<LayerId> active) {
    if (!active) return PropertiesView::Document;
    const LayerId a = *active;
    LayerId owner = a;
    if (auto o = doc.find_mask_owner(a)) owner = *o;
    else if (auto s = doc.side_layer_owner(a)) owner = *s;
    const Layer* layer = doc.find_layer(owner);
    if (!layer) return owner == a ? PropertiesView::Document : PropertiesView::Masks;
    if (layer->adjustment) return PropertiesView::Adjustment;
    if (owner != a) return PropertiesView::Masks;
    if (layer->is_group() && !layer->text) return PropertiesView::Document;
    return PropertiesView::Layer;
}

// Compares exactly with the unedited box and returns nullopt if nothing changed. An angle beyond
// 0.001 yields a rotate command alone, without the box values. Otherwise the box goes out in whole
// pixels, halves rounded away from zero and non-finite numbers as 0: x 10, y 20, width 99.5 and
// height 50 give "properties.transform.box.10.20.100.50".
std::optional<std::string> transform_fields_command(const TransformFieldsEdit& f, float width, float height, float x,
                                                    float y) {
    if (f.width == width && f.height == height && f.x == x && f.y == y && f.angle == 0.f) return std::nullopt;
    if (std::fabs(f.angle) > 0.001f) return "properties.transform.rotate." + shortest(f.angle);
    const auto whole = [](float v) { return std::isfinite(v) ? std::llround(double(v)) : 0LL; };
    return "properties.transform.box." + std::to_string(whole(f.x)) + "." + std::to_string(whole(f.y)) + "." +
           std::to_string(whole(f.width)) + "." + std::to_string(whole(f.height));
}

void PropertiesPanel::draw(App& app) {
    DocView* view = app.active_view();
    // No view, no session, or a session of another type all end as null and draw just a blank
    // area.
    auto* core = view && view->session ? dynamic_cast<CoreDocumentSession*>(view->session.get()) : nullptr;
    if (!core) {
        ImGui::Dummy(ImVec2(0.f, 60.f));
        return;
    }
    const EditSession& session = core->session();
    const Document& doc = session.document;
    // Popped after the switch, so the cases must leave by break; a return inside one would
    // unbalance the style stack.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(6.f, 6.f));
    const std::optional<LayerId> active = session.active_layer;
    // The views other than Document are returned only when active is set, which is what makes
    // *active valid in their cases.
    switch (choose_properties_view(doc, active)) {
        case PropertiesView::Document:
            draw_properties_header("doc", translate("Document"));
            properties_section(app, "Canvas", [&] { draw_canvas_section(app, doc); });
            break;
        case PropertiesView::Masks:
            draw_properties_header("mask", translate("Masks"));
            draw_mask_density_feather(app, doc, *active);
            break;
        case PropertiesView::Adjustment: {
            const Layer* layer = doc.find_layer(doc.find_mask_owner(*active).value_or(*active));
            std::string title = layer ? layer->adjustment->op : std::string();
            const std::optional<OpSpec> spec = find_filter_op_spec(title);
            if (spec) {
                // The ellipsis is one character but three bytes in UTF-8, so each pass of the loop
                // below removes exactly one. Without a spec the title stays the op's id.
                title = translate(spec->title);
                while (title.ends_with("\u2026")) title.erase(title.size() - 3);
            }
            draw_properties_header("adjust", title);
            const bool edit = ImGui::Button(translate("Edit Adjustment\u2026").c_str());
            note_control_rect("properties.adjust.edit");
            // The op's id itself is queued as the command.
            if (edit && layer) app.input.pending_commands.push_back(layer->adjustment->op);
            if (layer) properties_section(app, "Settings", [&] { draw_adjustment_settings(layer->adjustment->params, spec); });
            if (layer && layer->mask) {
                separator();
                properties_section(app, "Masks", [&] { draw_mask_density_feather(app, doc, *active); });
            }
            break;
        }
        case PropertiesView::Layer: {
            const Layer* layer = doc.find_layer(*active);
            const char* icon = "pixel";
            std::string title = "Pixel Layer";
            // Text is tested before smart, so a layer with both is titled as type.
            if (layer && layer->text) icon = "type", title = "Type Layer";
            else if (layer && layer->smart) icon = "smart", title = layer->smart->link_path ? "Linked Smart Object" : "Embedded Smart Object";
            draw_properties_header(icon, translate(title));
            properties_section(app, "Transform", [&] { draw_transform_section(app, session, *active); });
            separator();
            properties_section(app, "Align and Distribute", [&] { draw_align_section(app); });
            separator();
            properties_section(app, "Quick Actions", [&] { draw_quick_actions(app); });
            break;
        }
    }
    ImGui::PopStyleVar();
}

// Draws from the values under edit, or from the content bounds when nothing is being edited. The
// flow is: pick the starting values, let the fields change a copy, apply the proportion link, then
// either queue a command on release or keep the copy in edit_ for the next frame. Empty content
// shows a note instead of fields.
void PropertiesPanel::draw_transform_section(App& app, const EditSession& session, LayerId active) {
    const std::optional<Rect> bounds = joint_content_bounds(session);
    if (!bounds) {
        ImGui::TextColored(ui::rgb_hex(0x6E6E6E), "%s", translate("layer is empty").c_str());
        return;
    }
    // The angle starts at 0 because the bounds carry no rotation; the field is a turn to apply,
    // not a stored angle.
    const TransformFieldsEdit own{false, active, float(bounds->width), float(bounds->height), float(bounds->x),
                                  float(bounds->y), 0.f};
    // Values being edited are reused only for the layer they belong to, so changing the active
    // layer falls back to that layer's own bounds.
    const TransformFieldsEdit start = edit_.active && edit_.layer_id == active ? edit_ : own;
    // start stays untouched so that the link below can tell which field moved during this frame.
    TransformFieldsEdit f = start;
    FieldState state;

    // Row 1: the link, then W and X over H and Y.
    const ImVec2 row = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(kCellWidth, kFieldHeight));
    ImGui::SetCursorScreenPos(ImVec2(row.x + 2.f, row.y));
    ImGui::InvisibleButton("constrain", ImVec2(20.f, 20.f));
    const bool hovered = ImGui::IsItemHovered();
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    const ImVec2 la = ImGui::GetItemRectMin(), lb = ImGui::GetItemRectMax();
    if (constrain_proportions_) dl.AddRectFilled(la, lb, kLinkOn, 3.f);
    else if (hovered) dl.AddRectFilled(la, lb, ui::kIconHoverFill, 3.f);
    paint_link_icon(dl, ImVec2((la.x + lb.x) * 0.5f, (la.y + lb.y) * 0.5f),
                    constrain_proportions_ || hovered ? ui::kIconActive : ui::kIconDim);
    if (hovered) ImGui::SetTooltip("%s", translate("Constrain Proportions").c_str());
    // Still refers to the "constrain" button, as only drawing calls and the tooltip come in
    // between. The new state already governs the link step further down.
    if (ui::item_clicked()) constrain_proportions_ = !constrain_proportions_;
    // The grid: W [width] X [x] over H [height] Y [y], lines and columns 6 px apart.
    const float gap = ImGui::GetStyle().ItemSpacing.x;
    const float letter1 = std::max(ImGui::CalcTextSize("W").x, ImGui::CalcTextSize("H").x);
    const float letter2 = std::max(ImGui::CalcTextSize("X").x, ImGui::CalcTextSize("Y").x);
    // With a 6 px gap and 10 px letters the offsets from row.x are 30, 46, 118 and 134: first
    // letter, first field, second letter, second field.
    const float column[4] = {row.x + kCellWidth + gap, row.x + kCellWidth + 2.f * gap + letter1,
                             row.x + kCellWidth + 3.f * gap + letter1 + kFieldWidth,
                             row.x + kCellWidth + 4.f * gap + letter1 + kFieldWidth + letter2};
    const auto grid_line = [&](float y, const char* a, const char* id_a, float& value_a, const char* b,
                               const char* id_b, float& value_b) {
        // Lives for one line of the grid, so its padding is popped when the lambda returns.
        const FieldHeight tall;
        ImGui::SetCursorScreenPos(ImVec2(column[0], y));
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(a);
        ImGui::SetCursorScreenPos(ImVec2(column[1], y));
        px_number_field(id_a, value_a, "%.0f px", 0, state);
        ImGui::SetCursorScreenPos(ImVec2(column[2], y));
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(b);
        ImGui::SetCursorScreenPos(ImVec2(column[3], y));
        px_number_field(id_b, value_b, "%.0f px", 0, state);
    };
    grid_line(row.y, "W", "##w", f.width, "X", "##x", f.x);
    grid_line(row.y + kFieldHeight + ImGui::GetStyle().ItemSpacing.y, "H", "##h", f.height, "Y", "##y", f.y);
    ImGui::SetCursorScreenPos(ImVec2(row.x, row.y + kFieldHeight + ImGui::GetStyle().ItemSpacing.y));
    // The fields were placed by absolute position, so this covers the second line to its full
    // width and makes the angle row start below it.
    ImGui::Dummy(ImVec2(column[3] + kFieldWidth - row.x, kFieldHeight));

    // Row 2: the rotation icon, the angle, the flips at the right.
    const ImVec2 row2 = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(kCellWidth, kFieldHeight));
    const ImVec2 c(row2.x + kCellWidth * 0.5f, row2.y + kFieldHeight * 0.5f);
    dl.AddLine(ImVec2(c.x - 7.f, c.y + 6.f), ImVec2(c.x + 7.f, c.y + 6.f), ui::kIconIdle, 1.2f);
    dl.AddLine(ImVec2(c.x - 7.f, c.y + 6.f), ImVec2(c.x + 5.f, c.y - 6.f), ui::kIconIdle, 1.2f);
    ImGui::SameLine(0.f, 14.f);
    {
        const FieldHeight tall;
        px_number_field("##angle", f.angle, "%.2f\u00B0", 2, state);
    }
    draw_flip_buttons(app);

    // The ratio comes from the unedited bounds, so rounding doesn't build up during a drag. At 200
    // × 100, a width of 300 gives height 150, and a height of 80 gives width 160. Width is tested
    // first, and a zero side skips the step, which avoids dividing by zero.
    if (own.width != 0.f && own.height != 0.f && constrain_proportions_) {
        const float r = own.height / own.width;
        if (f.width != start.width) f.height = std::round(r * f.width);
        else if (f.height != start.height) f.width = std::round(f.height / r);
    }
    // Built only on the frame a field is let go. Unchanged values give no command and fall through
    // to the clearing below.
    const std::optional<std::string> command =
        state.commit ? transform_fields_command(f, own.width, own.height, own.x, own.y) : std::nullopt;
    if (command) {
        // Cleared before returning, so the next frame starts from the document's bounds and an
        // angle of 0.
        edit_ = {};
        app.input.pending_commands.push_back(*command);
        return;
    }
    if (state.editing) {
        // Keeps the dragged values for the next frame, which would otherwise restart from the
        // document's bounds and lose the drag so far.
        f.active = true;
        f.layer_id = active;
        edit_ = f;
    } else {
        edit_ = {};
    }
}

}  // namespace orvane
