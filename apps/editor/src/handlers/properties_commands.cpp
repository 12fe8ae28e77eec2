// The Properties panel's Transform edits:
//   properties.transform.box.<x>.<y>.<w>.<h>  the targets fitted to the typed box
//   properties.transform.rotate.<degrees>      the targets turned about their centre
// each one "Free Transform" step; and the mask's density (percent) and feather:
//   properties.mask.preview.<density>.<feather>  shown live while a slider is dragged
//   properties.mask.set.<density>.<feather>      one "Mask Density" or "Mask Feather" step
// A failure goes to a message box.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "handlers/command_registry.h"
#include "image/layer_transform.h"
#include "image/live_transform.h"
#include "layers/layer_masks.h"

namespace orvane {

namespace {

constexpr std::string_view kBox = "properties.transform.box.", kRotate = "properties.transform.rotate.";
constexpr std::string_view kMaskPreview = "properties.mask.preview.", kMaskSet = "properties.mask.set.";
// Beyond this a typed size is a slip of the keyboard, not a layer worth allocating.
constexpr long long kMaxSide = 30000;

// The dot-separated whole numbers after the prefix; none unless there are `count`.
std::optional<std::vector<long long>> whole_numbers(std::string_view text, size_t count) {
    std::vector<long long> out;
    while (!text.empty() || out.size() < count) {
        const size_t dot = text.find('.');
        const std::string_view part = text.substr(0, dot);
        long long v = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        if (ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
        out.push_back(v);
        if (dot == std::string_view::npos) break;
        text.remove_prefix(dot + 1);
    }
    if (out.size() != count) return std::nullopt;
    return out;
}

EditSession* active_edit_session(App& app) {
    DocView* view = app.active_view();
    auto* core = view && view->session ? dynamic_cast<CoreDocumentSession*>(view->session.get()) : nullptr;
    return core ? &core->session() : nullptr;
}

void finish(App& app, const Status& status) {
    app.active_view()->mark_changed();
    if (!status) app.queue_message(status.error().user_message());
}

void transform_to_box(App& app, platform::ShellHost*, const std::string& id) {
    EditSession* session = active_edit_session(app);
    auto n = whole_numbers(std::string_view(id).substr(kBox.size()), 4);
    if (!session || !n) return;
    const long long w = std::max((*n)[2], 1LL), h = std::max((*n)[3], 1LL);
    if (w > kMaxSide || h > kMaxSide) {
        app.queue_message(translate("size must be 1..30000 px"));
        return;
    }
    const auto clamp32 = [](long long v) { return int32_t(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); };
    finish(app, free_transform_from_properties(*session, clamp32((*n)[0]), clamp32((*n)[1]), uint32_t(w), uint32_t(h)));
}

void rotate_by(App& app, platform::ShellHost*, const std::string& id) {
    EditSession* session = active_edit_session(app);
    if (!session) return;
    const std::string text(std::string_view(id).substr(kRotate.size()));
    char* end = nullptr;
    const float angle = std::strtof(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(angle)) return;
    finish(app, free_transform_numeric(*session, 1.f, 1.f, angle, 0.f, 0.f));
}

// "<density>.<feather>": a whole percent, then the feather as a decimal number.
void set_mask(App& app, const std::string& id, std::string_view prefix, bool commit) {
    EditSession* session = active_edit_session(app);
    if (!session) return;
    const std::string text(std::string_view(id).substr(prefix.size()));
    const size_t dot = text.find('.');
    if (dot == std::string::npos) return;
    auto density = whole_numbers(std::string_view(text).substr(0, dot), 1);
    char* end = nullptr;
    const std::string feather_text = text.substr(dot + 1);
    const float feather = std::strtof(feather_text.c_str(), &end);
    if (!density || feather_text.empty() || *end != '\0' || !std::isfinite(feather)) return;
    finish(app, set_mask_density_feather(*session, float((*density)[0]) / 100.f, feather, commit));
}

}  // namespace

void add_properties_commands(CommandTable& table) {
    table.add_prefix(std::string(kBox), served_entry(transform_to_box, true));
    table.add_prefix(std::string(kRotate), served_entry(rotate_by, true));
    // The drag's frames are no action steps; the step it ends with is.
    CommandEntry preview = served_entry([](App& app, platform::ShellHost*, const std::string& id) {
        set_mask(app, id, kMaskPreview, false);
    }, true);
    preview.recorded = false;
    table.add_prefix(std::string(kMaskPreview), std::move(preview));
    table.add_prefix(std::string(kMaskSet), served_entry([](App& app, platform::ShellHost*, const std::string& id) {
        set_mask(app, id, kMaskSet, true);
    }, true));
}

}  // namespace orvane
