/*
 * Turns the menus and the user's shortcut settings into one lookup table, and turns a frame's key
 * input into queued commands, tool changes and direct edits. Stored combinations and live presses
 * meet in the same lookup form, so both must be spelled by key_press_lookup_form.
 * App::rebuild_app_menu fills menu.shortcut_lookup and has to run again after settings.shortcuts
 * changes, as assign_command_shortcut does. App::handle_keys searches that table first, then tries
 * its built-in modified keys, digits, brackets and arrows, and leaves what remains to
 * handle_single_key.
 */
#include "shell/shortcuts.h"

#include <algorithm>
#include <utility>
#include <array>
#include <cctype>
#include <string_view>
#include <cmath>

#include "canvas/core_session.h"
#include "canvas/layer_order.h"
#include "commands/tool_catalogue.h"
#include "base/numeric.h"
#include "base/text/text_lookup.h"
#include "platform/system.h"
#include "app/app.h"
#include "ui/list_builders.h"
#include "ui/paste_key_hook.h"
#include "handlers/layer_keys.h"
#include "shell/workspace.h"
#include "tools/tool_commits.h"
#include "tools/free_transform_session.h"
#include "tools/liquify_session.h"
#include "tools/pen_tools.h"
#include "tools/selection_work_frame.h"
#include "dialogs/op_commit_frame.h"

namespace orvane {

namespace {

// The result holds at least one part, so callers may use back() without a check. Empty parts are
// kept: "cmd++" gives "cmd", "" and "". The parts are views into `s` and must not outlive its
// text.
std::vector<std::string_view> split_plus(std::string_view s) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t p = s.find('+', start);
        if (p == std::string_view::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, p - start));
        start = p + 1;
    }
}

// With one of these tools Delete goes to pen_delete_key instead of clearing pixels or deleting a
// layer, and the Ctrl, Alt and Shift fills on Delete are off.
constexpr std::array<std::string_view, 8> kPathTools = {"pen",           "freeform_pen",  "curvature_pen",
                                                        "path_select",   "direct_select", "add_anchor",
                                                        "delete_anchor", "convert_point"};
// With one of these tools a digit key sets a paint option of the tool; with other tools it sets
// the active layer's opacity.
constexpr std::array<std::string_view, 20> kPaintingTools = {
    "brush", "pencil", "eraser", "spot_heal", "remove", "heal", "history_brush", "art_history", "clone_stamp",
    "pattern_stamp", "blur", "sharpen", "smudge", "dodge", "burn", "sponge", "color_replacement", "mixer_brush",
    "background_eraser", "quick_select"};
// Commands a key combination still reaches while the home screen is shown.
constexpr std::array<std::string_view, 22> kHomeCommands = {
    "file.new", "file.open", "file.exit", "file.open_smart", "file.clear_recent", "file.automate.batch",
    "file.automate.photomerge", "file.automate.contact_sheet", "file.scripts.image_processor",
    "file.import.video_frames", "edit.preferences", "help.help", "help.updates", "help.tutorials",
    "help.whats_new", "help.system_info", "type.preview.none", "type.preview.small", "type.preview.medium",
    "type.preview.large", "type.preview.extra_large", "type.preview.huge"};

template <size_t N>
bool listed(const std::array<std::string_view, N>& list, std::string_view id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// One press in the terms of the lookup table. `name` must already have the spelling the table
// uses, such as "C" and not "c", because nothing upper-cases it later; `command` becomes "ctrl+".
struct KeyPress {
    std::string name;
    bool alt = false;
    bool shift = false;
    bool command = false;
};

// Null when there is no view, when the view has no session, or when its session is not a
// CoreDocumentSession; callers have to handle all three.
const Document* active_document_of(const App& app) {
    const DocView* v = app.active_view();
    if (!v || !v->session) return nullptr;
    auto* core = dynamic_cast<const CoreDocumentSession*>(v->session.get());
    return core ? &core->session().document : nullptr;
}

// The writable counterpart of active_document_of, null in the same cases.
EditSession* active_edit_session(App& app) {
    DocView* v = app.active_view();
    if (!v || !v->session) return nullptr;
    auto* core = dynamic_cast<CoreDocumentSession*>(v->session.get());
    return core ? &core->session() : nullptr;
}

// Used as the dirty rectangle when a change, such as another shown channel, can alter any pixel of
// the view.
Rect whole_document(const DocView& v) { return Rect{0, 0, int32_t(v.doc_width()), int32_t(v.doc_height())}; }

// The length test keeps names such as "F1" out, and the range test makes name[0] - '0' a value
// from 0 to 9.
bool is_digit_name(std::string_view n) { return n.size() == 1 && n[0] >= '0' && n[0] <= '9'; }

}  // namespace

// Brings differently written combinations to one spelling: "shift+cmd+s" and "cmd+shift+S" both
// give "ctrl+shift+S". Unknown modifier words are ignored.
std::string shortcut_lookup_form(std::string_view stored) {
    std::vector<std::string_view> parts = split_plus(stored);
    std::string_view key;
    size_t modifier_count = 0;
    // A final "++" means the key is "+" itself. For "cmd++" the split gives three parts, the last
    // two of them empty, so 3 - 2 = 1 modifier is left; taking the last part as the key would give
    // an empty name.
    if (stored.size() >= 2 && stored.ends_with("++")) {
        key = "+";
        modifier_count = parts.size() >= 2 ? parts.size() - 2 : 0;
    } else {
        key = parts.back();
        modifier_count = parts.size() - 1;
    }
    bool cmd = false, alt = false, shift = false;
    for (size_t i = 0; i < modifier_count; ++i) {
        if (parts[i] == "cmd") cmd = true;
        // Stored "ctrl" is a different modifier from "cmd": it counts as Alt here, while "cmd" is
        // what becomes "ctrl+" in the lookup form.
        if (parts[i] == "alt" || parts[i] == "ctrl") alt = true;
        if (parts[i] == "shift") shift = true;
    }
    std::string k(key);
    // Only a one-letter key is upper-cased; names such as "Escape" must keep their case to match
    // the names of key presses.
    if (k.size() == 1 && k[0] >= 'a' && k[0] <= 'z') k[0] = char(k[0] - 32);
    return key_press_lookup_form(k, cmd, alt, shift);
}

// The modifier order is fixed because the result is compared as plain text: another order here
// would make equal combinations differ.
std::string key_press_lookup_form(std::string_view name, bool command, bool alt, bool shift) {
    std::string out;
    if (command) out += "ctrl+";
    if (alt) out += "alt+";
    if (shift) out += "shift+";
    out += name;
    return out;
}

// Writes "cmd+" where the lookup form has "ctrl+", so the result belongs in the settings and must
// go through shortcut_lookup_form before it is compared with a press.
std::string format_shortcut_text(Key key, const ModifierSet& m) {
    std::string out;
    if (m.command) out += "cmd+";
    if (m.alt) out += "alt+";
    if (m.shift) out += "shift+";
    return out + key_text(key);
}

std::string format_shortcut_for_display(std::string_view stored) {
    std::string out;
    bool first = true;
    for (std::string_view piece : split_plus(stored)) {
        // The separator is added before each piece but the first, empty pieces included, which is
        // how "cmd++" comes out as "Ctrl++".
        if (!first) out += '+';
        first = false;
        if (piece == "cmd") out += "Ctrl";
        else if (piece == "alt" || piece == "ctrl") out += "Alt";
        else if (piece == "shift") out += "Shift";
        else out += piece;
    }
    return out;
}

// Matches by command id at any submenu depth, so a command that stands in two menus gets the same
// keys in both. Ids without an entry keep their default.
void apply_user_shortcuts(std::vector<MenuEntry>& entries, const std::map<std::string, std::string>& shortcuts) {
    if (shortcuts.empty()) return;
    for (MenuEntry& e : entries) {
        if (MenuItem* item = e.item()) {
            auto it = shortcuts.find(item->id);
            if (it == shortcuts.end()) continue;
            // An empty entry is the user's "no shortcut", which differs from a missing entry; the
            // item then adds nothing to the lookup table.
            if (it->second.empty()) item->shortcut.reset();
            else item->shortcut = it->second;
        } else if (Submenu* sub = e.submenu()) {
            apply_user_shortcuts(sub->entries, shortcuts);
        }
    }
}

void build_shortcut_lookup(const std::vector<MenuEntry>& entries, std::map<std::string, std::string>& lookup) {
    for (const MenuEntry& e : entries) {
        if (const MenuItem* item = e.item()) {
            // Unavailable items are passed over, so they can't hold a combination that an
            // available item further on also uses.
            if (!item->shortcut || !item->available) continue;
            // emplace leaves an existing key alone, so the order of the menus and their items
            // decides who gets a shared combination.
            lookup.emplace(shortcut_lookup_form(*item->shortcut), item->id);
        } else if (const Submenu* sub = e.submenu()) {
            build_shortcut_lookup(sub->entries, lookup);
        }
    }
}

namespace {
// Carries the path down the recursion, adding one label per submenu level. Separators are neither
// item nor submenu and give no row.
void collect_rows(const std::vector<MenuEntry>& entries, const std::string& path, std::vector<ShortcutRow>& out) {
    for (const MenuEntry& e : entries) {
        if (const MenuItem* item = e.item()) {
            if (item->available) out.push_back({item->id, path + " \u203A " + item->label, item->shortcut});
        } else if (const Submenu* sub = e.submenu()) {
            collect_rows(sub->entries, path + " \u203A " + sub->label, out);
        }
    }
}
}  // namespace

std::vector<ShortcutRow> default_shortcut_table() {
    std::vector<ShortcutRow> rows;
    // The menus are built afresh instead of read from menu.menus, where the user's keys have
    // already replaced the defaults.
    for (const CommandMenu& m : build_localized_menus()) collect_rows(m.entries, m.title, rows);
    return rows;
}

std::optional<std::string> effective_shortcut(const App& app, const std::string& id,
                                              const std::optional<std::string>& fallback) {
    // Three cases: no entry gives the fallback, an empty entry gives no shortcut, and anything
    // else is the user's own combination.
    auto it = app.run.settings.shortcuts.find(id);
    if (it == app.run.settings.shortcuts.end()) return fallback;
    if (it->second.empty()) return std::nullopt;
    return it->second;
}

void assign_command_shortcut(App& app, const std::string& id, const std::optional<std::string>& keys) {
    if (keys) {
        // Compared in lookup form because the same keys can be stored in different ways; "alt+X"
        // and "ctrl+X" count as equal here.
        const std::string wanted = shortcut_lookup_form(*keys);
        for (const ShortcutRow& row : default_shortcut_table()) {
            if (row.id == id) continue;
            auto current = effective_shortcut(app, row.id, row.default_shortcut);
            // The loser gets an empty entry rather than having its entry erased: erasing would
            // bring back its default, which may be the very combination being taken.
            if (current && shortcut_lookup_form(*current) == wanted) app.run.settings.shortcuts[row.id] = "";
        }
    }
    app.run.settings.shortcuts[id] = keys.value_or("");
    app.save_settings_unless_frozen();
    // Key handling reads only the built lookup table, so the new keys work, and the old ones stop
    // working, once it is rebuilt.
    app.rebuild_app_menu();
}

// Left and Up are the negative directions. An empty result means the name is not an arrow, which
// callers use as their test.
std::optional<std::pair<int, int>> arrow_key_offset(std::string_view name) {
    if (name == "Up" || name == "ArrowUp") return std::pair{0, -1};
    if (name == "Down" || name == "ArrowDown") return std::pair{0, 1};
    if (name == "Left" || name == "ArrowLeft") return std::pair{-1, 0};
    if (name == "Right" || name == "ArrowRight") return std::pair{1, 0};
    return std::nullopt;
}

// Builds the menus in a local list, applies the user's keys, derives the lookup table and only
// then replaces menu.menus. The steps depend on that order.
void App::rebuild_app_menu() {
    std::vector<CommandMenu> catalogue = build_localized_menus();
    const size_t catalogue_count = catalogue.size();
    auto item = [](const char* id, std::string label, const char* shortcut) {
        return new_menu_item(id, label, shortcut ? shortcut : "");
    };
    if (catalogue_count >= 1) {
        // Exit goes into the first catalogue menu now, while it still has index 0; the application
        // menu is put in front of it later.
        catalogue[0].entries.push_back(MenuEntry{MenuSeparator{}});
        catalogue[0].entries.push_back(item("file.exit", translate("Exit"), "cmd+Q"));
    }
    CommandMenu app_menu;
    app_menu.title = "Orvane";
    app_menu.entries.push_back(item("app.about", translate("About Orvane"), nullptr));
    app_menu.entries.push_back(MenuEntry{MenuSeparator{}});
    app_menu.entries.push_back(MenuEntry{Submenu{
        translate("Settings"), {item("edit.preferences", translate("Interface") + "\u2026", "cmd+K")}}});
    app_menu.entries.push_back(MenuEntry{MenuSeparator{}});
    static const ui::InterfaceLanguage kLanguages[] = {{"en", "English"}, {"vi", "Ti\u1EBFng Vi\u1EC7t"}};
    app_menu.entries.push_back(MenuEntry{Submenu{translate("Language"), ui::language_menu_items(kLanguages)}});
    app_menu.entries.push_back(MenuEntry{MenuSeparator{}});
    app_menu.entries.push_back(item("app.hide", translate("Hide Orvane"), nullptr));
    app_menu.entries.push_back(MenuEntry{MenuSeparator{}});
    app_menu.entries.push_back(item("file.exit", translate("Quit Orvane"), "cmd+Q"));

    std::vector<CommandMenu> list;
    list.reserve(catalogue_count + 1);
    list.push_back(std::move(app_menu));
    for (auto& m : catalogue) list.push_back(std::move(m));
    // The application menu has taken index 0, so list[2] is the second catalogue menu. The count
    // test makes sure that it exists.
    if (catalogue_count >= 2) {
        list[2].entries.push_back(MenuEntry{MenuSeparator{}});
        list[2].entries.push_back(item("edit.preferences", translate("Preferences\u2026"), "cmd+K"));
    }
    // Overrides have to be in place before the lookup is built, or the table would still hold the
    // default keys.
    for (CommandMenu& m : list) apply_user_shortcuts(m.entries, run.settings.shortcuts);
    // Without the clear, emplace would keep combinations from the previous build and they would
    // win over the new ones.
    menu.shortcut_lookup.clear();
    for (const CommandMenu& m : list) build_shortcut_lookup(m.entries, menu.shortcut_lookup);
    menu.menus = std::move(list);
}

// Runs once over a frame's input. Caught paste keys are taken before the early returns below, so a
// paste made during a capture or in a text field is not left to fire in a later frame.
void App::handle_keys() {
    // A paste key caught before the toolkit: each press is handled once, as Ctrl+V.
    const uint8_t paste_keys = ui::take_pending_paste_keys();
    // Tab and Ctrl+Tab, taken out of the input before the toolkit saw them.
    std::vector<bool> tabs;
    // Swapping empties the queue before the presses are handled, so the same Tab can't be handled
    // again next frame.
    tabs.swap(input.tab_presses);
    for (bool shift : tabs) handle_single_key("Tab", shift);
    std::vector<bool> switches;
    switches.swap(input.document_tab_switches);
    for (bool previous : switches) {
        const size_t n = docs.documents.size();
        // Skipping below two documents also keeps the modulo from dividing by zero.
        if (n < 2) continue;
        // Wraps at both ends. With 3 documents, going back from 0 gives (0 + 3 - 1) % 3 = 2, and
        // going forward from 2 gives 0. Adding n first keeps the unsigned value from going below
        // zero.
        docs.active_document = previous ? (docs.active_document + n - 1) % n : (docs.active_document + 1) % n;
    }

    // The Keyboard Shortcuts window waits for keys: the first press is recorded (Escape
    // records nothing) and no key does anything else until then, even while its search
    // field holds the focus.
    if (menu.shortcuts_window && menu.shortcuts_window->capturing) {
        const auto press = std::find_if(input.frame_events.begin(), input.frame_events.end(),
                                        [](const InputEvent& e) { return e.kind == InputEvent::Kind::Key && e.pressed; });
        if (press == input.frame_events.end()) return;
        // The exchange ends the capture and yields the waiting id in one step, so the capture is
        // over for Escape as well as for a recorded key.
        const std::string id = *std::exchange(menu.shortcuts_window->capturing, std::nullopt);
        if (press->key != Key::Escape) assign_command_shortcut(*this, id, format_shortcut_text(press->key, press->modifiers));
        return;
    }

    // While a text field has the focus, letters, digits and Delete belong to it and must not reach
    // the commands or tools.
    if (ui::text_field_has_focus()) return;

    // The presses of this frame.
    std::vector<KeyPress> presses;
    // Set when this frame brought text with a non-ASCII byte. It shows the status message at most
    // once a frame and makes the Delete branch below ignore plain Delete and Backspace, since
    // Vietnamese input methods send Backspace themselves to replace a letter with its accented
    // form.
    bool hint = false;
    for (const InputEvent& e : input.frame_events) {
        if (e.kind == InputEvent::Kind::Copy || e.kind == InputEvent::Kind::Cut) {
            // Copy and Cut come as events of their own, without a key name, so they are turned
            // back into Ctrl+C and Ctrl+X to be found in the lookup table.
            presses.push_back({e.kind == InputEvent::Kind::Copy ? "C" : "X", e.modifiers.alt, e.modifiers.shift, true});
        } else if (e.kind == InputEvent::Kind::Key && e.pressed) {
            if (ui::paste_key_record(e) != 0) continue;  // it comes as the caught press below
            presses.push_back({key_text(e.key), e.modifiers.alt, e.modifiers.shift, e.modifiers.command});
        } else if (e.kind == InputEvent::Kind::Text && !hint) {
            if (std::any_of(e.text.begin(), e.text.end(), [](char c) { return static_cast<unsigned char>(c) >= 128; })) {
                hint = true;
                messages.status = translate("Turn off Vietnamese typing (Unikey, EVKey) to use single-key shortcuts");
            }
        }
    }

    // Bit 1 says that a paste key was pressed, bit 2 adds Shift and bit 4 adds Alt: a value of 5
    // becomes "ctrl+alt+V".
    if (paste_keys & 1) presses.push_back({"V", (paste_keys & 4) != 0, (paste_keys & 2) != 0, true});

    for (const KeyPress& p : presses) {
        const std::string text = key_press_lookup_form(p.name, p.command, p.alt, p.shift);
        auto found = menu.shortcut_lookup.find(text);
        if (docs.home) {
            // The text includes the modifiers, so only Escape pressed alone leaves the home
            // screen.
            if (text == "Escape") {
                docs.home = false;
                continue;
            }
            // Drops unassigned keys too, so the layer, tool and Delete handling below does not run
            // for these presses while the home screen covers the document.
            if (found == menu.shortcut_lookup.end() || !listed(kHomeCommands, found->second)) continue;
        }
        if (found != menu.shortcut_lookup.end()) {
            // A combination in the table is used up even when its command is disabled, and so
            // never falls through to a built-in meaning. The command is queued here, not run.
            if (is_command_enabled(*this, found->second, true)) input.pending_commands.push_back(found->second);
            continue;
        }

        DocView* view = active_view();
        // Ctrl alone with a digit: the channel the view shows.
        if (p.command && !p.alt && !p.shift && is_digit_name(p.name) && view) {
            // Ctrl+2 gives channel value 0 and Ctrl+3 to Ctrl+5 give 1 to 3. From 6 on, the digits
            // stand for the document's extra channels: Ctrl+7 needs at least two of them and gives
            // value 5 with picked index 1. Digits 0 and 1, or a missing extra channel, leave
            // `wanted` empty and the press has no effect.
            const int digit = p.name[0] - '0';
            std::optional<uint8_t> wanted;
            std::optional<size_t> picked;
            if (digit == 2) wanted = 0;
            else if (digit >= 3 && digit <= 5) wanted = uint8_t(digit - 2);
            else if (digit >= 6) {
                const Document* doc = active_document_of(*this);
                const size_t alphas = doc ? doc->channels.size() : 0;
                if (alphas > size_t(digit - 6)) {
                    wanted = uint8_t(digit - 2);
                    picked = size_t(digit - 6);
                }
            }
            if (wanted) {
                view->picked_channel = picked;
                // The picked channel is updated in any case, but the view is redrawn only if the
                // shown channel changes or an overlay has to go.
                if (*wanted != view->view_channel || view->overlay_channel) {
                    view->view_channel = *wanted;
                    view->overlay_channel.reset();
                    view->dirty_rect = whole_document(*view);
                }
                continue;
            }
        }

        const bool doc_open = view != nullptr;
        if (p.name == "Delete" || p.name == "Backspace") {
            const bool path_tool = listed(kPathTools, tools.tool);
            if (hint) {
                if (!p.command && !p.alt) continue;
            } else if (doc_open && !path_tool) {
                // True when exactly one of Ctrl and Alt is down. Ctrl passes contents 1 and Alt
                // passes 0, and Shift adds preserve_transparency. The fill runs at once, whereas
                // Shift alone queues the edit.fill command.
                if (p.command != p.alt) {
                    ParamMap params{{"contents", p.command ? 1.f : 0.f},
                                      {"opacity", 100.f},
                                      {"mode", 0.f},
                                      {"preserve_transparency", p.shift ? 1.f : 0.f}};
                    run_operation("edit.fill", params);
                    continue;
                }
                if (p.shift && !p.command && !p.alt) {
                    input.pending_commands.emplace_back("edit.fill");
                    continue;
                }
                if (!p.command && !p.alt) {
                    handle_single_key(p.name, p.shift);
                    continue;
                }
            } else if (!p.command && !p.alt) {
                handle_single_key(p.name, p.shift);
                continue;
            }
        } else if (!p.command && !p.alt) {
            if (p.name == "F1" && !p.shift) {
                input.pending_commands.emplace_back("help.help");
                continue;
            }
        }

        if (p.command || p.alt) {
            // Alt keys: layer navigation, blend modes and a moved copy.
            if (!doc_open || !p.alt || liquify || type.open()) continue;  // both hold their layer
            if (!p.command && !p.shift && (p.name == "," || p.name == "." || p.name == "[" || p.name == "]")) {
                EditSession* session = active_edit_session(*this);
                if (!session) continue;
                std::vector<LayerId> ids;
                collect_layer_ids_top_down(session->document.layers, ids);
                // Needed before the index arithmetic: with no layers, ids.size() - 1 would wrap to
                // a huge index.
                if (ids.empty()) continue;
                size_t i = 0;
                if (session->active_layer) {
                    auto it = std::find(ids.begin(), ids.end(), *session->active_layer);
                    if (it != ids.end()) i = size_t(it - ids.begin());
                }
                // Index 0 is the topmost layer, so going up lowers the index. With four layers and
                // index 1 active, "," gives 3, "." gives 0, "]" gives 0 and "[" gives 2. Both
                // steps stop at the ends instead of wrapping.
                size_t target = i;
                if (p.name == ",") target = ids.size() - 1;
                else if (p.name == ".") target = 0;
                else if (p.name == "]") target = i == 0 ? 0 : i - 1;
                else target = std::min(i + 1, ids.size() - 1);
                // Leaving here when nothing changes also keeps a running transform from being
                // finished for no reason.
                if (target == i) continue;
                finish_transforms(*this, true);  // the box belongs to the layers it began on
                session->active_layer = ids[target];
                view->dirty_rect = whole_document(*view);
                continue;
            }
            if (p.command) continue;
            if (p.shift && (p.name == "-" || p.name == "=" || blend_mode_key_code(p.name))) {
                apply_blend_mode_key(*this, p.name);
                continue;
            }
            // Alt with an arrow and the move tool: a moved copy of the layer.
            if (const auto offset = arrow_key_offset(p.name); offset && tools.tool == "move")
                nudge(offset->first, offset->second, p.shift, true);
            continue;
        }

        // Single keys. A type edit or a Liquify session holds the layer: no digit, bracket
        // or arrow edits it underneath; Liquify lets the brackets through to size its brush.
        const bool bracket = p.name == "[" || p.name == "]";
        // These presses skip the digit, bracket and arrow code but still reach handle_single_key,
        // which is where Liquify gets Enter, Escape and its mode letters.
        if (!doc_open || type.open() || (liquify && !bracket)) {
            handle_single_key(p.name, p.shift);
            continue;
        }
        if (is_digit_name(p.name)) {
            const int digit = p.name[0] - '0';
            // One digit sets tenths: 4 gives 0.4 and 0 gives 1. A second digit within 0.6 seconds
            // makes hundredths of the pair: 4 then 5 gives 0.45, 0 then 5 gives 0.05, and 0 then 0
            // is raised to 1. The first digit has already been applied by then.
            float v = digit == 0 ? 1.f : float(digit) / 10.f;
            const double now = platform::monotonic_seconds();
            std::optional<LastDigit> last = tools.last_digit;
            // Cleared before the test, so a completed pair is not remembered and a third quick
            // digit starts a new value.
            tools.last_digit.reset();
            if (last && now - last->time < 0.6) {
                v = float(last->digit * 10 + digit) / 100.f;
                if (v == 0.f) v = 1.f;
            } else {
                tools.last_digit = LastDigit{uint8_t(digit), now};
            }
            if (listed(kPaintingTools, tools.tool)) {
                if (p.shift) tool_options.paint[1] = v;
                else tool_options.paint[0] = v;
            } else {
                set_active_layer_opacity_by_key(*this, v);
            }
            continue;
        }
        if (p.name == "]" || p.name == "[") {
            if (!p.shift) {
                const float size = tool_options.brush[0];
                // The step grows with the current size, and a limit value belongs to the larger
                // step: 45 goes up by 5 to 50, while 50 goes down by 10 to 40. The result stays
                // from 1 to 5000.
                const float step = size < 10.f ? 1.f : size < 50.f ? 5.f : size < 200.f ? 10.f : 50.f;
                tool_options.brush[0] = p.name == "]" ? std::min(size + step, 5000.f) : std::max(size - step, 1.f);
            } else {
                const float h = tool_options.brush[1];
                // Moves to quarter positions whatever the start: 0.3 times 4 is 1.2, so up rounds
                // 2.2 to 2 and gives 0.5, and down rounds 0.2 to 0. The clamp holds the ends at 0
                // and 1.
                float next = p.name == "]" ? std::round(h * 4.f + 1.f) / 4.f : std::round(h * 4.f - 1.f) / 4.f;
                tool_options.brush[1] = clamp01(next);
            }
            continue;
        }
        if (const auto offset = arrow_key_offset(p.name); offset && nudge(offset->first, offset->second, p.shift, false))
            continue;
        // Reached by names nothing above took, and by an arrow for which nudge returned false.
        handle_single_key(p.name, p.shift);
    }
}

// Handles a press without Ctrl or Alt. The order of the tests is the priority: a running session
// comes first, then the fixed keys, and the tool letters last.
void App::handle_single_key(const std::string& name, bool shift) {
    // A running Liquify takes Enter, Escape and its mode letters; a running transform or
    // warp takes Enter and Escape; both ignore every other key.
    if (liquify) {
        // The position of a letter in this text is the mode number, so reordering it changes what
        // the keys select: "C" gives 2. Letters match in either case, and the choice is also kept
        // in last_liquify_mode.
        static constexpr std::string_view kModeKeys = "WRCSBFD";
        if (name == "Escape") return finish_liquify(*this, false);
        if (name == "Enter") return finish_liquify(*this, true);
        if (const size_t m = name.size() == 1 ? kModeKeys.find(char(std::toupper(uint8_t(name[0])))) : std::string_view::npos;
            m != std::string_view::npos)
            liquify->mode = last_liquify_mode = uint32_t(m);
        return;
    }
    // Stops the other keys before they can switch tools, swap colours or queue a command under the
    // running transform.
    if ((free_transform || warp_session) && name != "Enter" && name != "Escape") return;
    // X, D and F are taken here only without Shift; with Shift they go on to the tool letters at
    // the end.
    if (name == "X" && !shift) return swap_foreground_and_background(tools);
    if (name == "D" && !shift) return reset_foreground_and_background(tools);
    if (name == "F" && !shift) {
        input.pending_commands.emplace_back("view.screen.next");
        return;
    }
    if (name == "Tab") {
        // The stored value records whether Shift was held when the panels were hidden. The next
        // Tab clears it, with or without Shift.
        if (!layout.hidden_by_tab) layout.hidden_by_tab = shift;
        else layout.hidden_by_tab.reset();
        layout.recentre_frames = 3;
        return;
    }
    // Liquify has already returned above, so Enter here concerns a transform, a warp or another
    // tool waiting to be committed.
    if (name == "Enter") return commit_pending_tool(*this);
    if (name == "Escape") {
        // Escape first drops a selection being worked out beside the frames.
        if (drop_selection_work(*this)) return;
        // ... and an operation's OK being worked out: the document stays as before it.
        if (drop_op_commit_work(*this)) return;
        // The Escape reset: a running transform or warp is put back, the polygon lasso's
        // points and the crop box are dropped (the automatic box comes back next frame).
        finish_transforms(*this, false);
        // Reached only if neither background work was dropped, so one Escape cancels that work and
        // a further one clears these unfinished tool states.
        tool_input.polygon_lasso.reset();
        crop.box.reset();
        perspective_crop.drop();
        end_pen_drawing(*this);
        return;
    }
    if (name == "Delete" || name == "Backspace") {
        // Path tools come first, so even with a selection present Delete goes to the path code and
        // never queues edit.clear or a layer deletion.
        if (listed(kPathTools, tools.tool)) return pen_delete_key(*this);
        const DocView* v = active_view();
        input.pending_commands.emplace_back(v && v->session && v->session->has_selection() ? "edit.clear"
                                                                                     : "layer.delete.layer");
        return;
    }
    // A tool letter.
    auto first = tool_for_shortcut_key(name, false, std::nullopt);
    // The first lookup ignores Shift and the current tool; it tells whether the letter belongs to
    // a tool at all and which group's remembered tool to read.
    if (!first) return;
    std::optional<std::string> remembered;
    if (auto info = find_catalogue_tool(*first)) {
        auto it = tools.group_tools.find(info->group);
        if (it != tools.group_tools.end()) remembered = it->second;
    }
    // The starting point for the second lookup is the group's remembered tool, unless the active
    // tool has this same letter, in which case the active tool replaces it. That lets Shift with
    // the letter step on from the tool in use.
    std::optional<std::string> current = remembered;
    if (auto active = find_catalogue_tool(tools.tool)) {
        std::string upper = name;
        // The catalogue letter is compared in upper case, so a lower-case name has to be converted
        // first or the active tool would not be recognised.
        for (char& c : upper)
            if (c >= 'a' && c <= 'z') c = char(c - 32);
        if (!active->shortcut.empty() && active->shortcut == upper) current = tools.tool;
    }
    auto next = tool_for_shortcut_key(name, shift, current ? std::optional<std::string_view>(*current) : std::nullopt);
    if (next) set_active_tool(*next);
}

}  // namespace orvane
