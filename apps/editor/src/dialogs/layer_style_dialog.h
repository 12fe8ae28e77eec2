#pragma once
// The Layer Style dialog: the effect list of the active layer (a check box to switch
// each effect on or off), the page of the selected effect or of Blending Options, OK,
// Cancel and Preview. While it is open the layer shows the dialog's state live; OK
// commits it as one undo step (none when nothing changed), Cancel puts the layer back.
#include <memory>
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
    bool begin_window() override;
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

private:
    struct Entry {
        std::string instance_id;
        std::string title;
        OpDialog page;
        bool enabled = false;
        bool edited = false;  // its values or its switch were changed in the dialog
        bool held = false;    // the layer's style had the instance when the dialog opened
    };
    size_t instances_of(std::string_view effect_id) const;
    LayerStyleDialog() = default;
    // A page's value changed: the preview is due, and the page's effect is edited and on.
    void note_page_edited(int index);

    std::vector<Entry> entries_;
    OpDialog blending_;
    bool blending_edited_ = false;
    std::vector<Entry> removed_;  // held instances deleted in the dialog
    int selected_ = -1;  // -1: Blending Options
    bool preview_ = true;
    bool dirty_ = true;
    LayerStyleDialogState::GlobalLightChange light_;  // the document's when the dialog opened
};

}  // namespace orvane
