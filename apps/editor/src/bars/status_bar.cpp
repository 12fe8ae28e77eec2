/*
 * Formats the zoom, size and resolution of the active document and draws them as one line of
 * labels ahead of the status text. The two text functions are pure and leave the drawing to the
 * last one. Missing or unreadable resolution data falls back to a default, so the size label can
 * always be formed.
 */
#include "bars/status_bar.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <charconv>
#include <cmath>
#include <cstdio>

#include "canvas/doc_view.h"
#include "model/document.h"
#include "ui/colours.h"

namespace orvane {
namespace {

constexpr float kSeparatorSpacing = 6.f;
constexpr uint32_t kZoomColour = 0xD6D6D6;
constexpr uint32_t kStatusColour = 0xC8C8C8;
constexpr float kDefaultResolution = 72.f;

// A SameLine on both sides keeps the label before, the line and the label after in one row.
void separator() {
    ImGui::SameLine(0.f, kSeparatorSpacing);
    ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical);
    ImGui::SameLine(0.f, kSeparatorSpacing);
}

float resolution_of(const std::map<std::string, std::string>& info) {
    const auto it = info.find("resolution");
    if (it == info.end()) return kDefaultResolution;
    float value = 0.f;
    const std::string& text = it->second;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole entry must be a finite number: 300 is taken, while an empty text, 300 followed by
    // a unit, or inf give the default.
    if (read.ec != std::errc() || read.ptr != text.data() + text.size() || !std::isfinite(value))
        return kDefaultResolution;
    return value;
}

}  // namespace

std::string status_zoom_text(float zoom) {
    const double percent = double(zoom) * 100.0;
    const double whole = std::round(percent);
    char text[64];
    // A zoom of 1.00004 is 100.004 percent and shows as 100%, while 0.6667 is 66.67 percent and
    // keeps its decimals.
    if (std::fabs(percent - whole) < 0.005) std::snprintf(text, sizeof text, "%.0f%%", whole);
    else std::snprintf(text, sizeof text, "%.2f%%", percent);
    return text;
}

std::string status_size_text(uint32_t width, uint32_t height, const std::map<std::string, std::string>& info) {
    // Large enough for the extremes: two sides of ten digits and the largest finite float come to
    // at most 76 characters.
    char text[128];
    // std::round takes halves away from zero, as the resolution is shown.
    std::snprintf(text, sizeof text, "%u px x %u px (%.0f ppi)", width, height, std::round(double(resolution_of(info))));
    return text;
}

void draw_status_bar_content(const DocView* active, std::string_view status) {
    if (active) {
        ImGui::PushStyleColor(ImGuiCol_Text, ui::rgb_hex(kZoomColour));
        ImGui::TextUnformatted(status_zoom_text(active->zoom).c_str());
        ImGui::PopStyleColor();
        separator();
        // A view may lack a session, and a session a document; the empty map then yields the
        // default resolution.
        const Document* doc = active->session ? active->session->document() : nullptr;
        static const std::map<std::string, std::string> kNoInfo;
        ImGui::TextUnformatted(status_size_text(active->doc_width(), active->doc_height(), doc ? doc->info : kNoInfo).c_str());
        separator();
    }
    ImGui::PushStyleColor(ImGuiCol_Text, ui::rgb_hex(kStatusColour));
    // A string_view need not end in a zero byte, so its end is passed along.
    ImGui::TextUnformatted(status.data(), status.data() + status.size());
    ImGui::PopStyleColor();
}

}  // namespace orvane
