#pragma once
// The open documents in tab order, the active tab, the home screen over them and the
// tabs waiting for the save-changes question.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "canvas/doc_view.h"

namespace orvane {

// One document tab as last drawn: its frame (x0, y0, x1, y1) and the document's index.
struct DocumentTabRect {
    std::array<float, 4> rect{};
    size_t index = 0;
};

struct DocumentList {
    std::vector<DocView> documents;
    size_t active_document = 0;
    bool home = false;
    size_t home_documents = 0;
    size_t home_active = 0;
    std::vector<uint64_t> close_queue;  // view ids waiting for the save-changes question
    // The tabs of the last tab bar drawn, in document order.
    std::vector<DocumentTabRect> document_tab_rects;
    // The pointer was over the document tabs in the last frame drawn (a pointing hand).
    bool pointer_over_document_tabs = false;
    std::string window_title;
};

}  // namespace orvane
