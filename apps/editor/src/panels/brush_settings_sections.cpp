/*
 * Draws the column of brush sections and turns a click on a row into a change of tool state. Each
 * row is an invisible button painted over by hand; its check mark is read through brush_section_on
 * and its click goes to click_brush_section. The flags sit in the tool state's dynamics and are
 * reached by text id, so the ids in the table and those in section_flag have to match. A row is
 * painted before its click is applied, so the row shows the change in the next frame.
 */
#include "panels/brush_settings_sections.h"

#include <imgui.h>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "ui/colours.h"

namespace orvane {

namespace {

constexpr float kRowHeight = 22.f;
constexpr float kBoxSide = 11.f;
constexpr float kBoxCentre = 10.f;  // from the row's left edge
constexpr float kBoxReach = 4.f;    // a click this close to the box counts as on it
constexpr float kLabelLeft = 22.f;
constexpr float kTextHeight = 11.5f;
constexpr float kSmoothingOn = 0.1f;
constexpr uint32_t kCurrentFill = 0x464646, kHoverFill = 0x292929;
constexpr uint32_t kBoxRim = 0x6E6E6E, kInk = 0xD6D6D6, kQuietText = 0xB8B8B8;

ImU32 colour(uint32_t hex) { return ImGui::GetColorU32(ui::rgb_hex(hex)); }

// One row; the click's rule runs when it is clicked.
void section_row(App& app, const BrushSection& section) {
    ToolState& tools = app.tools;
    std::string& current = app.brush_settings.section;
    const float width = ImGui::GetContentRegionAvail().x;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // Both ends of the id are passed because a string_view need not end in a zero byte. The pushed
    // id also keeps the rows apart, as they share the button name "row".
    ImGui::PushID(section.id.data(), section.id.data() + section.id.size());
    ImGui::InvisibleButton("row", ImVec2(width, kRowHeight));
    const bool clicked = ui::item_clicked();
    const bool hovered = ImGui::IsItemHovered();
    ImGui::PopID();
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    const ImVec2 end(at.x + width, at.y + kRowHeight);
    const bool is_current = current == section.id;
    if (is_current || hovered) dl.AddRectFilled(at, end, colour(is_current ? kCurrentFill : kHoverFill), 2.f);
    const float mid = at.y + kRowHeight * 0.5f;
    const ImVec2 box0(at.x + kBoxCentre - kBoxSide * 0.5f, mid - kBoxSide * 0.5f);
    const ImVec2 box1(box0.x + kBoxSide, box0.y + kBoxSide);
    if (section.has_box) {
        // The stroke on the square's own edges (AddRect would move it half a point
        // inwards, onto a pixel boundary, where it blurs over two columns).
        dl.PathRect(box0, box1, 2.f);
        dl.PathStroke(colour(kBoxRim), ImDrawFlags_Closed, 1.f);
        if (brush_section_on(tools, section.id)) {
            // The tick's three points: left end on the row's middle, low point, then the upper
            // right end.
            const ImVec2 a(box0.x + 2.5f, mid), b(box0.x + 4.5f, box1.y - 2.5f), c(box1.x - 2.f, box0.y + 2.5f);
            dl.AddLine(a, b, colour(kInk), 1.5f);
            dl.AddLine(b, c, colour(kInk), 1.5f);
        }
    }
    const std::string label = translate(std::string(section.label));
    dl.AddText(ImGui::GetFont(), kTextHeight, ImVec2(at.x + kLabelLeft, mid - kTextHeight * 0.5f),
               colour(is_current ? kInk : kQuietText), label.c_str());
    if (!clicked) return;
    const ImVec2 p = ImGui::GetIO().MousePos;
    // With the row's corner at (0, 0) the box spans x 4.5 to 15.5 and y 5.5 to 16.5, so the reach
    // of 4 accepts x 0.5 to 19.5 and y 1.5 to 20.5. That ends short of the label at 22.
    const bool on_box = section.has_box && p.x >= box0.x - kBoxReach && p.x <= box1.x + kBoxReach &&
                        p.y >= box0.y - kBoxReach && p.y <= box1.y + kBoxReach;
    click_brush_section(tools, current, section, on_box);
}

}  // namespace

const std::array<BrushSection, 11>& brush_settings_section_list() {
    // The third value is has_page; a row that gives no fourth keeps has_box true. The array size
    // must follow the entries: with too few, the rest would be rows with empty ids.
    static const std::array<BrushSection, 11> list = {{
        {"tip", "Brush Tip Shape", true, false},
        {"shape", "Shape Dynamics", true},
        {"scatter", "Scattering", true},
        {"texture", "Texture", true},
        {"dual", "Dual Brush", true},
        {"color", "Color Dynamics", true},
        {"transfer", "Transfer", true},
        {"noise", "Noise", false},
        {"wet", "Wet Edges", false},
        {"buildup", "Build-up", false},
        {"smoothing", "Smoothing", false},
    }};
    return list;
}

// The pointer leads into `d` and lives no longer than it does. Callers must test for null.
bool* section_flag(BrushDynamics& d, std::string_view id) {
    if (id == "shape") return &d.shape;
    if (id == "scatter") return &d.scattering;
    if (id == "texture") return &d.texture;
    if (id == "dual") return &d.dual;
    if (id == "color") return &d.color;
    if (id == "transfer") return &d.transfer;
    if (id == "noise") return &d.noise;
    if (id == "wet") return &d.wet_edges;
    if (id == "buildup") return &d.build_up;
    return nullptr;
}

bool brush_section_on(const ToolState& tools, std::string_view id) {
    if (id == "tip") return true;
    if (id == "smoothing") return tools.brush_smoothing > 0.f;
    // section_flag wants a mutable reference and `tools` is const, hence the copy. The flag points
    // into that copy, so it is read before returning.
    BrushDynamics copy = tools.dynamics;
    const bool* flag = section_flag(copy, id);
    return flag && *flag;
}

void click_brush_section(ToolState& tools, std::string& current, const BrushSection& section, bool on_box) {
    const bool toggles = section.has_box && (on_box || !section.has_page);
    if (toggles) {
        // Smoothing is an amount, so toggling forgets the old one: 0.6 becomes 0, and the next
        // toggle gives 0.1.
        if (section.id == "smoothing") tools.brush_smoothing = tools.brush_smoothing > 0.f ? 0.f : kSmoothingOn;
        else if (bool* flag = section_flag(tools.dynamics, section.id)) *flag = !*flag;
    }
    if (!section.has_page) return;
    current = std::string(section.id);
    // Sets the flag where the box flips it: clicking the label of a section that is already on
    // leaves it on. For "tip" the flag is null and only the current section changes.
    if (!on_box)
        if (bool* flag = section_flag(tools.dynamics, section.id)) *flag = true;
}

void draw_brush_settings_sections(App& app) {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4.f, 1.f));
    const std::string brushes = translate("Brushes");
    // The size is that of the bare word, so a click further right on the line does not count. The
    // part after ## is not displayed.
    ImGui::Selectable((brushes + "##brushes").c_str(), false, 0, ImGui::CalcTextSize(brushes.c_str()));
    if (ui::item_clicked()) app.input.pending_commands.push_back("window.brushes");
    ImGui::Dummy(ImVec2(0.f, 6.f));
    for (const BrushSection& section : brush_settings_section_list()) section_row(app, section);
    ImGui::PopStyleVar();
}

}  // namespace orvane
