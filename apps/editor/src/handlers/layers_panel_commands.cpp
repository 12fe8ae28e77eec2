// The Layers tab's own ids, each one undo step on the active document:
//   layers.row.visible.<layer>        the eye ("Layer Visibility")
//   layers.row.color.<layer>.<0…11>   the colour label ("Layer Properties")
//   layers.row.rename.<layer>         the inline rename's name ("Rename Layer")
//   layers.row.blend.<layer>.<mode>   the blend box ("Layer Properties")
//   layers.row.opacity.<layer>.<0…100> the opacity field, in percent
//   layers.targets.fill.<0…100>       the fill field on every target layer, one step
//   layers.targets.lock.<0…3>.<shown> a lock toggle on every target layer, one step
//   layers.effect.visible.<layer>.<0|1>[.<n>]  an effect row's eye: the style, or its n-th effect
//   layers.effect.edit.<layer>.<n>    a double click on an effect row: Layer Style on its page
//   layers.effect.drop.<source>.<target>[.<n>][.copy]  the dragged "Effects" header (the
//                                     whole style) or n-th effect dropped on another row
//   layers.drop.<0 above|1 below|2 into>.<target>[.copy]  the dragged rows dropped
//   layers.copy_to_view.<source view>.<layer>.<target view>  a row dropped on another
//                                     document's tab: the layer copied there ("Duplicate
//                                     Layer"), that document made the active one
//   layers.channel.load.<i>           alpha channel i as the new selection (Channels tab)
//   layers.channel.new                a new empty alpha channel with the next "Alpha N" name
//   layers.channel.delete.<i>         alpha channel i deleted; the view back on the composite
// The panel leaves the values that cannot travel in an id (a name, the dragged layers)
// in App::layers_panel.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "app/layer_drops.h"
#include "app/layer_property_edits.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "canvas/document_windows.h"
#include "commands/layer_insertion.h"
#include "dialogs/layer_style_dialog.h"
#include "handlers/command_registry.h"
#include "commands/layer_style_commands.h"
#include "layers/alpha_channels.h"
#include "ops/layer_style/style_effect_list.h"
#include "tools/free_transform_session.h"

namespace orvane {

namespace {

// The dot-separated numbers after `prefix`; none when any part is no number.
std::optional<std::vector<uint64_t>> numbers_after(std::string_view id, std::string_view prefix) {
    if (!id.starts_with(prefix)) return std::nullopt;
    std::vector<uint64_t> out;
    std::string_view rest = id.substr(prefix.size());
    while (!rest.empty()) {
        const size_t dot = rest.find('.');
        const std::string_view part = rest.substr(0, dot);
        uint64_t value = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (ec != std::errc() || end != part.data() + part.size() || part.empty()) return std::nullopt;
        out.push_back(value);
        rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
    }
    return out;
}

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n\f\v") - first + 1);
}

// Shows a failure, marks the view changed after a success.
void finish(App& app, DocView& view, const Status& done) {
    if (!done.ok()) return app.queue_message(done.error().user_message());
    view.mark_changed();
}

struct ActiveCore {
    DocView* view = nullptr;
    EditSession* session = nullptr;
};

ActiveCore active_core(App& app) {
    DocView* view = app.active_view();
    auto* core = view && view->session ? dynamic_cast<CoreDocumentSession*>(view->session.get()) : nullptr;
    if (!core) return {};
    return {view, &core->session()};
}

void run_row_edit(App& app, const std::string& id) {
    ActiveCore a = active_core(app);
    if (!a.session) return;
    EditSession& s = *a.session;
    if (auto n = numbers_after(id, "layers.row.visible."); n && n->size() == 1) {
        const LayerId layer{(*n)[0]};
        const Layer* l = s.document.find_layer(layer);
        const bool visible = l ? !l->props.visible : true;
        return finish(app, *a.view, edit_layer_as_active(s, layer, [&](EditSession& e) {
                          return set_layer_visibility_undoable(e, "Layer Visibility", visible);
                      }));
    }
    if (auto n = numbers_after(id, "layers.row.color."); n && n->size() == 2 && (*n)[1] <= 11) {
        return finish(app, *a.view, edit_layer_as_active(s, LayerId{(*n)[0]}, [&](EditSession& e) {
                          return set_layer_color_undoable(e, "Layer Properties", uint8_t((*n)[1]));
                      }));
    }
    if (auto n = numbers_after(id, "layers.row.rename."); n && n->size() == 1) {
        std::optional<std::string> name = std::move(app.layers_panel.rename_commit);
        app.layers_panel.rename_commit.reset();
        if (!name) return;
        const std::string clean = trimmed(*name);
        const Layer* l = s.document.find_layer(LayerId{(*n)[0]});
        if (clean.empty() || (l && l->props.name == clean)) return;
        return finish(app, *a.view, edit_layer_as_active(s, LayerId{(*n)[0]}, [&](EditSession& e) {
                          return set_layer_name_undoable(e, "Rename Layer", clean);
                      }));
    }
    if (auto n = numbers_after(id, "layers.row.blend."); n && n->size() == 2 && (*n)[1] <= 27) {
        return finish(app, *a.view, edit_layer_as_active(s, LayerId{(*n)[0]}, [&](EditSession& e) {
                          return set_layer_blend_mode_undoable(e, "Layer Properties", BlendMode(uint8_t((*n)[1])));
                      }));
    }
    if (auto n = numbers_after(id, "layers.row.opacity."); n && n->size() == 2) {
        const float opacity = float(std::min<uint64_t>((*n)[1], 100)) / 100.f;
        return finish(app, *a.view, edit_layer_as_active(s, LayerId{(*n)[0]}, [&](EditSession& e) {
                          return set_layer_opacity_undoable(e, "Layer Properties", opacity);
                      }));
    }
}

// Shows every refusal, marks the view changed when a layer changed.
void finish_targets(App& app, DocView& view, const TargetEdits& done) {
    for (const CoreError& e : done.refused) app.queue_message(e.user_message());
    if (done.changed > 0) view.mark_changed();
}

// Every target layer's fill as one step ("Layer Properties").
void run_fill_on_targets(App& app, const std::string& id) {
    ActiveCore a = active_core(app);
    const auto n = numbers_after(id, "layers.targets.fill.");
    if (!a.session || !n || n->size() != 1) return;
    const float fill = float(std::min<uint64_t>((*n)[0], 100)) / 100.f;
    finish_targets(app, *a.view, edit_every_target(*a.session, "Layer Properties", [&](EditSession& e) {
                       return set_layer_fill_undoable(e, "Layer Properties", fill);
                   }));
}

// A lock toggle: every target layer gets the opposite of the value the button showed.
void run_lock_on_targets(App& app, const std::string& id) {
    ActiveCore a = active_core(app);
    const auto n = numbers_after(id, "layers.targets.lock.");
    if (!a.session || !n || n->size() != 2 || (*n)[0] >= kLayerLockFlags || (*n)[1] > 1) return;
    finish_targets(app, *a.view, set_lock_on_targets(*a.session, layer_lock_flag(uint8_t((*n)[0])), (*n)[1] == 1));
}

// The n-th effect instance of the layer's style, with a message when there is none.
std::optional<std::string> effect_instance(App& app, const EditSession& session, LayerId layer, uint64_t n) {
    const Layer* l = session.document.find_layer(layer);
    if (!l || !l->style) {
        app.queue_message(CoreError::message("the layer has no style").user_message());
        return std::nullopt;
    }
    const std::vector<StyleEffectEntry> effects = list_style_effects(*l->style);
    if (n >= effects.size()) {
        app.queue_message(CoreError::message("the layer has no such effect").user_message());
        return std::nullopt;
    }
    return std::string(effects[n].instance_id);
}

// An eye of the effect rows: the whole style, or the n-th instance of its list.
void run_effect_switch(App& app, const std::string& id) {
    ActiveCore a = active_core(app);
    const auto n = numbers_after(id, "layers.effect.visible.");
    if (!a.session || !n || n->size() < 2 || n->size() > 3 || (*n)[1] > 1) return;
    const LayerId layer{(*n)[0]};
    std::optional<std::string> instance;
    if (n->size() == 3) {
        instance = effect_instance(app, *a.session, layer, (*n)[2]);
        if (!instance) return;
    }
    finish(app, *a.view, toggle_effect_visibility(*a.session, layer, instance, (*n)[1] == 1));
}

// The dialog opens on the effect's own page without switching it on.
void run_effect_edit(App& app, const std::string& id) {
    ActiveCore a = active_core(app);
    const auto n = numbers_after(id, "layers.effect.edit.");
    if (!a.session || !n || n->size() != 2) return;
    const LayerId layer{(*n)[0]};
    const std::optional<std::string> instance = effect_instance(app, *a.session, layer, (*n)[1]);
    if (!instance) return;
    a.session->active_layer = layer;
    if (auto dialog = LayerStyleDialog::open(app, *instance, false)) app.dialogs.open(std::move(dialog));
}

void run_effect_drop(App& app, const std::string& id) {
    ActiveCore a = active_core(app);
    const bool copy = id.ends_with(".copy");
    const auto n = numbers_after(copy ? id.substr(0, id.size() - 5) : id, "layers.effect.drop.");
    if (!a.session || !n || n->size() < 2 || n->size() > 3) return;
    const LayerId source{(*n)[0]}, target{(*n)[1]};
    if (n->size() == 2) return finish(app, *a.view, drag_layer_effects(*a.session, source, target, copy));
    const std::optional<std::string> instance = effect_instance(app, *a.session, source, (*n)[2]);
    if (!instance) return;
    finish(app, *a.view, drag_layer_effect(*a.session, source, *instance, target, copy));
}

void run_drop(App& app, const std::string& id) {
    ActiveCore a = active_core(app);
    std::vector<LayerId> dragged = std::move(app.layers_panel.dropped);
    app.layers_panel.dropped.clear();
    const bool copy = id.ends_with(".copy");
    const std::string plain = copy ? id.substr(0, id.size() - 5) : id;
    const auto n = numbers_after(plain, "layers.drop.");
    if (!a.session || !n || n->size() != 2 || (*n)[0] > 2 || dragged.empty()) return;
    finish(app, *a.view, drop_layers(*a.session, dragged, DropPosition(uint8_t((*n)[0])), LayerId{(*n)[1]}, copy));
}

void run_copy_to_view(App& app, const std::string& id) {
    const auto n = numbers_after(id, "layers.copy_to_view.");
    if (!n || n->size() != 3 || (*n)[0] == (*n)[2]) return;
    const std::optional<size_t> from = app.index_of_view((*n)[0]), to = app.index_of_view((*n)[2]);
    if (!from || !to) return;
    auto* source = dynamic_cast<CoreDocumentSession*>(app.docs.documents[*from].session.get());
    auto* target = dynamic_cast<CoreDocumentSession*>(app.docs.documents[*to].session.get());
    if (!source || !target) return;
    const Layer* layer = source->session().document.find_layer(LayerId{(*n)[1]});
    if (!layer) return app.queue_message(CoreError::message("no such layer").user_message());
    // Copied before anything else runs: the transform's commit may change the source.
    const Layer copy = layer->clone();
    finish_transforms(app, true);
    Result<LayerId> made = duplicate_layer_command(target->session(), copy);
    if (!made) return app.queue_message(made.error().user_message());
    const std::optional<size_t> shown = app.index_of_view((*n)[2]);
    if (!shown) return;
    app.docs.documents[*shown].mark_changed();
    app.docs.active_document = *shown;
    take_document_into_view(app.docs.documents, *shown);
}

void run_channel_load(App& app, const std::string& id) {
    ActiveCore a = active_core(app);
    const auto n = numbers_after(id, "layers.channel.load.");
    if (!a.session || !n || n->size() != 1) return;
    const Status done = load_channel_as_selection(*a.session, size_t((*n)[0]), SelectionMode::Replace, false);
    if (!done.ok()) return app.queue_message(done.error().user_message());
    a.view->drop_selection_outline();
}

void run_channel_new(App& app, const std::string&) {
    ActiveCore a = active_core(app);
    if (!a.session) return;
    finish(app, *a.view, new_alpha_channel(*a.session, ""));
}

void run_channel_delete(App& app, const std::string& id) {
    ActiveCore a = active_core(app);
    const auto n = numbers_after(id, "layers.channel.delete.");
    if (!a.session || !n || n->size() != 1) return;
    const size_t index = size_t((*n)[0]);
    if (index >= a.session->document.channels.size())
        return app.queue_message(CoreError::message("no such channel").user_message());
    // The indices the view keeps would point past or at another channel after the delete.
    DocView& view = *a.view;
    view.picked_channel.reset();
    if (view.view_channel != 0 || view.overlay_channel) {
        view.view_channel = 0;
        view.overlay_channel.reset();
        const Document& doc = a.session->document;
        view.dirty_rect = Rect{0, 0, int32_t(doc.width), int32_t(doc.height)};
    }
    finish(app, view, delete_alpha_channel(*a.session, index));
}

// Served whenever a document is open: the ids come from the tab, not from a menu.
CommandEntry panel_entry(void (*run)(App&, const std::string&)) {
    CommandEntry e = served_entry([run](App& app, platform::ShellHost*, const std::string& id) { run(app, id); }, true);
    e.enabled = [](const App& app, const std::string&) { return app.active_view() != nullptr; };
    return e;
}

}  // namespace

void add_layers_panel_commands(CommandTable& table) {
    table.add_prefix("layers.row.", panel_entry(run_row_edit));
    table.add_prefix("layers.targets.fill.", panel_entry(run_fill_on_targets));
    table.add_prefix("layers.targets.lock.", panel_entry(run_lock_on_targets));
    table.add_prefix("layers.drop.", panel_entry(run_drop));
    table.add_prefix("layers.effect.visible.", panel_entry(run_effect_switch));
    table.add_prefix("layers.effect.edit.", panel_entry(run_effect_edit));
    table.add_prefix("layers.effect.drop.", panel_entry(run_effect_drop));
    table.add_prefix("layers.channel.load.", panel_entry(run_channel_load));
    table.add_prefix("layers.channel.delete.", panel_entry(run_channel_delete));
    table.add("layers.channel.new", panel_entry(run_channel_new));
    table.add_prefix("layers.copy_to_view.", panel_entry(run_copy_to_view));
}

}  // namespace orvane
