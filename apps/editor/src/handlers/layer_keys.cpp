/*
 * Turns keyboard input into opacity and blend-mode changes on the active layer of the active
 * document. Both entry points reach the edit session through the view, give up quietly when there
 * is no session or active layer, and pass the edit's status to one shared finishing step. Blend
 * modes travel as plain integer codes, so that two gradient-only results fit beside the layer
 * modes; with the gradient tool active the code goes to its options and the layer stays as it is.
 */
#include "handlers/layer_keys.h"

#include <algorithm>
#include <array>

#include "app/app.h"
#include "app/layer_property_edits.h"
#include "canvas/core_session.h"

namespace orvane {

namespace {

// Codes past the layer modes: what Q and R name for the gradient tool only.
constexpr int kBehind = 29;
constexpr int kClear = 30;

// Null when there is no view, no session in it, or a session of another type, so callers need just
// one check.
EditSession* edit_session_of(DocView* view) {
    auto* core = view ? dynamic_cast<CoreDocumentSession*>(view->session.get()) : nullptr;
    return core ? &core->session() : nullptr;
}

// A layer's place in the cycle of the 27 modes without Pass Through (Normal 0 … Luminosity 26).
int cycle_position(std::optional<BlendMode> mode) {
    const int code = mode ? int(*mode) : 0;
    // Pass Through has code 1 and shares position 0 with Normal; later codes move down by one to
    // close the gap, so Dissolve, code 2, is position 1.
    return code <= int(BlendMode::PassThrough) ? 0 : code - 1;
}

BlendMode mode_at_cycle_position(int position) {
    return position == 0 ? BlendMode::Normal : BlendMode(uint8_t(position + 1));
}

// The gradient tool's painting mode for a key's result: Normal 0, Dissolve 1, Behind 2,
// Clear 3, then Darken 4 … Luminosity 28.
uint32_t gradient_mode_for(int code) {
    if (code == kBehind) return 2;
    if (code == kClear) return 3;
    if (code == int(BlendMode::Normal)) return 0;
    if (code == int(BlendMode::Dissolve)) return 1;
    // Behind and Clear take 2 and 3 in the gradient numbering, so Darken, code 3, becomes 4.
    return uint32_t(code + 1);
}

void finish_edit(App& app, DocView& view, const Status& done) {
    if (done.ok()) view.mark_changed();
    else app.queue_message(done.error().user_message());
}

}  // namespace

void set_active_layer_opacity_by_key(App& app, float opacity) {
    DocView* view = app.active_view();
    EditSession* session = edit_session_of(view);
    if (!session || !session->active_layer) return;
    const Document& doc = session->document;
    // A mask's opacity is its owner's.
    LayerId target = *session->active_layer;
    if (auto owner = doc.find_mask_owner(target)) target = *owner;
    else if (auto side_owner = doc.side_layer_owner(target)) target = *side_owner;
    const Layer* layer = doc.find_layer(target);
    // An unchanged opacity ends here, before any undoable edit is made.
    if (!layer || layer->props.opacity == opacity) return;
    finish_edit(app, *view, edit_layer_as_active(*session, target, [&](EditSession& e) {
                    return set_layer_opacity_undoable(e, "Layer Properties", opacity);
                }));
}

std::optional<int> blend_mode_key_code(std::string_view name) {
    using B = BlendMode;
    struct Letter {
        char key;
        int code;
    };
    static constexpr std::array<Letter, 25> kLetters = {{
        {'N', int(B::Normal)},     {'I', int(B::Dissolve)},    {'Q', kBehind},              {'R', kClear},
        {'K', int(B::Darken)},     {'M', int(B::Multiply)},    {'B', int(B::ColorBurn)},    {'A', int(B::LinearBurn)},
        {'G', int(B::Lighten)},    {'S', int(B::Screen)},      {'D', int(B::ColorDodge)},   {'W', int(B::LinearDodge)},
        {'O', int(B::Overlay)},    {'F', int(B::SoftLight)},   {'H', int(B::HardLight)},    {'V', int(B::VividLight)},
        {'J', int(B::LinearLight)}, {'Z', int(B::PinLight)},   {'L', int(B::HardMix)},      {'E', int(B::Difference)},
        {'X', int(B::Exclusion)},  {'U', int(B::Hue)},         {'T', int(B::Saturation)},   {'C', int(B::Color)},
        {'Y', int(B::Luminosity)},
    }};
    // Only a single capital letter from the table matches; lower case gives no code.
    if (name.size() != 1) return std::nullopt;
    const auto it = std::find_if(kLetters.begin(), kLetters.end(), [&](const Letter& l) { return l.key == name[0]; });
    if (it == kLetters.end()) return std::nullopt;
    return it->code;
}

void apply_blend_mode_key(App& app, std::string_view name) {
    const bool step = name == "-" || name == "=";
    const std::optional<int> letter = step ? std::nullopt : blend_mode_key_code(name);
    if (!step && !letter) return;
    DocView* view = app.active_view();
    EditSession* session = edit_session_of(view);
    if (!session || !session->active_layer) return;
    const Layer* layer = session->document.find_layer(*session->active_layer);
    const std::optional<BlendMode> current = layer ? std::optional<BlendMode>(layer->props.blend_mode) : std::nullopt;
    int code = 0;
    if (letter) {
        code = *letter;
    } else {
        const int from = cycle_position(current);
        // The ends hold instead of wrapping: "=" on Luminosity stays at 26 and "-" on Normal at 0.
        // From Pass Through, "=" gives Dissolve and "-" gives Normal.
        code = int(mode_at_cycle_position(name == "=" ? std::min(from + 1, 26) : std::max(from - 1, 0)));
    }
    if (app.tools.tool == "gradient") {
        app.tool_options.gradient_mode = gradient_mode_for(code);
        return;
    }
    // Behind and Clear lie outside the layer modes and must not reach the cast below; a mode the
    // layer already has needs no edit.
    if (code == kBehind || code == kClear || (current && int(*current) == code)) return;
    finish_edit(app, *view, set_layer_blend_mode_undoable(*session, "Layer Properties", BlendMode(uint8_t(code))));
}

}  // namespace orvane
