/*
 * Finds which window holds a shared document's record, moves that record between windows, and
 * brings the placeholders' names and sizes up to date. Everything starts from the holder lookup,
 * which goes by document id and the holds_document mark. Windows keep their positions in the list;
 * only their contents are exchanged.
 */
#include "canvas/document_windows.h"

#include <utility>

#include "canvas/core_session.h"

namespace orvane {

namespace {

// What stays with the window when the document's record moves between windows.
void exchange_window_fields(DocView& a, DocView& b) {
    std::swap(a.view_id, b.view_id);
    std::swap(a.pan, b.pan);
    std::swap(a.zoom, b.zoom);
    std::swap(a.view_angle, b.view_angle);
    std::swap(a.pixels_per_point, b.pixels_per_point);
    std::swap(a.proof_mode, b.proof_mode);
    std::swap(a.flip, b.flip);
    std::swap(a.proof_colors, b.proof_colors);
    std::swap(a.gamut_warning, b.gamut_warning);
    std::swap(a.needs_fit, b.needs_fit);
}

}  // namespace

std::optional<size_t> document_holder_of(std::span<const DocView> views, size_t index) {
    if (index >= views.size()) return std::nullopt;
    if (views[index].holds_document) return index;
    for (size_t i = 0; i < views.size(); ++i)
        if (views[i].holds_document && views[i].document_id == views[index].document_id) return i;
    return std::nullopt;
}

void take_document_into_view(std::span<DocView> views, size_t index) {
    const std::optional<size_t> holder = document_holder_of(views, index);
    if (!holder || *holder == index) return;
    // The whole swap carries holds_document along, so window `index` becomes the holder and the
    // former holder gets the placeholder. The second swap then returns each window's view id and
    // view settings to its old position.
    std::swap(views[index], views[*holder]);
    exchange_window_fields(views[index], views[*holder]);
}

void copy_holder_names_and_sizes(std::span<DocView> views) {
    for (size_t i = 0; i < views.size(); ++i) {
        DocView& v = views[i];
        const std::optional<size_t> holder = document_holder_of(views, i);
        // Holders, documents without a holder and views without a session have nothing to copy.
        if (!holder || *holder == i || !v.session || !views[*holder].session) continue;
        const DocumentSession& real = *views[*holder].session;
        if (v.session->name() != real.name()) v.session->set_name(real.name());
        // Only a core session has a document whose size can be set here; another kind of session
        // takes just the name.
        if (auto* placeholder = dynamic_cast<CoreDocumentSession*>(v.session.get())) {
            Document& d = placeholder->session().document;
            d.width = real.width();
            d.height = real.height();
        }
    }
}

std::string document_window_title(std::span<const DocView> views, size_t index) {
    if (index >= views.size()) return {};
    // Without a holder the window's own record gives the title.
    return document_title(views[document_holder_of(views, index).value_or(index)]);
}

}  // namespace orvane
