/*
 * Keeps the state behind the Layer Style dialog and turns it into the edit that the core previews
 * and commits. The active layer's style is unfolded into a flat list of entries in which the
 * instances of one effect stand next to each other, and the adding, moving and deleting code
 * relies on that grouping. The list actions change entries in place and raise flags such as
 * edited, removed and preview_dirty; build_layer_style_edit later reads the entry flags and
 * compares each entry's origin with the original counts to send only what differs. Selection and
 * sub-page are plain indices into the list, so code that reorders, shortens or rebuilds it has to
 * bring them along.
 */
#include "dialogs/layer_style_model.h"

#include <algorithm>

#include "commands/layer_style_commands.h"
#include "image/initial_op_params.h"
#include "ops/layer_style/changed_style_effects.h"
#include "ops/layer_style/style_effect_list.h"

namespace orvane {
namespace {

std::optional<OpDialog> page_of(const EditSession& session, std::string_view id) {
    const std::optional<OpSpec> spec = initial_op_params(session, id);
    if (!spec) return std::nullopt;
    return collect_dialog_param_values(*spec, {});
}

// Values differ from effect to effect, so a key's presence is tested before it is read with at()
// or written with [], which would add it.
bool holds(const ParamMap& values, const char* key) { return values.find(key) != values.end(); }

// Switches are stored as floats, with 0.5 as the dividing line. An effect without the key counts
// as not using the global light.
bool uses_global_light(const ParamMap& values) {
    const auto it = values.find("use_global");
    return it != values.end() && it->second >= 0.5f;
}

// The entry's values back to those its page was built with.
void clear_entry(StyleEffectRow& entry) {
    // With edited off, build_layer_style_edit sends no values for this entry; a deletion travels
    // through origin or removed instead, which the caller sets.
    entry.edited = entry.listed = false;
    for (const ParamSpec& spec : entry.page.specs) entry.page.values[spec.key] = spec.default_value;
    entry.page.changed = true;
}

// Leaves the Styles page and drops any sub-page, because selected_effect_command_id would
// otherwise report those ahead of the entry.
void select_entry(LayerStyleModel& model, size_t index) {
    model.selected = index;
    model.styles_page = false;
    model.sub_page.reset();
}

// An effect selection that the list does not draw gives way to Blending Options.
void keep_selection_shown(LayerStyleModel& model) {
    if (!model.selected || model.show_all) return;
    const StyleEffectRow& entry = model.entries[*model.selected];
    if (!entry.on && !entry.listed) model.selected.reset();
}

// Indices past the end simply compare as different, so callers may pass a neighbour's index
// without checking it first.
bool same_effect(const LayerStyleModel& model, size_t a, size_t b) {
    return a < model.entries.size() && b < model.entries.size() && model.entries[a].id == model.entries[b].id;
}

}  // namespace

// The list is built once, on the first call. A position in it is the sub_page number used
// throughout the model, so reordering it changes what stored choices mean.
const std::vector<StyleSubPage>& style_sub_pages() {
    static const std::vector<StyleSubPage> pages = {
        {"layer.style.bevel_emboss.shape", "Contour", "shape", {"shape_contour", "shape_aa", "shape_range"}},
        {"layer.style.bevel_emboss.texture", "Texture", "texture",
         {"texture_pattern", "texture_scale", "texture_depth", "texture_invert"}},
    };
    return pages;
}

bool is_layer_style_command(std::string_view id) {
    if (id == kBlendingOptionsId) return true;
    // The instance number is split off first, since the table holds base ids only.
    const std::string_view base = split_effect_instance_id(id).effect_id;
    return std::find(kStyleDialogEffectIds.begin(), kStyleDialogEffectIds.end(), base) != kStyleDialogEffectIds.end();
}

std::optional<StyleEffectList> effect_entries_from_layer(const EditSession& session) {
    const Result<LayerId> target = style_target_layer(session);
    if (!target.ok()) return std::nullopt;
    const Layer* layer = session.document.find_layer(target.value());
    if (!layer) return std::nullopt;
    // A layer without a style is read as an empty one, so the list still gets one entry for each
    // effect.
    const LayerStyle style = layer->style.value_or(LayerStyle{});
    StyleEffectList out;
    for (std::string_view effect : kStyleDialogEffectIds) {
        // With a count of 2 the loop below makes entries with origin 1 and 2, both listed. With a
        // count of 0 it still runs once and makes an unlisted entry with origin 0, which gives the
        // effect a row to switch on.
        const uint64_t count = count_effect_instances(style, effect);
        if (is_repeatable_effect_id(effect)) out.counts.push_back({std::string(effect), count});
        for (uint64_t n = 1; n <= std::max<uint64_t>(count, 1); ++n) {
            const std::string& numbered = canonical_effect_id(effect, n);
            std::optional<OpDialog> page = page_of(session, numbered);
            // One page that cannot be built gives up the whole list, so callers never get a
            // partial one.
            if (!page) return std::nullopt;
            StyleEffectRow entry{std::move(*page), std::string(effect)};
            entry.origin = n <= count ? n : 0;
            entry.listed = n <= count;
            // An instance that exists in the style can still be switched off there; it is then
            // listed but not on.
            entry.on = entry.listed && std::find(style.off.begin(), style.off.end(), numbered) == style.off.end();
            out.entries.push_back(std::move(entry));
        }
    }
    return out;
}

std::optional<LayerStyleModel> new_layer_style_model(const EditSession& session, std::string_view command_id,
                                                     bool enable, bool show_all) {
    std::optional<OpDialog> blending = page_of(session, kBlendingOptionsId);
    if (!blending) return std::nullopt;
    std::optional<StyleEffectList> list = effect_entries_from_layer(session);
    if (!list) return std::nullopt;
    LayerStyleModel model;
    model.blending = std::move(*blending);
    model.entries = std::move(list->entries);
    model.instance_counts = std::move(list->counts);
    // The light comes from the document, not from the entries, so it is known even when no effect
    // uses it.
    const GlobalLight light = lookup_global_light(session.document.info);
    model.global_angle = light.angle;
    model.global_altitude = light.altitude;
    model.show_all = show_all;
    const EffectInstanceRef wanted = split_effect_instance_id(command_id);
    const auto first = std::find_if(model.entries.begin(), model.entries.end(),
                                    [&](const StyleEffectRow& e) { return e.id == wanted.effect_id; });
    // The Blending Options id matches no effect, and the model goes back with nothing selected,
    // which stands for that page.
    if (first == model.entries.end()) return model;
    const size_t f = size_t(first - model.entries.begin());
    size_t l = f;
    while (same_effect(model, f, l + 1)) ++l;
    // The wanted number is capped at the effect's last instance. With instances at 3 to 5, number
    // 2 gives min(3 + 2 - 1, 5) = 4, and number 9 gives 5.
    const size_t index = std::min<size_t>(f + size_t(wanted.number) - 1, l);
    model.selected = index;
    StyleEffectRow& entry = model.entries[index];
    entry.listed = true;
    if (enable && !entry.on) {
        // Marked edited as well, so that the switching on reaches the edit even if no value is
        // touched afterwards.
        entry.on = entry.edited = true;
        model.preview_dirty = true;
    }
    return model;
}

void apply_style_menu_action(LayerStyleModel& model, std::string_view action) {
    if (action == "all") {
        model.show_all = !model.show_all;
    } else if (action == "reset") {
        model.show_all = true;
    } else if (action == "delete") {
        // The index moves on only when an entry stays; after an erase the same index already holds
        // the next one.
        for (size_t i = 0; i < model.entries.size();) {
            StyleEffectRow& entry = model.entries[i];
            if (entry.on) {
                ++i;
                continue;
            }
            if (is_repeatable_effect_id(entry.id)) {
                // Counted afresh for each entry, so at least one instance survives as the effect's
                // row. With two instances, both off, the first is erased and the second is kept
                // and cleared.
                if (instances_of_effect(model, entry.id) >= 2) {
                    model.entries.erase(model.entries.begin() + std::ptrdiff_t(i));
                    continue;  // the next entry takes its place
                }
                // Origin 0 cuts the tie to the style's instance. The order list then no longer
                // matches the original count, and that mismatch is what carries the deletion.
                entry.origin = 0;
            } else if (entry.origin != 0) {
                // An effect that cannot repeat has no order list, so its deletion needs this flag.
                // One with origin 0 was not in the style and needs nothing.
                entry.removed = true;
            }
            clear_entry(entry);
            ++i;
        }
        model.show_all = false;
        if (model.selected && *model.selected >= model.entries.size()) model.selected.reset();
        if (model.sub_page && model.sub_page->entry >= model.entries.size()) model.sub_page.reset();
        model.preview_dirty = true;
    } else {
        std::optional<size_t> chosen;
        for (size_t i = 0; i < model.entries.size(); ++i) {
            if (model.entries[i].id != action) continue;
            // The first instance is the fallback, but the first one already on wins. For off, on,
            // on the second is chosen.
            if (!chosen) chosen = i;
            if (model.entries[i].on) {
                chosen = i;
                break;
            }
        }
        if (!chosen) return;
        StyleEffectRow& entry = model.entries[*chosen];
        entry.listed = true;
        if (!entry.on) {
            entry.on = entry.edited = true;
            // Choosing the effect again withdraws a deletion that is still pending.
            entry.removed = false;
            model.preview_dirty = true;
        }
        select_entry(model, *chosen);
    }
    // Turning show_all off can hide the selected row, so the check runs after each recognised
    // action.
    keep_selection_shown(model);
}

void sync_global_light(LayerStyleModel& model, size_t index) {
    if (index >= model.entries.size()) return;
    const ParamMap& values = model.entries[index].page.values;
    if (!uses_global_light(values) || !holds(values, "angle")) return;
    const float angle = values.at("angle");
    // An effect with an angle but no altitude leaves the light's altitude alone: an angle of 90
    // turns a light of 120/30 into 90/30.
    const float altitude = holds(values, "altitude") ? values.at("altitude") : model.global_altitude;
    // Without this test a change to some other value of the effect would mark the light as changed
    // and send it with the edit.
    if (angle == model.global_angle && altitude == model.global_altitude) return;
    model.global_angle = angle;
    model.global_altitude = altitude;
    model.global_light_changed = true;
    // The followers are not marked edited; their new angle and altitude go out as the edit's
    // global light.
    for (StyleEffectRow& entry : model.entries) {
        if (!uses_global_light(entry.page.values)) continue;
        if (holds(entry.page.values, "angle")) entry.page.values["angle"] = angle;
        if (holds(entry.page.values, "altitude")) entry.page.values["altitude"] = altitude;
    }
}

void add_effect_instance(LayerStyleModel& model, size_t index) {
    model.styles_page = false;
    if (index >= model.entries.size() || !is_repeatable_effect_id(model.entries[index].id)) return;
    if (instances_of_effect(model, model.entries[index].id) >= kMaxEffectInstances) return;
    // A full copy is taken before the insert, which may move the entries in memory. It keeps its
    // source's origin, so copying the only instance gives the order 1, 1, a number used twice.
    StyleEffectRow copy = model.entries[index];
    copy.on = copy.listed = copy.edited = true;
    // The copy takes the source's index and pushes the source down by one, so selecting that index
    // selects the copy.
    model.entries.insert(model.entries.begin() + std::ptrdiff_t(index), std::move(copy));
    select_entry(model, index);
    model.preview_dirty = true;
}

void flip_effect_entry(LayerStyleModel& model, size_t index) {
    if (index >= model.entries.size()) return;
    StyleEffectRow& entry = model.entries[index];
    entry.on = !entry.on;
    entry.edited = true;
    // Once listed, an entry stays listed, so switching it off does not make its row vanish while
    // show_all is off.
    entry.listed = entry.listed || entry.on;
    model.preview_dirty = true;
    select_entry(model, index);
}

void move_effect_entry(LayerStyleModel& model, size_t index, bool up) {
    if (index >= model.entries.size() || (up && index == 0)) return;
    const size_t other = up ? index - 1 : index + 1;
    // Keeps an entry among those of its own effect; for the last entry, index + 1 is past the end
    // and fails here too.
    if (!same_effect(model, index, other)) return;
    std::swap(model.entries[index], model.entries[other]);
    // The selection follows the moved entry. Nothing is marked edited, as the swapped origins
    // alone show the new order.
    model.selected = other;
    model.sub_page.reset();
    model.preview_dirty = true;
}

void delete_effect_entry(LayerStyleModel& model, size_t index) {
    if (index >= model.entries.size()) return;
    // A copy, because the entry it comes from may be erased before the id is compared again.
    const std::string id = model.entries[index].id;
    if (instances_of_effect(model, id) >= 2) {
        model.entries.erase(model.entries.begin() + std::ptrdiff_t(index));
        // The next instance slides into the gap and is selected; if none follows, the one before
        // is. Index - 1 cannot wrap, because instances are adjacent and at least one other
        // remains.
        model.selected = index < model.entries.size() && model.entries[index].id == id ? index : index - 1;
    } else {
        StyleEffectRow& entry = model.entries[index];
        entry.on = false;
        // An entry that was not in the style needs no edit in order to be off.
        entry.edited = entry.origin != 0;
    }
    model.sub_page.reset();
    model.preview_dirty = true;
}

// The sub_page number is not checked here, so callers must pass one below
// style_sub_pages().size().
bool style_sub_page_on(const StyleEffectRow& entry, size_t sub_page) {
    const auto it = entry.page.values.find(std::string(style_sub_pages()[sub_page].switch_key));
    return it != entry.page.values.end() && it->second >= 0.5f;
}

void choose_style_sub_page(LayerStyleModel& model, size_t entry, size_t sub_page) {
    if (entry >= model.entries.size() || sub_page >= style_sub_pages().size()) return;
    model.selected = entry;
    model.styles_page = false;
    model.sub_page = StyleSubPageChoice{entry, sub_page};
}

void flip_style_sub_page(LayerStyleModel& model, size_t entry, size_t sub_page) {
    if (entry >= model.entries.size() || sub_page >= style_sub_pages().size()) return;
    StyleEffectRow& row = model.entries[entry];
    const bool now_on = !style_sub_page_on(row, sub_page);
    row.page.values[std::string(style_sub_pages()[sub_page].switch_key)] = now_on ? 1.f : 0.f;
    // A sub-page needs its effect on to show, so switching it on switches the entry on too.
    // Switching it off leaves the entry as it was.
    if (now_on) row.on = row.listed = true;
    row.edited = true;
    model.preview_dirty = true;
    choose_style_sub_page(model, entry, sub_page);
}

void note_page_changed(LayerStyleModel& model) {
    model.preview_dirty = true;
    // Blending Options has no part in the global light, so only an entry's change goes on to
    // sync_global_light.
    if (!model.selected) {
        model.blending_edited = true;
        return;
    }
    model.entries[*model.selected].edited = true;
    sync_global_light(model, *model.selected);
}

LayerStyleDialogState build_layer_style_edit(const LayerStyleModel& model) {
    LayerStyleDialogState edit;
    for (const StyleInstanceCount& count : model.instance_counts) {
        if (count.count == 0) continue;
        LayerStyleDialogState::InstanceOrder order{count.id, {}};
        for (const StyleEffectRow& entry : model.entries)
            if (entry.id == count.id) order.numbers.push_back(entry.origin);
        // The order is sent only if the origins are no longer exactly 1 to count. For a count of
        // 3, moving the second up gives 2, 1, 3, deleting it gives 1, 3, and copying the first
        // gives 1, 1, 2, 3; all three differ.
        bool kept = order.numbers.size() == count.count;
        for (size_t i = 0; kept && i < order.numbers.size(); ++i) kept = order.numbers[i] == i + 1;
        if (!kept) edit.instance_order.push_back(std::move(order));
    }
    for (size_t i = 0; i < model.entries.size(); ++i) {
        const StyleEffectRow& entry = model.entries[i];
        // The id is numbered by the entry's present place in the list, not by its origin.
        if (entry.edited) edit.entries.push_back({numbered_effect_id(model, i), entry.page.values, entry.on});
    }
    if (model.blending_edited) edit.blending = model.blending.values;
    if (model.global_light_changed)
        edit.global_light = LayerStyleDialogState::GlobalLightChange{model.global_angle, model.global_altitude};
    for (const StyleEffectRow& entry : model.entries)
        if (entry.removed && !entry.on) edit.removed.push_back(entry.id);
    edit.applied_style = model.base_style;
    return edit;
}

void reset_layer_style_model(LayerStyleModel& model, EditSession& session) {
    (void)preview_layer_style(session, LayerStyleDialogState{});
    std::optional<StyleEffectList> list = effect_entries_from_layer(session);
    std::optional<OpDialog> blending = page_of(session, kBlendingOptionsId);
    // Both parts are read before the model is touched, so a failure leaves it whole.
    if (!list || !blending) return;
    std::optional<std::string> selected_id;
    // Only the base id is remembered, since instance numbers may differ in the rebuilt list. The
    // selection comes back on the effect's first instance.
    if (model.selected) selected_id = model.entries[*model.selected].id;
    model.entries = std::move(list->entries);
    model.instance_counts = std::move(list->counts);
    model.selected.reset();
    if (selected_id) {
        const auto it = std::find_if(model.entries.begin(), model.entries.end(),
                                     [&](const StyleEffectRow& e) { return e.id == *selected_id; });
        if (it != model.entries.end()) model.selected = size_t(it - model.entries.begin());
    }
    // The sub-page holds an entry index from the old list and survives only if the selection still
    // has that index.
    if (model.sub_page && (!model.selected || model.sub_page->entry != *model.selected)) model.sub_page.reset();
    model.blending = std::move(*blending);
    model.blending_edited = false;
    model.base_style.reset();
    const GlobalLight light = lookup_global_light(session.document.info);
    model.global_angle = light.angle;
    model.global_altitude = light.altitude;
    model.global_light_changed = false;
}

// The index must be valid; unlike numbered_effect_id, this does not check it.
bool style_entry_shown(const LayerStyleModel& model, size_t index) {
    const StyleEffectRow& entry = model.entries[index];
    return model.show_all || entry.on || entry.listed;
}

size_t instances_of_effect(const LayerStyleModel& model, std::string_view id) {
    return size_t(std::count_if(model.entries.begin(), model.entries.end(),
                                [&](const StyleEffectRow& e) { return e.id == id; }));
}

std::string numbered_effect_id(const LayerStyleModel& model, size_t index) {
    if (index >= model.entries.size()) return {};
    const std::string& id = model.entries[index].id;
    // Counts the earlier entries of the same effect: with two before it, an entry is number 3.
    const uint64_t before = uint64_t(std::count_if(model.entries.begin(), model.entries.begin() + std::ptrdiff_t(index),
                                                   [&](const StyleEffectRow& e) { return e.id == id; }));
    return canonical_effect_id(id, before + 1);
}

// The order of the tests is the order of precedence: Styles page, sub-page, Blending Options, then
// the entry itself.
std::string selected_effect_command_id(const LayerStyleModel& model) {
    if (model.styles_page) return "styles";
    if (const std::optional<size_t> sub = shown_sub_page(model)) return std::string(style_sub_pages()[*sub].id);
    if (!model.selected) return std::string(kBlendingOptionsId);
    return numbered_effect_id(model, *model.selected);
}

// Hidden entries are left out but still counted in the numbering, so an instance keeps its number
// whatever is shown.
std::vector<std::string> style_effect_ids(const LayerStyleModel& model) {
    std::vector<std::string> out;
    for (size_t i = 0; i < model.entries.size(); ++i)
        if (style_entry_shown(model, i)) out.push_back(numbered_effect_id(model, i));
    return out;
}

std::vector<std::pair<std::string, bool>> list_style_effect_entries(const LayerStyleModel& model) {
    std::vector<std::pair<std::string, bool>> out;
    for (size_t i = 0; i < model.entries.size(); ++i) out.emplace_back(numbered_effect_id(model, i), model.entries[i].on);
    return out;
}

std::optional<size_t> shown_sub_page(const LayerStyleModel& model) {
    // A stored sub-page counts only while its own entry is selected.
    if (model.selected && model.sub_page && model.sub_page->entry == *model.selected) return model.sub_page->sub_page;
    return std::nullopt;
}

// The reference points into the model, so adding, erasing or rebuilding entries can leave it
// dangling. With a sub-page chosen it is still the entry's whole page.
OpDialog& shown_style_page(LayerStyleModel& model) {
    return model.selected ? model.entries[*model.selected].page : model.blending;
}

}  // namespace orvane
