#pragma once
// A closed document's layers, history and reduced pictures, freed on a thread of the
// keeper rather than in the frame that closes it: a photo's take a frame and more to free.
#include "base/ending_threads.h"
#include "canvas/doc_view.h"

namespace orvane {

// Takes the view's session and the pictures made from its document; the rest of the view
// (its textures among it) stays to be freed here.
void let_go_of_closed_document(DocView& view, EndingThreads& ending);

}  // namespace orvane
