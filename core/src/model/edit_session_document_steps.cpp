// The session's guide and selection steps beside set_selection.
#include <memory>

#include "model/edit_session.h"
#include "model/undo_steps_document.h"

namespace orvane {

// Compares the lists exactly and in order, so the same guides in another order do record a step.
Status EditSession::set_guides(std::vector<Guide> guides, const std::string& label) {
    const std::vector<Guide>& current = document.guides;
    bool same = guides.size() == current.size();
    // Entered only when the sizes match, which keeps current[i] in range, and left at the first
    // difference.
    for (size_t i = 0; same && i < guides.size(); ++i)
        same = guides[i].vertical == current[i].vertical && guides[i].pos == current[i].pos;
    if (same) return {};
    return execute(std::make_unique<GuidesStep>(label, std::move(guides)));
}

Status EditSession::replace_selection(std::optional<MaskTiles> mask) { return set_selection(std::move(mask)); }

}  // namespace orvane
