// The type edit: started by the type tool or "type.begin", typed into the canvas's text
// field, and committed as one step: a new type layer, the edited layer's new text, or a
// selection for the type-mask tools. Nothing is rendered while the user types.
#include <cmath>
#include <limits>

#include "app/app.h"
#include "app/text_runs.h"
#include "app/type_edit.h"
#include "app/type_options_shown.h"
#include "base/text/text_lookup.h"
#include "base/utf8.h"
#include "commands/type_layers.h"
#include "layers/layer_tree_commands.h"
#include "model/text_meta_new.h"
#include "ops/dialog_command_runner.h"
#include "selection/select_with_mode.h"
#include "tools/tool_session.h"
#include "type/type_options.h"
#include "typeset/face_lookup.h"
#include "typeset/type_render.h"

namespace orvane {

namespace {

// The type edit keeps its document as an index into the open documents, so the index is checked on
// each lookup; one past the end gives null and callers drop the edit.
EditSession* session_at(App& app, size_t index) {
    return index < app.docs.documents.size() ? edit_session_of(app.docs.documents[index]) : nullptr;
}

// Undoes the hiding done when an existing layer's edit began; an id no longer in the document is
// ignored.
void show_layer(EditSession& session, LayerId id) {
    if (Layer* layer = session.document.find_layer_mut(id)) layer->props.visible = true;
}

void queue_error(App& app, const CoreError& error) {
    app.queue_message(error.user_message());
}

// The warp style as the dialog command's integer: truncated, NaN as 0, saturated, mod 100.
float warp_style_param(float style) {
    // NaN is taken out first, because it fails both range comparisons below and would reach the
    // integer cast, which is undefined for it.
    if (std::isnan(style)) return 0.f;
    // The clamp is done in double, which holds the int32 limits exactly, before the cast. Style
    // 104.6 becomes 104 and then 4; positive infinity saturates to 2147483647 and gives 47.
    const double t = std::trunc(double(style));
    const int64_t v = t >= double(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                      : t <= double(std::numeric_limits<int32_t>::min()) ? std::numeric_limits<int32_t>::min()
                                                                          : int64_t(t);
    return float(v % 100);
}

// The warp of the text applied again to the new pixels (the caller joins the steps).
void reapply_warp(EditSession& session, LayerId layer, const TextWarp& warp) {
    // The dialog command is given no layer id, so the layer to warp is made the active one first.
    session.active_layer = layer;
    // The record keeps bend and distortions as fractions while the command gets them times 100:
    // bend 0.5 is passed as 50. A style of 100 or more means vertical, with the style itself below
    // 100: 103 is passed as style 3, vertical 1.
    const ParamMap params = {{"style", warp_style_param(warp.style)},
                             {"vertical", warp.style >= 100.f ? 1.f : 0.f},
                             {"bend", warp.bend * 100.f},
                             {"hdist", warp.horizontal * 100.f},
                             {"vdist", warp.vertical * 100.f}};
    // A warp that fails leaves the text unwarped, without a message.
    (void)run_dialog_command(session, "type.warp", params);
}

// The picture's pixels with alpha as a selection mask at their document places.
MaskTiles mask_of(const TypeBitmap& bitmap) {
    // Pixels with zero alpha are not written, so the mask holds values just where the text has
    // coverage. The alpha byte is found at (row * width + col) * 4 + 3: in a picture 10 wide, row
    // 2, column 3 is byte 95. The size_t cast keeps that product from wrapping at 32 bits.
    MaskTiles mask;
    for (uint32_t row = 0; row < bitmap.height; ++row)
        for (uint32_t col = 0; col < bitmap.width; ++col)
            if (const uint8_t a = bitmap.rgba[(size_t(row) * bitmap.width + col) * 4 + 3])
                mask.write_value(bitmap.left + int32_t(col), bitmap.top + int32_t(row), float(a) / 255.f);
    return mask;
}

// The type tool's options copied into a record (the family as stored).
void copy_options_into(const App& app, TextMeta& meta) {
    // The record's text, styled runs, position, box, warp, OpenType features and vertical flag are
    // left as they are, so option changes can be applied to an existing text without losing them.
    const ToolState& t = app.tools;
    meta.font = t.type_family;
    meta.size = t.type_size;
    meta.bold = t.type_bold;
    meta.italic = t.type_italic;
    meta.underline = t.type_underline;
    meta.strike = t.type_strike;
    meta.align = t.type_align;
    meta.antialias = t.type_antialias;
    meta.color = {t.foreground[0], t.foreground[1], t.foreground[2]};
}

}  // namespace

std::string resolve_type_tool_font(App& app) {
    // The fallback is written back into the tool's options and not just returned, so the options
    // bar and the text started next agree on the family.
    FontRegistry& registry = font_registry_ready();
    if (app.tools.type_family.empty() || !registry.families.count(app.tools.type_family))
        app.tools.type_family = fallback_font_family(registry);
    return app.tools.type_family;
}

// Sets up the edit in the app's state alone; the document gets no layer until commit_type_edit, so
// a cancelled new text leaves nothing to remove.
void begin_new_type_edit(App& app, float x, float y, std::optional<std::array<float, 2>> box) {
    if (!app.active_view()) return;
    const ToolState& t = app.tools;
    // A point or colour that is not a finite number starts no text.
    Result<TextMeta> made = text_meta_new("", resolve_type_tool_font(app), t.type_size,
                                          Rgb{t.foreground[0], t.foreground[1], t.foreground[2]}, x, y);
    if (!made) return;
    TextMeta meta = std::move(*made);
    meta.bold = t.type_bold;
    meta.italic = t.type_italic;
    meta.underline = t.type_underline;
    meta.strike = t.type_strike;
    meta.antialias = t.type_antialias;
    meta.ot = t.type_features;
    meta.align = t.type_align;
    meta.vertical = t.tool.find("vertical") != std::string::npos;
    if (box) {
        // For box text the record's y is moved down from the given point by the font's ascent.
        // This comes after the style flags are set, as the ascent is measured from the whole
        // record.
        meta.y += font_ascent_px(font_registry_ready(), meta);
        // A tiny or backward drag still gives a usable width: a box of 3 by -2 becomes 8 by 0.
        meta.box_width = std::max((*box)[0], 8.f);
        meta.box_height = std::max((*box)[1], 0.f);
    }
    TypeEditSession s;
    s.kind = TypeEditKind::NewLayer;
    s.text_meta = std::move(meta);
    s.document = app.docs.active_document;
    // True for tool names that begin with "type_mask", which includes "type_mask_vertical"; the
    // commit then makes a selection and adds no layer.
    s.mask_mode = t.tool.size() >= 9 && t.tool.rfind("type_mask", 0) == 0;
    app.type.session = std::move(s);
}

// Returns false, with nothing changed, when there is no editable document or the id is not a layer
// with text. The record is copied into the session, so the layer keeps its old text until the
// commit.
bool begin_existing_type_edit(App& app, LayerId id) {
    DocView* view = app.active_view();
    EditSession* session = view ? edit_session_of(*view) : nullptr;
    Layer* layer = session ? session->document.find_layer_mut(id) : nullptr;
    if (!layer || !layer->text) return false;
    TextMeta meta = *layer->text;
    session->active_layer = id;
    // Only the live editor shows the text while it is edited; no step records the hiding.
    layer->props.visible = false;
    // The layer was hidden without a recorded step, so the view is told here to redraw the whole
    // document.
    view->dirty_rect = Rect{0, 0, int32_t(view->doc_width()), int32_t(view->doc_height())};
    // The options must match the layer before typing starts: apply_type_options copies the full
    // set into the running edit, so changing just the size would otherwise also bring in the
    // tool's earlier font and colour.
    show_text_options(app.tools, meta);
    TypeEditSession s;
    s.kind = TypeEditKind::ExistingLayer;
    s.layer = id;
    s.text = meta.text;
    s.runs_text = meta.text;
    s.text_meta = std::move(meta);
    s.document = app.docs.active_document;
    app.type.session = std::move(s);
    return true;
}

void commit_type_edit(App& app) {
    // The session is moved out and reset before any work, so a second commit or cancel finds kind
    // None and returns at once.
    TypeEditSession s = std::move(app.type.session);
    app.type.session = TypeEditSession{};
    if (s.kind == TypeEditKind::None) return;
    EditSession* session = session_at(app, s.document);
    if (!session) return;
    // Must run before the text is put into the record, while the session still has the runs and
    // the typed text side by side.
    keep_runs_with_text(s);
    DocView& view = app.docs.documents[s.document];
    // Shown again before rendering, so an error or an emptied text leaves the layer visible with
    // its old content.
    if (s.kind == TypeEditKind::ExistingLayer) show_layer(*session, s.layer);
    // Text of nothing but white space records no step: a new layer is not added and an existing
    // one keeps its text. The trimmed copy serves this test alone; the text is stored as typed.
    if (!trim_white_space(s.text).empty()) {
        s.text_meta.text = s.text;
        Result<TypeBitmap> picture = render_text_meta(s.text_meta);
        if (!picture) {
            queue_error(app, picture.error());
        } else if (s.mask_mode) {
            // The mask tools replace the selection and end here; the text record is dropped, since
            // no layer is made to hold it.
            if (Status st = select_with_mode(*session, mask_of(*picture), SelectionMode::Replace); !st.ok())
                app.queue_message(st.error().user_message());
            view.drop_selection_outline();
            return;
        } else {
            const TypeBitmap& b = *picture;
            const std::optional<TextWarp> warp = s.text_meta.warp;
            // Set only when the layer step succeeded, so the warp below is never run on a layer
            // that was not added or updated.
            std::optional<LayerId> done;
            // Only the steps this commit records are joined: a warp that records none
            // must not fold an earlier step in.
            EditSession::StepGroup group(*session);
            if (s.kind == TypeEditKind::NewLayer) {
                Result<LayerId> added = add_type_layer(*session, s.text_meta, b.left, b.top, b.width, b.height, b.rgba);
                if (added) done = *added;
                else queue_error(app, added.error());
            } else if (Status st = update_type_layer(*session, s.layer, s.text_meta, b.left, b.top, b.width, b.height, b.rgba);
                       st.ok()) {
                done = s.layer;
            } else {
                queue_error(app, st.error());
            }
            if (done && warp) {
                reapply_warp(*session, *done, *warp);
                // The text step plus a warp step make two, which are merged so that one undo takes
                // back both. If the warp recorded nothing the count is 1 and the text step keeps
                // its own name.
                if (group.steps_added() > 1) group.merge("Edit Type");
            }
        }
    }
    view.mark_changed();
}

// Records no step. The typed changes lived in the session, so dropping it and showing the layer
// again restores the earlier state.
void cancel_type_edit(App& app) {
    TypeEditSession s = std::move(app.type.session);
    app.type.session = TypeEditSession{};
    if (s.kind == TypeEditKind::None) return;
    EditSession* session = session_at(app, s.document);
    if (!session) return;
    if (s.kind == TypeEditKind::ExistingLayer) show_layer(*session, s.layer);
    app.docs.documents[s.document].mark_changed();
}

// Draws before touching the layer, so a text that fails to render leaves the layer as it was. The
// result is true only when the layer was updated; errors are queued as messages here, which lets
// callers ignore it.
bool apply_text_meta_to_type_layer(App& app, LayerId layer, TextMeta text) {
    DocView* view = app.active_view();
    EditSession* session = view ? edit_session_of(*view) : nullptr;
    if (!session) return false;
    Result<TypeBitmap> picture = render_text_meta(text);
    if (!picture) {
        queue_error(app, picture.error());
        return false;
    }
    const TypeBitmap& b = *picture;
    const Status st = update_type_layer(*session, layer, std::move(text), b.left, b.top, b.width, b.height, b.rgba);
    if (!st.ok()) queue_error(app, st.error());
    view->mark_changed();
    return st.ok();
}

void apply_type_options(App& app) {
    // A running edit takes the options into its record and nothing is rendered or recorded until
    // the commit. Without one, the active type layer is redrawn at once.
    if (app.type.open()) return copy_options_into(app, app.type.session.text_meta);
    DocView* view = app.active_view();
    EditSession* session = view ? edit_session_of(*view) : nullptr;
    if (!session) return;
    const std::optional<LayerId> target = type_target_layer_id(*session);
    if (!target) return;
    // Dereferenced without a check because type_target_layer_id gives only ids of layers that
    // exist and have text.
    TextMeta meta = *session->document.find_layer(*target)->text;
    copy_options_into(app, meta);
    (void)apply_text_meta_to_type_layer(app, *target, std::move(meta));
}

}  // namespace orvane
