/*
 * Keeps one fade record per session and hands it back only while the history's newest serial
 * equals the one stored with it.
 */
#include "model/fade_record.h"

#include <utility>

#include "model/edit_session.h"

namespace orvane {

void remember_fade_source(EditSession& session, LayerId layer, TileMap pixels, std::string label) {
    session.tool_state<FadeRecord>() =
        FadeRecord{std::move(label), std::move(pixels), layer, session.history.newest_serial()};
}

const FadeRecord* current_fade_record(const EditSession& session) {
    const FadeRecord* record = session.find_tool_state<FadeRecord>();
    // A stored serial of 0 never counts, even if the history reports 0 too.
    if (!record || record->history_serial == 0 || record->history_serial != session.history.newest_serial())
        return nullptr;
    return record;
}

}  // namespace orvane
