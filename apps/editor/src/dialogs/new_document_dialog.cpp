#include "dialogs/new_document_dialog.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_widgets.h"

#include <imgui.h>

#include <array>
#include <cstdio>
#include <variant>

#include "base/text/text_lookup.h"
#include "app/app.h"

namespace orvane {

std::string NewDocumentDialog::title() const { return translate("New Document"); }

DialogAnswer NewDocumentDialog::draw(App&) {
    return fields_and_ok_column([&] {
        NewDocumentState& s = state_;
        char name[256];
        std::snprintf(name, sizeof name, "%s", s.name.c_str());
        if (ImGui::InputText(translate("Name:").c_str(), name, sizeof name)) s.name = name;
        ImGui::InputInt(translate("Width:").c_str(), &s.width);
        ImGui::InputInt(translate("Height:").c_str(), &s.height);
        ImGui::InputFloat(translate("Resolution:").c_str(), &s.resolution, 0.f, 0.f, "%.0f");
        const std::string kinds[] = {translate("White"), translate("Black"), translate("Background Color"),
                                     translate("Transparent")};
        if (ImGui::BeginCombo(translate("Background Contents").c_str(), kinds[s.background < 4 ? s.background : 3].c_str())) {
            for (uint8_t k = 0; k < 4; ++k)
                if (ImGui::Selectable(kinds[k].c_str(), s.background == k)) s.background = k;
            ImGui::EndCombo();
        }
    });
}

std::array<float, 4> new_document_colour(uint8_t background_kind, const std::array<float, 3>& background) {
    switch (background_kind) {
        case 0: return {1.f, 1.f, 1.f, 1.f};
        case 1: return {0.f, 0.f, 0.f, 1.f};
        case 2: return {background[0], background[1], background[2], 1.f};
        default: return {0.f, 0.f, 0.f, 0.f};
    }
}

void NewDocumentDialog::commit(App& app) {
    const NewDocumentState& s = state_;
    const std::array<float, 4> colour = new_document_colour(s.background, app.tools.background);
    auto made = new_document_view(s.name, s.width, s.height, colour, s.resolution);
    if (auto* view = std::get_if<DocView>(&made)) app.add_document(std::move(*view));
    else app.queue_message(std::get<std::string>(made));
}

}  // namespace orvane
