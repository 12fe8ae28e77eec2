#pragma once
// The one type edit of the application: the text being typed on the canvas before it
// belongs to a layer, and the operations around it. Declared here so that the tools and
// the shell reach them; defined in type/ (type_edit_session.cpp).
#include <array>
#include <cstddef>
#include <cstdint>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>
#include <optional>
#include <string>

#include "base/layer_id.h"
#include "base/rect.h"
#include "canvas/doc_view.h"
#include "model/text_meta.h"
#include "ui/font_candidate_list.h"

namespace orvane {

class App;

enum class TypeEditKind : uint8_t { None, NewLayer, ExistingLayer };

struct TypeEditSession {
    TypeEditKind kind = TypeEditKind::None;
    LayerId layer;          // the edited layer (ExistingLayer)
    TextMeta text_meta;     // its text field is not kept current while typing
    std::string text;       // the typed text (UTF-8)
    size_t document = 0;    // index of the view when the edit began
    bool mask_mode = false;  // a type-mask edit: the result becomes a selection
    bool focus_requested = false;
    bool field_active = false;  // the canvas's text field has had the keys
    // The field's keys are lent to a control that edits the running text (the options
    // bar, the type panels, an open drop-down): the frame it last held them. The field
    // takes them back, with its caret and selection, once nothing holds them.
    bool keys_lent = false;
    int keys_held_frame = -1;
    // The field's caret and selection (byte offsets of `text`) as it last had them, put
    // back when it takes the keys again.
    size_t caret = 0, selection_start = 0, selection_end = 0;
    bool restore_caret = false;
    // The selection the type tool's options were last made to show (they show the
    // settings of the selected characters, the text's own with none selected).
    std::array<size_t, 2> options_follow{SIZE_MAX, SIZE_MAX};
    // The text the styled ranges of `text_meta` were last moved along with.
    std::string runs_text;
    // The typing since the edit began, in runs Ctrl+Z takes back one at a time (and
    // Ctrl+Y or Ctrl+Shift+Z brings back): the text and caret before each run.
    struct Typed {
        std::string text;
        size_t caret = 0;
    };
    std::vector<Typed> typing_undo, typing_redo;
    int typing_kind = 0;      // of the last change: 0 none, 1 letters, 2 white space, 3 deleting
    size_t typing_end = 0;    // the caret after the last change
    bool typing_replaced = false;  // the field's text was put back by Ctrl+Z or redo this frame
};

// A control that edits the running text holds the field's keys this frame (`frame` is
// the toolkit's frame count); nothing when no edit runs.
void hold_type_field_keys(TypeEditSession& session, int frame);

// One misspelt word of a text: its bytes and at most 12 proposals.
struct SpellIssue {
    size_t start = 0;
    size_t end = 0;
    std::vector<std::string> suggestions;
    friend bool operator==(const SpellIssue&, const SpellIssue&) = default;
};

// Check Spelling over the active document's type layers, topmost first.
struct SpellCheckSession {
    std::vector<std::pair<LayerId, std::string>> layers;  // id and name at the start
    std::optional<TextMeta> working_copy;  // the current layer's text with its changes
    std::optional<std::pair<SpellIssue, std::string>> current;  // the issue and its layer's name
    std::set<std::string> ignored;
    size_t layer_index = 0;
    size_t position = 0;  // byte offset the next issue is looked for from
    size_t chosen = 0;    // the chosen suggestion
    size_t changed_layers = 0;
};

// A font Match Font proposes and how closely its rendering matches the picture (1 = the
// same ink).

// What Match Font read in the selection: the text (empty when none), the document
// rectangle of its ink and the fonts, best first.
struct MatchFontResult {
    std::string text;
    Rect box;
    std::vector<FontCandidate> candidates;
};

// The answer of the Match Font job, written once on the worker and taken on the GUI
// thread. An empty answer means the job ended without one.
struct MatchFontChannel {
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    std::optional<MatchFontResult> result;
    std::string error;  // why the text could not be read, when it could not
};

// The Match Font dialog's state: what was read and the candidate picked.
struct MatchFontFound {
    MatchFontResult result;
    size_t selected = 0;
};

struct TypeEditing {
    TypeEditSession session;
    // Where the current type-tool drag began (document point).
    std::optional<ViewPoint> box_start;
    // The real font's width over the interface font's, per family, for the field's size.
    std::map<std::string, float> width_ratios;
    // The text as the canvas's field last left it, and the field's generation: a text
    // changed by a command (placeholder text) starts a new field that shows it.
    std::string field_text;
    int field_generation = 0;
    // Box text's field holds the text with soft line breaks where the box wraps it: that
    // copy and the byte offsets of its breaks.
    std::string field_shown;
    std::vector<size_t> field_breaks;
    std::optional<SpellCheckSession> spell;
    // The running Match Font job and what the Match Font dialog shows.
    std::shared_ptr<MatchFontChannel> match_font_job;
    std::optional<MatchFontFound> match_font;
    // The options bar's colour picker changed the foreground during the press in progress
    // (outside an edit the text takes it once, at the release).
    bool picker_changed = false;
    bool open() const { return session.kind != TypeEditKind::None; }
};

// The type tool's family when it is installed, else the default family (stored into the
// options too).
std::string resolve_type_tool_font(App& app);
// A new edit in the active document at a document point; `box` (width, height) for a
// dragged text box whose top-left corner the point is.
void begin_new_type_edit(App& app, float x, float y, std::optional<std::array<float, 2>> box);
// An edit of the text of an existing type layer of the active document; false when the
// layer is missing or holds no text.
bool begin_existing_type_edit(App& app, LayerId layer);
// The edit rendered into a new or the edited layer (a selection for a type-mask edit)
// as one step; nothing for empty text.
void commit_type_edit(App& app);
// The edit dropped; an edited layer is shown again.
void cancel_type_edit(App& app);
// The record rendered and stored into that type layer of the active document as one step
// "Edit Type"; true when it was stored (failures are queued as messages).
bool apply_text_meta_to_type_layer(App& app, LayerId layer, TextMeta text);
// The type tool's options copied into the text being edited, else into the active type
// layer.
void apply_type_options(App& app);

// Check Spelling: starts over the active document's type layers ("There are no text
// layers" without any); a dialog action ("change", "ignore", anything else ends it); the
// suggestion chosen in the dialog.
void start_spell_check(App& app);
void spell_dialog_action(App& app, const std::string& action);
void choose_spell_suggestion(App& app, size_t index);

}  // namespace orvane
