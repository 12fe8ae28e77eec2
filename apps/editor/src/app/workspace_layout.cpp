/*
 * Gives an arrangement its text form; the two layouts with a pane count carry it in brackets, so
 * UpV with 3 becomes UpV(3).
 */
#include "app/workspace_layout.h"

namespace orvane {

std::string arrangement_text(Arrangement arrangement, uint64_t count) {
    switch (arrangement) {
        case Arrangement::Tabs: return "Tabs";
        case Arrangement::Vertical: return "Vertical";
        case Arrangement::Horizontal: return "Horizontal";
        case Arrangement::Grid: return "Grid";
        case Arrangement::UpH: return "UpH(" + std::to_string(count) + ")";
        case Arrangement::UpV: return "UpV(" + std::to_string(count) + ")";
        case Arrangement::ThreeStacked: return "ThreeStacked";
        case Arrangement::Four: return "Four";
        case Arrangement::Six: return "Six";
    }
    // Reached only by a value that is none of the enumerators, as each of them returns above.
    return "Tabs";
}

}  // namespace orvane
