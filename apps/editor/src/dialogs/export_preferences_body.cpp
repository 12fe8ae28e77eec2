/*
 * Draws the quick export choices and writes each change into the caller's record in the frame it
 * is made. The format decides which control follows it, the quality slider for JPG or the
 * transparency box otherwise, and the setting not shown keeps its value.
 */
#include "dialogs/export_preferences_body.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <string>

#include "base/text/text_lookup.h"
#include "dialogs/dialog_controls.h"
#include "ui/text_styles.h"

namespace orvane {

namespace {

constexpr std::array<std::string_view, 3> kFormats = {"PNG", "JPG", "GIF"};
constexpr float kFormatWidth = 100.f;
constexpr float kSectionGap = 8.f;

void heading(const char* text) { ui::strong_text(translate(text)); }

}  // namespace

// The cap keeps the lookup inside the array and must follow its size if a format is added.
std::string_view quick_export_format_name(uint64_t format) { return kFormats[std::min<uint64_t>(format, 2)]; }

DialogAnswer draw_export_preferences_body(QuickExport& q) {
    return fields_and_ok_column([&] {
        heading("Quick Export Format");
        ImGui::SetNextItemWidth(kFormatWidth);
        if (ImGui::BeginCombo("##quick export format", std::string(quick_export_format_name(q.format)).c_str())) {
            // A stored value past the three marks none of them.
            for (uint64_t i = 0; i < kFormats.size(); ++i)
                if (ImGui::Selectable((std::string(kFormats[i]) + "##format" + std::to_string(i)).c_str(), q.format == i))
                    q.format = i;
            ImGui::EndCombo();
        }
        if (q.format == 1) {
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted(translate("Quality:").c_str());
            ImGui::SameLine();
            // The slider edits a capped copy that is written back only on a change, so a stored 0
            // shows as 1% yet stays 0 until moved. The range fits the record's one byte.
            int quality = std::clamp<int>(q.quality, 1, 100);
            if (ImGui::SliderInt("##quick_export_quality", &quality, 1, 100, "%d%%", ImGuiSliderFlags_AlwaysClamp))
                q.quality = uint8_t(quality);
        } else {
            dialog_checkbox(q.transparency, translate("Transparency"));
        }
        ImGui::Dummy(ImVec2(0.f, kSectionGap));
        heading("Quick Export Location");
        const char* places[] = {"Ask where to export each time", "Export files to an assets folder next to the current document"};
        for (uint64_t i = 0; i < 2; ++i)
            if (ImGui::RadioButton((translate(places[i]) + "##location" + std::to_string(i)).c_str(), q.location == i))
                q.location = i;
    });
}

}  // namespace orvane
