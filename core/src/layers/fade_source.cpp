/*
 * Keeps one fade source in the session's tool state; a new one replaces the last and carries the
 * undo count read at that moment.
 */
#include "layers/fade_source.h"

namespace orvane {

void remember_fade_source(EditSession& session, LayerId layer, TileMap before, std::string label) {
    session.tool_state<FadeSource>() = FadeSource{std::move(label), layer, std::move(before),
                                                  session.history.undo_count()};
}

const FadeSource* fade_source(const EditSession& session) { return session.find_tool_state<FadeSource>(); }

}  // namespace orvane
