/*
 * Runs the commands a plain one-layer document offers and reports those whose outcome contradicts
 * their listing. Each id run gets a fresh App with its own 64 × 48 document, so no command meets a
 * document an earlier one changed. The verdict rests on the status text left behind, and an empty
 * list means no mismatch was found.
 */
#include "handlers/command_self_check.h"

#include <imgui.h>

#include <variant>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/doc_view.h"
#include "commands/catalogue.h"
#include "settings/settings.h"
#include "handlers/command_registry.h"

namespace orvane {

namespace {

bool is_mac_type_id(const std::string& id) { return id == "type.aa.mac" || id == "type.aa.mac_lcd"; }

// One toolkit context for the whole check: some commands open windows or read the
// frame's input.
class CheckContext {
public:
    CheckContext() : previous_(ImGui::GetCurrentContext()), own_(ImGui::CreateContext()) {
        ImGui::GetIO().IniFilename = nullptr;  // the check leaves no window layout file behind
    }
    ~CheckContext() {
        ImGui::DestroyContext(own_);
        ImGui::SetCurrentContext(previous_);
    }
    CheckContext(const CheckContext&) = delete;
    CheckContext& operator=(const CheckContext&) = delete;

private:
    // Declared first so that it is read before own_ is created: with no context yet, creating one
    // makes it current, and the destructor would then restore a context it had just destroyed.
    ImGuiContext* previous_;
    ImGuiContext* own_;
};

}  // namespace

std::vector<std::string> run_command_self_check(const std::vector<std::pair<std::string, bool>>& items) {
    CheckContext context;
    std::vector<std::string> lines;
    for (const auto& [id, available] : items) {
        if (!available) continue;
        App app = App::make(default_settings(), true);
        auto view = new_document_view("check", 64, 48, {1.f, 1.f, 1.f, 1.f}, 72.f);
        if (auto* failure = std::get_if<std::string>(&view)) return {*failure};
        app.add_document(std::get<DocView>(std::move(view)));
        // For these two ids the expectation is reversed: the "not available" status is the right
        // answer and adds no line, and they are run even when disabled.
        const bool mac = is_mac_type_id(id);
        // A command the plain one-layer document cannot offer is not run.
        if (!mac && !is_command_enabled(app, id, true)) continue;
        app.run_command(nullptr, id);
        const bool not_available = app.messages.status == translate(kNotAvailableText);
        if (not_available && !mac) lines.push_back(id + ": enabled, but not available");
        if (!not_available && mac) lines.push_back(id + ": listed as unavailable, but works");
    }
    return lines;
}

std::vector<std::string> run_command_self_check() {
    return run_command_self_check(flatten_catalogue(build_command_catalogue()));
}

}  // namespace orvane
