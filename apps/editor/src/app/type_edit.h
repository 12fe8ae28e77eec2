#pragma once
// The one type edit of the application: the text being typed on the canvas before it
// belongs to a layer, and the operations around it. Declared here so that the tools and
// the shell reach them; defined in type/ (type_edit_session.cpp).
#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include "base/layer_id.h"
#include "canvas/doc_view.h"
#include "model/text_meta.h"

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

}  // namespace orvane
