#pragma once
// The Layer Style dialog: the effect list of the active layer (a check box to switch
// each effect on or off), the page of the selected effect or of Blending Options, OK,
// Cancel and Preview. While it is open the layer shows the dialog's state live; OK
// commits it as one undo step (none when nothing changed), Cancel puts the layer back.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialog.h"
#include "commands/layer_style_dialog.h"
#include "dialogs/op_dialog_record.h"

namespace orvane {

// The ten effect ids and "layer.style.blending_options" (an effect id may carry "#n").
bool is_layer_style_command(std::string_view id);

class LayerStyleDialog final : public Dialog {
public:
    // Begins the style edit of the active layer and builds the dialog on `id`'s page;
    // an effect named by `id` is switched on. Null, with the error queued, when the
    // active document has no layer to style.
    static std::unique_ptr<LayerStyleDialog> open(App& app, std::string_view id);

    std::string_view id() const override { return "layer_style"; }
    // {"selected": the page's id, "on": the switched-on instance ids in list order}.
    JsonValue snapshot_values() const override;
    std::string title() const override;
    // OK or Enter commits.
    DialogAnswer draw(App& app) override;
    // Shows the dialog's state on the layer when it changed.
    void preview(App& app) override;
    void commit(App& app) override;
    void cancel(App& app) override;

    // The request the core previews and commits.
    LayerStyleDialogState edit() const;
    // A value of a page ("layer.style.blending_options" or an entry's instance id) changed
    // as its control changes it; false for a page the dialog does not hold.
    bool set_page_value(std::string_view page_id, const std::string& key, float value);
    // "+" of a repeatable effect's row: a further instance with the row's values, on,
    // below the effect's last one (at most ten of an effect; a row of an effect the layer
    // does not have is only switched on). "×": the instance goes, when its effect has
    // another. Both false when nothing changed.
    bool add_instance(size_t index);
    bool delete_instance(size_t index);
    // "↑" / "↓" under the list: the instance changes places with its neighbour of the
    // same effect; false when there is none.
    bool move_instance(size_t index, bool up);
    // An item of the "fx" menu: "all" flips Show All Effects, "reset" shows all,
    // "delete" drops the switched-off effects, an effect id switches that effect on and
    // selects it. False for any other text.
    bool apply_menu_action(std::string_view action);
    // The "Styles" row: its page lists the saved styles. Picking one (its style text)
    // makes it the dialog's applied style, its blending options those of the page;
    // a text that does not read is queued as a message and changes nothing.
    void show_styles_page() { styles_page_ = true; }
    bool pick_style(App& app, std::string_view style_text);
    // "New Style…": opens New Style over this dialog; its OK saves the layer's style as
    // the dialog now shows it (effects, blending options or both).
    void request_new_style(App& app);
    // The saved style New Style makes: the dialog's state previewed on the layer, then
    // its style (or none without effects) and the blending page (without blending: none).
    // With Preview off the layer goes back to its saved look. Errors are queued.
    std::optional<std::string> make_style_text(App& app, bool effects, bool blending);
    bool show_all() const { return show_all_; }

private:
    struct Entry {
        std::string instance_id;
        std::string title;
        OpDialog page;
        bool enabled = false;
        bool edited = false;  // its values or its switch were changed in the dialog
        bool held = false;    // the layer's style had the instance when the dialog opened
        bool listed = false;  // drawn even while Show All Effects is off
    };
    size_t instances_of(std::string_view effect_id) const;
    LayerStyleDialog() = default;
    // One row per instance of `style`, one default row per effect it lacks; none when a
    // page cannot be built.
    static std::optional<std::vector<Entry>> entries_for(const EditSession& session, const LayerStyle& style);
    // An effect row that is selected, neither on nor listed and hidden gives way to
    // Blending Options.
    void keep_selection_shown();
    // The "fx" button and its menu; the item clicked this frame.
    std::optional<std::string> draw_fx_menu() const;
    // The request's effect rows for one repeatable effect whose rows were moved out of
    // the layer's order; false (nothing added) while they keep it.
    bool add_reordered_effect(LayerStyleDialogState& state, std::string_view effect) const;
    // A page's value changed: the preview is due, and the page's effect is edited and on.
    void note_page_edited(int index);

    std::vector<Entry> entries_;
    OpDialog blending_;
    bool blending_edited_ = false;
    std::vector<Entry> removed_;  // held instances deleted in the dialog
    int selected_ = -1;  // -1: Blending Options
    bool styles_page_ = false;
    bool show_all_ = true;
    std::optional<LayerStyle> applied_style_;  // a saved style picked on the Styles page
    bool preview_ = true;
    bool dirty_ = true;
    LayerStyleDialogState::GlobalLightChange light_;  // the document's when the dialog opened
};

}  // namespace orvane
