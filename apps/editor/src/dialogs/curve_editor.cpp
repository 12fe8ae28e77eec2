/*
 * Edits a curve directly in the dialog's parameters. Each frame the points are rebuilt from the
 * values, a press or drag is applied to that local copy, the canvas is drawn from it, and the
 * values are written only after a change. Between frames only the index of the dragged point
 * survives, in ImGui's storage, so the points must come back in the same order. Shear is the same
 * editor turned on its side: its domain runs down y and its value is a sideways offset in x.
 */
#include "dialogs/curve_editor.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "base/text/text_lookup.h"
#include "pixels/cubic_spline.h"

namespace orvane {

namespace {

constexpr float kCanvasSide = 256.f;
// Leaves 248 of the 256 pixels for the plot, and just enough margin for the markers of points on
// its edge, which reach up to 4 pixels out.
constexpr float kPlotInset = 4.f;
constexpr float kPickRadius = 8.f;
constexpr ImU32 kCanvasFill = IM_COL32(0x28, 0x28, 0x28, 255);
constexpr ImU32 kGrid = IM_COL32(0x4C, 0x4C, 0x4C, 255);
constexpr ImU32 kDiagonal = IM_COL32(0x64, 0x64, 0x64, 255);
constexpr ImU32 kCurveInk = IM_COL32(0xEB, 0xEB, 0xEB, 255);
constexpr ImU32 kPointInk = IM_COL32(0xF0, 0xF0, 0xF0, 255);
constexpr std::array<const char*, 4> kChannels = {"RGB", "Red", "Green", "Blue"};

bool is_shear(const OpDialog& d) { return d.op_id == "filter.distort.shear"; }

std::vector<CurvePoint> default_curve(bool shear) {
    // Shear's neutral curve is a vertical line through the centre, offset 0 from top to bottom.
    if (shear) return {{0.f, 0.f}, {0.f, 255.f}};
    return {{0.f, 0.f}, {255.f, 255.f}};
}

// The coordinate by which points are sorted and kept apart; the other one is the curve's value
// there.
float domain(const CurvePoint& p, bool shear) { return shear ? p.y : p.x; }

float value_or_zero(const ParamMap& m, const std::string& key) {
    const auto it = m.find(key);
    return it == m.end() ? 0.f : it->second;
}

struct Plot {
    float left, top, right, bottom;
    float width() const { return right - left; }
    float height() const { return bottom - top; }
    float centre() const { return (left + right) * 0.5f; }
};

// Shear maps x from −128 … 128 around the centre, so 0 lands in the middle and 128 on the right
// edge, with y growing downwards. Curves flips y, so 255 is at the top.
ImVec2 to_screen(const CurvePoint& p, const Plot& plot, bool shear) {
    if (shear) return ImVec2(plot.centre() + plot.width() * 0.5f * p.x / 128.f, plot.top + plot.height() * p.y / 255.f);
    return ImVec2(plot.left + plot.width() * p.x / 255.f, plot.bottom - plot.height() * p.y / 255.f);
}

// The inverse of to_screen, neither rounded nor clamped: a pointer outside the plot gives values
// outside the range, which outside_removal_box depends on.
CurvePoint to_curve(ImVec2 s, const Plot& plot, bool shear) {
    if (shear) return {(s.x - plot.centre()) / (plot.width() * 0.5f) * 128.f, (s.y - plot.top) / plot.height() * 255.f};
    return {(s.x - plot.left) / plot.width() * 255.f, (plot.bottom - s.y) / plot.height() * 255.f};
}

// The box reaches 20 units past the range on each side (128 + 20 = 148, 255 + 20 = 275), so a
// point pulled slightly over the edge is clamped and not lost.
bool outside_removal_box(CurvePoint p, bool shear) {
    if (shear) return std::fabs(p.x) > 148.f || p.y < -20.f || p.y > 275.f;
    return p.x < -20.f || p.x > 275.f || p.y < -20.f || p.y > 275.f;
}

}  // namespace

std::optional<size_t> add_curve_point(std::vector<CurvePoint>& points, CurvePoint at, bool shear) {
    // Rounded before the checks, so that a press at 63.7 is compared with stored points as 64.
    // Shear leaves out 0 and 255 because its end points own those rows.
    const float d = std::round(shear ? at.y : at.x);
    const bool in_range = shear ? (d >= 1.f && d <= 254.f) : (d >= 0.f && d <= 255.f);
    if (!in_range || points.size() >= kCurveEditorMaxPoints) return std::nullopt;
    for (const CurvePoint& p : points)
        if (domain(p, shear) == d) return std::nullopt;
    const CurvePoint added = shear ? CurvePoint{std::round(at.x), d} : CurvePoint{d, std::round(at.y)};
    // Needs points sorted by domain. With domains 0, 64 and 255, a press at 100 stops at index 2
    // and goes in between 64 and 255.
    size_t i = 0;
    while (i < points.size() && domain(points[i], shear) <= d) ++i;
    points.insert(points.begin() + std::ptrdiff_t(i), added);
    return i;
}

bool drag_curve_point(std::vector<CurvePoint>& points, size_t i, CurvePoint at, bool shear) {
    // End points are exempt from removal, so dragging never takes a curve below two points.
    const bool end = i == 0 || i + 1 == points.size();
    if (!end && outside_removal_box(at, shear)) {
        points.erase(points.begin() + std::ptrdiff_t(i));
        return false;
    }
    // Neighbours stay at least one unit away: between 64 and 128 a point can move from 65 to 127.
    // Neighbours at 64 and 65 would give 65 … 64, a range std::clamp must not be given, hence the
    // early return below.
    const float lower = i == 0 ? 0.f : domain(points[i - 1], shear) + 1.f;
    const float upper = i + 1 == points.size() ? 255.f : domain(points[i + 1], shear) - 1.f;
    if (lower > upper) return true;  // stored points too close to move between: it stays
    CurvePoint& p = points[i];
    if (shear) {
        p.x = std::clamp(std::round(at.x), -128.f, 128.f);
        // Shear's ends slide only sideways, whereas the ends of Curves may also move inwards along
        // the domain.
        p.y = i == 0 ? 0.f : i + 1 == points.size() ? 255.f : std::clamp(std::round(at.y), lower, upper);
    } else {
        p.x = std::clamp(std::round(at.x), lower, upper);
        p.y = std::clamp(std::round(at.y), 0.f, 255.f);
    }
    return true;
}

namespace {

void draw_curve(ImDrawList* list, const std::vector<CurvePoint>& points, const Plot& plot, bool shear) {
    std::vector<float> xs, ys;
    for (const CurvePoint& p : points) {
        xs.push_back(domain(p, shear) / 255.f);
        ys.push_back(shear ? p.x : p.y);
    }
    // The domain goes in scaled to 0 … 1 while the values keep curve units. With 256 entries,
    // entry i is the curve's value at domain position i.
    const std::vector<float> lut = cubic_spline_lut(xs, ys, 256);
    std::vector<ImVec2> line;
    line.reserve(lut.size());
    for (size_t i = 0; i < lut.size(); ++i) {
        // The spline can swing past its points. Curves flattens that at 0 and 255; Shear draws it
        // as it is, and the canvas's clip rectangle cuts it off.
        const CurvePoint c = shear ? CurvePoint{lut[i], float(i)} : CurvePoint{float(i), std::clamp(lut[i], 0.f, 255.f)};
        line.push_back(to_screen(c, plot, shear));
    }
    list->AddPolyline(line.data(), int(line.size()), kCurveInk, ImDrawFlags_None, 1.5f);
}

}  // namespace

bool has_curve_editor(std::string_view op_id) {
    return op_id == "image.adjust.curves" || op_id == "layer.adjust.curves" || op_id == "filter.distort.shear";
}

std::string curve_key_prefix(const OpDialog& dialog) {
    if (is_shear(dialog)) return "";
    static constexpr std::array<const char*, 4> kPrefixes = {"", "r", "g", "b"};
    // A channel number above 3 falls back to the last prefix, as the channel row does with its
    // label.
    return kPrefixes[std::min<size_t>(dialog.curve_channel, 3)];
}

std::vector<CurvePoint> read_curve_points(const ParamMap& values, const std::string& prefix, size_t n) {
    return curve_points_from_params(values, prefix, 0, std::min(n, kCurveEditorMaxPoints));
}

std::vector<CurvePoint> dialog_curve(const OpDialog& dialog) {
    const bool shear = is_shear(dialog);
    const std::string prefix = curve_key_prefix(dialog);
    const float n = value_or_zero(dialog.values, prefix + "n");
    // Converting a NaN, negative or huge float to size_t is undefined, so those are filtered or
    // capped first. A count of 1e6 still ends as at most 14 points in read_curve_points.
    const size_t count = std::isfinite(n) && n > 0.f ? size_t(std::min(n, 1e6f)) : 0;
    if (count >= 2) {
        std::vector<CurvePoint> points = read_curve_points(dialog.values, prefix, count);
        // A stable sort keeps points with equal domains in stored order, so a dragged index means
        // the same point on the next frame.
        std::stable_sort(points.begin(), points.end(),
                         [&](const CurvePoint& a, const CurvePoint& b) { return domain(a, shear) < domain(b, shear); });
        return points;
    }
    // Only the RGB channel of Curves goes on to the five older keys; they carry no channel prefix.
    if (shear || !prefix.empty()) return default_curve(shear);
    const std::array<float, 5> p = {value_or_zero(dialog.values, "p0"), value_or_zero(dialog.values, "p25"),
                                    value_or_zero(dialog.values, "p50"), value_or_zero(dialog.values, "p75"),
                                    value_or_zero(dialog.values, "p100")};
    // The neutral five values become the two-point diagonal, so an untouched curve does not start
    // with three extra points.
    if (p == std::array<float, 5>{0.f, 64.f, 128.f, 191.f, 255.f}) return default_curve(false);
    return {{0.f, p[0]}, {64.f, p[1]}, {128.f, p[2]}, {191.f, p[3]}, {255.f, p[4]}};
}

void write_curve_points(OpDialog& dialog, const std::vector<CurvePoint>& points) {
    const bool shear = is_shear(dialog);
    const std::string prefix = curve_key_prefix(dialog);
    float n = float(points.size());
    if (shear && points.size() == 2 && points[0].x == 0.f && points[1].x == 0.f) n = 0.f;
    // The RGB channel is left out: its default is stored with count 2, because count 0 would make
    // dialog_curve read the older five keys again.
    if (!shear && !prefix.empty() && points == default_curve(false)) n = 0.f;
    dialog.values[prefix + "n"] = n;
    // Unused slots are written as 0, so a removed point leaves no old coordinates in the values.
    for (size_t i = 0; i < kCurveEditorMaxPoints; ++i) {
        const CurvePoint p = i < points.size() ? points[i] : CurvePoint{};
        dialog.values[prefix + "x" + std::to_string(i)] = p.x;
        dialog.values[prefix + "y" + std::to_string(i)] = p.y;
    }
    if (shear) dialog.values["amount"] = 0.f;
}

std::optional<size_t> nearest_curve_point(const std::vector<CurvePoint>& points, const std::array<float, 4>& plot,
                                          std::array<float, 2> pointer, bool shear) {
    const Plot p{plot[0], plot[1], plot[2], plot[3]};
    std::optional<size_t> best;
    float best_distance = kPickRadius;
    for (size_t i = 0; i < points.size(); ++i) {
        const ImVec2 s = to_screen(points[i], p, shear);
        const float d = std::hypot(s.x - pointer[0], s.y - pointer[1]);
        // The first point within reach is taken even at exactly 8 pixels; after that only a
        // strictly smaller distance wins, which keeps the lower index on a tie.
        if (d <= kPickRadius && (!best || d < best_distance)) {
            best = i;
            best_distance = d;
        }
    }
    return best;
}

void draw_curve_editor(OpDialog& dialog) {
    const bool shear = is_shear(dialog);
    ImGui::PushID("curve editor");
    if (!shear) {
        // The box takes the rest of the row, so that the row keeps to the column's width.
        const float row_right = ImGui::GetCursorScreenPos().x + ImGui::CalcItemWidth();
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted((translate("Channel") + ":").c_str());
        ImGui::SameLine();
        ImGui::SetNextItemWidth(std::max(1.f, row_right - ImGui::GetCursorScreenPos().x));
        const uint32_t channel = std::min<uint32_t>(dialog.curve_channel, 3);
        if (ImGui::BeginCombo("##curve_channel", translate(kChannels[channel]).c_str())) {
            for (uint32_t i = 0; i < kChannels.size(); ++i)
                if (ImGui::Selectable(translate(kChannels[i]).c_str(), i == channel)) dialog.curve_channel = i;
            ImGui::EndCombo();
        }
    }
    // Read after the channel row, so a channel picked this frame is already the one shown and
    // edited below.
    std::vector<CurvePoint> points = dialog_curve(dialog);

    const ImVec2 at = ImGui::GetCursorScreenPos();
    // The button stays active while the mouse is held, even outside the canvas; dragging a point
    // out to remove it relies on that.
    ImGui::InvisibleButton("##curve canvas", ImVec2(kCanvasSide, kCanvasSide));
    const Plot plot{at.x + kPlotInset, at.y + kPlotInset, at.x + kCanvasSide - kPlotInset, at.y + kCanvasSide - kPlotInset};
    ImGuiStorage* memory = ImGui::GetStateStorage();
    const ImGuiID dragging_id = ImGui::GetID("dragging");
    // −1 means that no point is held.
    int dragged = memory->GetInt(dragging_id, -1);
    bool changed = false;
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    // On the frame of the press an existing point takes precedence over adding one. Either way the
    // point is held from then on, so a new point can be dragged without a second press. Movement
    // is applied from the next frame.
    if (ImGui::IsItemActivated()) {
        dragged = -1;
        if (auto near = nearest_curve_point(points, {plot.left, plot.top, plot.right, plot.bottom}, {mouse.x, mouse.y}, shear)) {
            dragged = int(*near);
        } else if (auto added = add_curve_point(points, to_curve(mouse, plot, shear), shear)) {
            dragged = int(*added);
            changed = true;
        }
    } else if (ImGui::IsItemActive() && dragged >= 0 && size_t(dragged) < points.size() && ImGui::IsMousePosValid(&mouse)) {
        // After a removal the next point slides into this index; letting go here keeps the still
        // held button from dragging that one.
        if (!drag_curve_point(points, size_t(dragged), to_curve(mouse, plot, shear), shear)) dragged = -1;
        changed = true;
    }
    // Clears the index on release, before it is stored, so the next press starts with nothing
    // held.
    if (!ImGui::IsItemActive()) dragged = -1;
    memory->SetInt(dragging_id, dragged);

    ImDrawList* list = ImGui::GetWindowDrawList();
    list->PushClipRect(at, ImVec2(at.x + kCanvasSide, at.y + kCanvasSide), true);
    list->AddRectFilled(at, ImVec2(at.x + kCanvasSide, at.y + kCanvasSide), kCanvasFill);
    for (float f : {0.25f, 0.5f, 0.75f}) {
        // The half pixel centres a one-pixel line on a pixel, which keeps it sharp.
        const float x = std::floor(plot.left + plot.width() * f) + 0.5f, y = std::floor(plot.top + plot.height() * f) + 0.5f;
        list->AddLine(ImVec2(x, plot.top), ImVec2(x, plot.bottom), kGrid);
        list->AddLine(ImVec2(plot.left, y), ImVec2(plot.right, y), kGrid);
    }
    list->AddRect(ImVec2(plot.left, plot.top), ImVec2(plot.right, plot.bottom), kGrid);
    if (!shear) list->AddLine(ImVec2(plot.left, plot.bottom), ImVec2(plot.right, plot.top), kDiagonal);
    draw_curve(list, points, plot, shear);
    for (const CurvePoint& p : points) {
        const ImVec2 s = to_screen(p, plot, shear);
        // Whole-pixel corners give every marker the same 7 by 7 size wherever its point falls.
        list->AddRect(ImVec2(std::floor(s.x) - 3.f, std::floor(s.y) - 3.f), ImVec2(std::floor(s.x) + 4.f, std::floor(s.y) + 4.f),
                      kPointInk);
    }
    list->PopClipRect();

    if (changed) {
        // The drawing above used the edited local points, so the canvas is already up to date;
        // this carries the edit to the next frame and the preview.
        write_curve_points(dialog, points);
        dialog.changed = true;
    }
    // Resets only the channel being shown. It comes after the write above, so it wins if both
    // happen, and the canvas shows it on the next frame.
    if (ImGui::Button((translate("Default") + "##curve default").c_str())) {
        write_curve_points(dialog, default_curve(shear));
        dialog.changed = true;
    }
    ImGui::Dummy(ImVec2(0.f, 6.f));
    ImGui::PopID();
}

}  // namespace orvane
