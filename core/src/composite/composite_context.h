#pragma once
// The per-thread settings of a composite. Set by composite_visible_layers and read on the
// compositing thread only (never inside pool tasks), so composites on different threads
// never meet.
#include <memory>
#include <optional>

#include "pixels/dense_buffer.h"
#include "base/rect.h"

namespace orvane {

struct CompositeContext {
    bool is_8bit = false;
    // What knockout reveals at the top level and for "Deep" knockout.
    std::shared_ptr<const DenseBuffer> deep_knockout_backdrop;
    std::optional<Rect> document_rect;
};

CompositeContext& composite_context();

inline bool composite_is_8bit() { return composite_context().is_8bit; }

}  // namespace orvane
