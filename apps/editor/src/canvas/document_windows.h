#pragma once
// Several windows on one document: they share a document id, and exactly one of them,
// the holder, keeps the document's record (session, history, paths, textures, caches);
// the others keep a placeholder of the same name and size. The record moves into the
// window about to be drawn or worked on, while each window keeps its own view of it.
#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "canvas/doc_view.h"

namespace orvane {

// The first window in list order that holds the record of window `index`'s document
// (`index` itself when it holds it); none when no window holds it.
std::optional<size_t> document_holder_of(std::span<const DocView> views, size_t index);

// Moves the record of window `index`'s document into it: the two whole windows are
// exchanged, then their own view fields (id, pan, zoom, rotation, scale, flip, proof
// settings, pending fit) are exchanged back. Nothing for an index past the list or a
// window that already holds its record.
void take_document_into_view(std::span<DocView> views, size_t index);

// Every placeholder takes its holder's document name and size, so that its tab and its
// fit use the document's.
void copy_holder_names_and_sizes(std::span<DocView> views);

// The title of window `index`: its holder's document name, "*" while it has unsaved changes.
std::string document_window_title(std::span<const DocView> views, size_t index);

}  // namespace orvane
