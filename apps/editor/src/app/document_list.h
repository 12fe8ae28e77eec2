#pragma once
// The open documents in tab order, the active tab, the home screen over them and the
// tabs waiting for the save-changes question.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "canvas/doc_view.h"

namespace orvane {

struct DocumentList {
    std::vector<DocView> documents;
    size_t active_document = 0;
    bool home = false;
    size_t home_documents = 0;
    size_t home_active = 0;
    std::vector<uint64_t> close_queue;  // view ids waiting for the save-changes question
    // The view whose tab the toolkit's tab bar showed selected in its last frame (0:
    // none). The tab bar is told the active document while the two differ; only a tab
    // the user presses changes the active document from there.
    uint64_t tab_bar_shown = 0;
    // The pointer was over the document tabs in the last frame drawn (a pointing hand).
    bool pointer_over_document_tabs = false;
    std::string window_title;
};

}  // namespace orvane
