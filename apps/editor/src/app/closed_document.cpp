#include "app/closed_document.h"

#include <memory>
#include <utility>

namespace orvane {

void let_go_of_closed_document(DocView& view, EndingThreads& ending) {
    struct Held {
        std::unique_ptr<DocumentSession> session;
        std::shared_ptr<ReducedLayers> reduced_layers;
        std::shared_ptr<const PreviewTexels> preview_texels;
    };
    auto held = std::make_shared<Held>(
        Held{std::move(view.session), std::move(view.reduced_layers), std::move(view.preview_texels)});
    // Freed on the thread itself: the closure may be let go of later, here.
    ending.start([held] { *held = Held{}; });
}

}  // namespace orvane
