/*
 * Keeps the state of a document view: what changed, the traced selection edge, zoom, and the names
 * and files it goes by. Edits bump change_counter and grow dirty_rect, while selection_outline
 * keeps its last result until the rectangle or the selection's revision differs. Every view is
 * built by open_document_view, which takes over the session and gives a fresh id; new documents
 * and second views go through it too. After a save, the path decides whether the view adopts the
 * file and whether the changed mark may go.
 */
#include "canvas/doc_view.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "canvas/core_session.h"
#include "canvas/view_geometry.h"
#include "base/text/text_lookup.h"
#include "platform/system.h"

namespace orvane {

namespace {
// Starts at 1, and fetch_add hands out the value before the increment, so two threads cannot draw
// the same id.
std::atomic<uint64_t> g_next_view_id{1};

// Touches A–Z only, whatever the locale, so the bytes of UTF-8 names pass through intact.
std::string lower_ascii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}

// Only '/' separates; a path ending in it gives an empty name, which the callers below must bear.
std::string file_name_of(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

uint64_t next_view_id() { return g_next_view_id.fetch_add(1); }

// Marks the whole document dirty. Sizes are unsigned, so they are held to INT32_MAX before the
// cast; a larger one would otherwise turn negative.
void DocView::mark_changed() {
    ++change_counter;
    dirty_rect = Rect{0, 0, static_cast<int32_t>(std::min<uint32_t>(doc_width(), INT32_MAX)),
                      static_cast<int32_t>(std::min<uint32_t>(doc_height(), INT32_MAX))};
}

// Returns the edge for the rectangle from the kept segments, a finished background tracing or a
// direct tracing, in that order. The reference points into the view or at a static empty list, so
// a later call that replaces the outline invalidates it. Revision 0 stands for no document or no
// selection.
const std::vector<EdgeSegment>& DocView::selection_outline(const Rect& rect, const OutlineAsk& ask) {
    static const std::vector<EdgeSegment> kNone;
    const Document* doc = session ? session->document() : nullptr;
    const uint64_t revision = doc && doc->selection ? doc->selection->revision() : 0;
    if (outline_segments && outline_rect == rect && outline_selection_revision == revision) return *outline_segments;
    // Every replacement goes through here, so the rectangle, the revision and the segments stay in
    // step. The new outline_tracings number and the emptied ant_pictures keep drawings of the old
    // edge from being reused.
    const auto keep = [&](std::vector<EdgeSegment> segments) -> const std::vector<EdgeSegment>& {
        outline_segments = std::move(segments);
        outline_rect = rect;
        outline_selection_revision = revision;
        ++outline_tracings;
        ant_pictures = {};
        return *outline_segments;
    };
    if (!doc || !doc->selection) return keep({});
    // The acquire load comes before any read of the results. Moving the pointer out frees the slot
    // even if the result is for an old rectangle or revision, so a new tracing can start below.
    if (outline_tracing && outline_tracing->done.load(std::memory_order_acquire)) {
        std::shared_ptr<OutlineTracing> traced = std::move(outline_tracing);
        if (traced->rect == rect && traced->revision == revision) {
            const std::vector<EdgeSegment>& kept = keep(std::move(traced->segments));
            // Must follow keep(), which raises outline_tracings: the chains carry the number of
            // the outline they belong to.
            if (traced->chains) ant_chains = AntChains{outline_tracings, std::move(*traced->chains)};
            return kept;
        }
    }
    // A small edge is traced here (what a tracing under way finds is dropped when it ends).
    if (!ask.beside_frames || !outline_tracing_is_large(*doc->selection, rect))
        return keep(selection_edge_segments(*doc->selection, rect));
    // One tracing at a time: a newer selection waits for the one under way, then is traced.
    if (!outline_tracing) outline_tracing = start_outline_tracing(*doc->selection, rect, revision, ask.chain_up_to);
    // Same selection, other rectangle: the previous outline stays up until the new tracing is
    // done.
    if (outline_segments && outline_selection_revision == revision) return *outline_segments;
    // Another selection's edge would be wrong: nothing shows (nor what was drawn of it).
    if (outline_segments) {
        // The count rises here too, although nothing was traced, so that it no longer matches the
        // dropped edge.
        outline_segments.reset();
        ++outline_tracings;
        ant_pictures = {};
    }
    return kNone;
}

const std::vector<EdgeSegment>& DocView::selection_outline(const Rect& rect) {
    return selection_outline(rect, OutlineAsk{});
}

// An empty rectangle still counts as a change but leaves the dirty area alone. Otherwise the area
// grows to the bounding box, so small edits in two opposite corners mark everything between them.
void DocView::mark_rect_changed(const Rect& rect) {
    ++change_counter;
    if (rect.empty()) return;
    dirty_rect = dirty_rect && !dirty_rect->empty() ? Rect::bounding(*dirty_rect, rect) : rect;
}

// Takes the view size in points and fits the document into 96% of it, never enlarging. A 1000 ×
// 800 pixel view of a 4000 × 2000 document gives min(0.24, 0.384) = 0.24. Without a usable size
// the zoom is 1; below 0.01 it is held there, so a huge document may still overflow.
void DocView::fit_on_screen(float w, float h) {
    const float ppp = pixels_per_point;
    const float aw = w * ppp, ah = h * ppp;
    const float dw = static_cast<float>(doc_width()), dh = static_cast<float>(doc_height());
    float z = 1.0f;
    if (aw > 0.f && ah > 0.f && dw > 0.f && dh > 0.f) {
        float a = aw * 0.96f / dw;
        float b = ah * 0.96f / dh;
        z = std::isnan(b) ? a : std::min(a, b);
        z = std::clamp(z, 0.01f, 1.0f);
    }
    zoom = z;
    center_document_in_view(*this, w, h);
}

// The document id starts equal to the view id; open_view_copy overwrites it to tie its view to the
// source's document.
DocView open_document_view(std::unique_ptr<DocumentSession> session, std::optional<std::string> path) {
    DocView v;
    v.session = std::move(session);
    v.path = std::move(path);
    v.view_id = next_view_id();
    v.document_id = v.view_id;
    return v;
}

// The string alternative is the translated error. The range check precedes the unsigned casts,
// where -1 would become a huge size.
std::variant<DocView, std::string> new_document_view(const std::string& name, int32_t width, int32_t height,
                                                     std::array<float, 4> background, float resolution) {
    if (width < 1 || width > 30000 || height < 1 || height > 30000)
        return translate("Width and height must be 1–30000 pixels.");
    Document doc = make_new_document(name, static_cast<uint32_t>(width), static_cast<uint32_t>(height), background,
                                     resolution);
    return open_document_view(std::make_unique<CoreDocumentSession>(std::move(doc)), std::nullopt);
}

// The copy gets its own view id and a placeholder document with only the source's name and size,
// so size queries still answer. holds_document is false to tell it from the view owning the real
// one, and no path is carried over.
DocView open_view_copy(const DocView& source) {
    Document placeholder;
    placeholder.name = source.session ? source.session->name() : std::string();
    placeholder.width = source.doc_width();
    placeholder.height = source.doc_height();
    DocView v = open_document_view(std::make_unique<CoreDocumentSession>(std::move(placeholder)), std::nullopt);
    v.document_id = source.document_id;
    v.pixels_per_point = source.pixels_per_point;
    v.pan = source.pan;
    v.view_angle = source.view_angle;
    v.zoom = source.zoom;
    v.proof_mode = source.proof_mode;
    v.flip = source.flip;
    v.proof_colors = source.proof_colors;
    v.gamut_warning = source.gamut_warning;
    v.needs_fit = source.needs_fit;
    v.holds_document = false;
    return v;
}

std::optional<std::string> file_on_disk_of(const DocView& view) { return view.path ? view.path : view.source_path; }

// A smart object's view without a path of its own has nothing to revert to, even when source_path
// is set.
std::optional<std::string> revert_file_of(const DocView& view) {
    if (!view.path && view.opened_as_smart_object) return std::nullopt;
    return file_on_disk_of(view);
}

// "Art.PSD" counts, but ".psd" does not: a leading dot begins a hidden name, not an extension.
bool is_layered_document_path(const std::string& path) {
    std::string name = lower_ascii(file_name_of(path));
    auto dot = name.find_last_of('.');
    if (dot == std::string::npos || dot == 0) return false;
    std::string ext = name.substr(dot);
    return ext == ".orvane" || ext == ".psd" || ext == ".psb";
}

// Cuts at the last dot only: "a.tar.gz" gives "a.tar", and ".profile" stays whole. Nothing for
// "dir/", "." or "..".
std::optional<std::string> file_stem_of(const std::string& path) {
    std::string name = file_name_of(path);
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    auto dot = name.find_last_of('.');
    if (dot == std::string::npos || dot == 0) return name;
    return name.substr(0, dot);
}

// Without the dot and in lower case: "photo.JPG" gives "jpg"; "name." and ".profile" give an empty
// string.
std::string file_extension_of(const std::string& path) {
    const std::string name = file_name_of(path);
    const auto dot = name.find_last_of('.');
    if (dot == std::string::npos || dot == 0) return {};
    return lower_ascii(name.substr(dot + 1));
}

// Without a core document only the layer count can be asked. With one, exactly one plain 8-bit
// raster layer passes; an empty layer list does not.
bool flat_file_holds_everything(const DocumentSession& session) {
    const Document* doc = session.document();
    if (!doc) return session.root_layer_count() <= 1;
    if (doc->layers.size() != 1 || doc->bit_depth != 8) return false;
    const Layer& only = doc->layers.front();
    return only.is_raster() && !only.mask && !only.style && !only.text && !only.smart && !only.adjustment &&
           !only.fill && !only.vector_mask;
}

// A layered file becomes the view's own path and name. Any other file leaves both alone, so
// exporting a many-layered document to PNG keeps its changed mark. The mark also stays if the
// document was edited while the save ran.
void set_document_path_after_save(DocView& view, const std::string& path, bool document_stayed_unchanged) {
    if (!view.session) return;
    if (is_layered_document_path(path)) {
        view.path = path;
        if (auto stem = file_stem_of(path)) view.session->set_name(*stem);
        if (document_stayed_unchanged) view.session->set_changed(false);
    } else if (document_stayed_unchanged && flat_file_holds_everything(*view.session)) {
        view.session->set_changed(false);
    }
}

std::string document_title(const DocView& view) {
    std::string t = view.session ? view.session->name() : std::string();
    if (view.session && view.session->changed()) t += "*";
    return t;
}

std::string document_display_name(const DocView& view) {
    if (view.path) return platform::lossy_utf8(*view.path);
    return view.session ? view.session->name() : std::string();
}

// Commands from two menus may open the same panel: "window.character" and "type.panels.character"
// both give 5. Unlisted ids give nothing.
std::optional<uint8_t> dock_panel_for_command(const std::string& id) {
    struct Entry {
        const char* id;
        uint8_t panel;
    };
    static constexpr Entry table[] = {
        {"window.history", 0},        {"window.navigator", 1},          {"window.histogram", 2},
        {"window.info", 3},           {"window.styles", 4},             {"window.character", 5},
        {"type.panels.character", 5}, {"window.paragraph", 6},          {"type.panels.paragraph", 6},
        {"window.glyphs", 7},         {"type.panels.glyphs", 7},        {"window.character_styles", 8},
        {"type.panels.character_styles", 8}, {"window.paragraph_styles", 9}, {"type.panels.paragraph_styles", 9},
        {"window.brushes", 10},       {"window.brush_settings", 11},    {"window.shapes", 12},
        {"window.actions", 13},       {"window.tool_presets", 14},      {"window.clone_source", 15},
        {"window.layer_comps", 16},   {"window.notes", 17},             {"window.measurement_log", 18},
    };
    for (const auto& e : table)
        if (id == e.id) return e.panel;
    return std::nullopt;
}

}  // namespace orvane
