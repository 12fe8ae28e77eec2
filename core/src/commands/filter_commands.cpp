#include "commands/filter_commands.h"

#include <charconv>
#include <memory>

#include "commands/document_commands.h"
#include "image/blur_sharpen_command.h"
#include "image/filter_on_active_layer.h"
#include "image/recent_filters.h"
#include "layers/pixel_edit_guard.h"
#include "model/fade_record.h"
#include "model/undo_steps_pixels.h"
#include "ops/adjust/desaturate_pixel_pass.h"

namespace orvane {
namespace {

constexpr std::string_view kRecentPrefix = "filter.recent.";

Status desaturate_active_layer(EditSession& session) {
    ORVANE_TRY(ensure_active_pixels_editable(session));
    const Layer* layer = session.active_layer ? session.document.find_layer(*session.active_layer) : nullptr;
    if (!layer) return CoreError::message("no active layer");
    const LayerId id = layer->id;
    auto tiles = session.document.layer_tiles(id);
    ORVANE_TRY(tiles);
    const TileMap before = **tiles;
    const MaskTiles* selection = session.document.selection ? &*session.document.selection : nullptr;
    TileMap after = desaturate_pixel_pass(before, selection);
    ORVANE_TRY(session.execute(std::make_unique<ReplaceLayerTiles>(id, std::move(after), "Desaturate")));
    remember_fade_source(session, id, before, "Desaturate");
    return {};
}

Status repeat_last_filter(EditSession& session) {
    if (auto newest = recent_filter_at(0)) return run_filter_on_active_layer(session, newest->op_id, newest->params);
    if (session.last_filter) {
        const LastFilter last = *session.last_filter;
        return run_filter_on_active_layer(session, last.op, last.params);
    }
    if (session.last_quick_filter) {
        const QuickFilterRecord last = *session.last_quick_filter;
        return run_blur_sharpen_command(session, last.command_id, last.first, last.second);
    }
    return {};
}

Status run_recent_filter(EditSession& session, std::string_view number) {
    const auto index = parse_recent_filter_index(number);
    const auto entry = index ? recent_filter_at(*index) : std::nullopt;
    if (!entry) return CoreError::message("no such recent filter");
    return run_filter_on_active_layer(session, entry->op_id, entry->params);
}

}  // namespace

std::optional<uint64_t> parse_recent_filter_index(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void register_filter_commands() {
    register_document_command("image.adjust.desaturate",
                              {[](EditSession& session, const ParamMap&) { return desaturate_active_layer(session); },
                               {}});
    register_document_command("filter.last",
                              {[](EditSession& session, const ParamMap&) { return repeat_last_filter(session); }, {}});
    // "filter.recent.filter.recent.0" names no recent filter.
    register_document_prefix(std::string(kRecentPrefix),
                             {[](EditSession& session, std::string_view number, const ParamMap&) {
                                  return run_recent_filter(session, number);
                              },
                              {},
                              true});
}

}  // namespace orvane
