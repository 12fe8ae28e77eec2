#pragma once
// The Layer Style dialog's state and every rule of it that draws nothing: the effect list
// built from the active layer's style (one entry per instance, each knowing the instance
// of the style it came from), the list's actions, the global light kept in step, the
// request the core previews and commits, the reset, and the snapshot's queries.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/layer_style_dialog.h"
#include "dialogs/op_dialog_record.h"
#include "model/edit_session.h"
#include "model/layer_style.h"

namespace orvane {

inline constexpr std::string_view kBlendingOptionsId = "layer.style.blending_options";

// One instance of the list.
struct StyleEffectRow {
    OpDialog page;
    std::string id;      // the base effect id
    uint64_t origin = 0; // its 1-based number in the style the list was built from; 0: new
    bool on = false;
    bool listed = false;   // shown while Show All Effects is off
    bool removed = false;  // to be deleted from the style
    bool edited = false;   // its switch or values go with the edit
};

// Bevel & Emboss's two sub-pages, each switched by one key of its values.
struct StyleSubPage {
    std::string_view id;
    std::string_view label;
    std::string_view switch_key;
    std::vector<std::string_view> keys;
};
const std::vector<StyleSubPage>& style_sub_pages();

struct StyleSubPageChoice {
    size_t entry = 0;
    size_t sub_page = 0;
};

struct StyleInstanceCount {
    std::string id;
    uint64_t count = 0;
};

struct LayerStyleModel {
    std::optional<size_t> selected;  // an entry; none: Blending Options
    std::optional<StyleSubPageChoice> sub_page;
    OpDialog blending;
    std::vector<StyleEffectRow> entries;
    std::vector<StyleInstanceCount> instance_counts;  // the five repeatable effects, in list order
    std::optional<LayerStyle> base_style;             // a saved style picked on the Styles page
    std::optional<std::string> styles_pick;           // its text, for the dialog to apply
    float global_angle = 120.f;
    float global_altitude = 30.f;
    bool blending_edited = false;
    bool styles_page = false;
    bool global_light_changed = false;
    bool preview = true;
    bool preview_dirty = false;
    bool new_style_requested = false;
    bool reset_requested = false;
    bool show_all = false;
};

// The ten effect ids (one may carry "#n") and "layer.style.blending_options".
bool is_layer_style_command(std::string_view id);

// The entries of the active layer's style (every effect at least once) and the instance
// counts of the repeatable effects; none without an active layer or a page.
struct StyleEffectList {
    std::vector<StyleEffectRow> entries;
    std::vector<StyleInstanceCount> counts;
};
std::optional<StyleEffectList> effect_entries_from_layer(const EditSession& session);

// The model opened on `command_id`'s entry (switched on when `enable`); none as above.
std::optional<LayerStyleModel> new_layer_style_model(const EditSession& session, std::string_view command_id,
                                                     bool enable, bool show_all);

// "all", "reset", "delete" (Delete Hidden Effects) or an effect id; other texts do nothing.
void apply_style_menu_action(LayerStyleModel& model, std::string_view action);

// After entry `index`'s page changed: an effect on the global light carries its angle
// and altitude to the dialog's light and to every other effect on it.
void sync_global_light(LayerStyleModel& model, size_t index);

// The list's own actions. "+": a copy of the entry above it (at most ten of an effect);
// the check box; "↑"/"↓" among the entries of one effect; "×": a further instance goes,
// the only one is switched off. Each marks the preview due when it changed something.
void add_effect_instance(LayerStyleModel& model, size_t index);
void flip_effect_entry(LayerStyleModel& model, size_t index);
void move_effect_entry(LayerStyleModel& model, size_t index, bool up);
void delete_effect_entry(LayerStyleModel& model, size_t index);
// A sub-page chosen (its label) or switched (its check box) under the bevel's entry.
void choose_style_sub_page(LayerStyleModel& model, size_t entry, size_t sub_page);
void flip_style_sub_page(LayerStyleModel& model, size_t entry, size_t sub_page);
bool style_sub_page_on(const StyleEffectRow& entry, size_t sub_page);
// The page a changed value belongs to: the selected entry's, else Blending Options.
void note_page_changed(LayerStyleModel& model);

// The request the core previews and commits.
LayerStyleDialogState build_layer_style_edit(const LayerStyleModel& model);

// Alt+Cancel: the layer shown as saved, the list, the blending page and the global light
// read again; the view flags stay. The model stays as it was when a list cannot be built.
void reset_layer_style_model(LayerStyleModel& model, EditSession& session);

// Whether an entry is drawn: listed, on, or Show All Effects.
bool style_entry_shown(const LayerStyleModel& model, size_t index);
size_t instances_of_effect(const LayerStyleModel& model, std::string_view id);
std::string numbered_effect_id(const LayerStyleModel& model, size_t index);
std::string selected_effect_command_id(const LayerStyleModel& model);
std::vector<std::string> style_effect_ids(const LayerStyleModel& model);
std::vector<std::pair<std::string, bool>> list_style_effect_entries(const LayerStyleModel& model);
// The page the dialog shows: the chosen sub-page's (its index), else the selected entry's
// or Blending Options'.
OpDialog& shown_style_page(LayerStyleModel& model);
std::optional<size_t> shown_sub_page(const LayerStyleModel& model);

}  // namespace orvane
