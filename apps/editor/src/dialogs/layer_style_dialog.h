#pragma once
// The Layer Style dialog: the effect list of the active layer (a switch per instance,
// Bevel & Emboss's Contour and Texture below it, "+" for a further instance, the "fx"
// menu, ↑ ↓ ×), the page of the selected item, and OK, Cancel (Reset with Alt),
// New Style… and Preview. While it is open the layer shows the dialog's state live; OK
// commits it as one undo step (none when nothing changed), Cancel puts the layer back.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/dialog.h"
#include "dialogs/layer_style_model.h"

namespace orvane {

class LayerStyleDialog final : public Dialog {
public:
    // Begins the style edit of the active layer and builds the dialog on `id`'s page;
    // with `enable` the effect named by `id` is switched on (a menu command; the Layers
    // panel's effect rows open without). Null, with the error queued, when the active
    // document has no layer to style.
    static std::unique_ptr<LayerStyleDialog> open(App& app, std::string_view id, bool enable = true);

    std::string_view id() const override { return "layer_style"; }
    // The shown page's values, one float per key (null when not finite).
    JsonValue snapshot_values() const override;
    std::string title() const override;
    DialogAnswer draw(App& app) override;
    // Shows the dialog's state on the layer when it changed.
    void preview(App& app) override;
    void commit(App& app) override;
    void cancel(App& app) override;

    const LayerStyleModel& model() const { return model_; }
    LayerStyleModel& model() { return model_; }
    // The request the core previews and commits.
    LayerStyleDialogState edit() const { return build_layer_style_edit(model_); }
    // A value typed into a page ("layer.style.blending_options" or an entry's numbered
    // id) as its control sets it; false for a page the dialog does not hold.
    bool set_page_value(std::string_view page_id, const std::string& key, float value);
    // A saved style's text picked on the Styles page: it becomes the style the dialog
    // starts from, the list is rebuilt from it; a text that does not read is queued.
    bool pick_style(App& app, std::string_view style_text);
    // Alt+Cancel: the layer as saved, the list read again.
    void reset(App& app);
    // "New Style…": opens New Style over this dialog; its OK saves the layer's style as
    // the dialog now shows it (effects, blending options or both).
    void request_new_style(App& app);
    // The saved style New Style makes: the dialog's state previewed on the layer, then
    // its style (or none without effects) and the blending page (without blending: none).
    // With Preview off the layer goes back to its saved look. Errors are queued.
    std::optional<std::string> make_style_text(App& app, bool effects, bool blending);

private:
    LayerStyleDialog() = default;
    // The three columns of one frame and its button answer.
    void draw_effect_list();
    void draw_page(App& app);
    DialogAnswer draw_buttons();

    LayerStyleModel model_;
};

}  // namespace orvane
