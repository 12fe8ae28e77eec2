/*
 * Runs Desaturate, Last Filter and the numbered recent filters on the active layer. Each command
 * has a handler that does the whole work and a detach form that returns the pixel pass for running
 * apart from the session. The two forms look up their operation in the same way, so they must be
 * changed together. An empty detach result is no error: it leaves the work to the handler.
 */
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

// The edit guard comes before the lookup, so a layer whose pixels may not be changed is refused
// before a pass is made for it.
Result<DetachedLayerRun> detach_desaturate_active_layer(const EditSession& session) {
    ORVANE_TRY(ensure_active_pixels_editable(session));
    const Layer* layer = session.active_layer ? session.document.find_layer(*session.active_layer) : nullptr;
    if (!layer) return CoreError::message("no active layer");
    return detach_layer_pass(session, layer->id, "image.adjust.desaturate", "Desaturate", desaturate_pixel_pass);
}

// Built from the same detached run that the detach form returns, so both routes apply the same
// pass; an error from the detaching is handed on within the result.
Status desaturate_active_layer(EditSession& session) {
    return run_detached_layer_run(session, detach_desaturate_active_layer(session));
}

// The operation Last Filter repeats: the newest recent filter, else the session's last
// operation; none for a blur or sharpen command (or nothing to repeat).
std::optional<LastFilter> filter_to_repeat(const EditSession& session) {
    if (auto newest = recent_filter_at(0)) return LastFilter{newest->op_id, newest->params};
    return session.last_filter;
}

// Last Filter's run of a registry operation, taken apart; none for the others.
Result<std::optional<DetachedLayerRun>> detach_last_filter(const EditSession& session) {
    // None here covers two cases, a blur or sharpen command to repeat and nothing to repeat at
    // all; repeat_last_filter tells them apart.
    const std::optional<LastFilter> last = filter_to_repeat(session);
    if (!last) return std::optional<DetachedLayerRun>();
    return detach_filter_on_active_layer(session, last->op, last->params);
}

// The blur or sharpen record is reached only when the recent list is empty and the session has no
// last operation. With none of the three, the command succeeds and changes nothing.
Status repeat_last_filter(EditSession& session) {
    if (const std::optional<LastFilter> last = filter_to_repeat(session))
        return run_filter_on_active_layer(session, last->op, last->params);
    if (session.last_quick_filter) {
        // Copied first, so that the arguments do not refer into the session that the command is
        // about to change.
        const QuickFilterRecord last = *session.last_quick_filter;
        return run_blur_sharpen_command(session, last.command_id, last.first, last.second);
    }
    return {};
}

Status run_recent_filter(EditSession& session, std::string_view number) {
    // Text that is no number and a number past the end of the list both leave the entry empty and
    // give the same error.
    const auto index = parse_recent_filter_index(number);
    const auto entry = index ? recent_filter_at(*index) : std::nullopt;
    if (!entry) return CoreError::message("no such recent filter");
    return run_filter_on_active_layer(session, entry->op_id, entry->params);
}

// Repeats the lookup and the error of run_recent_filter, but reads a const session and returns the
// run instead of applying it.
Result<std::optional<DetachedLayerRun>> detach_recent_filter(const EditSession& session, std::string_view number) {
    const auto index = parse_recent_filter_index(number);
    const auto entry = index ? recent_filter_at(*index) : std::nullopt;
    if (!entry) return CoreError::message("no such recent filter");
    return detach_filter_on_active_layer(session, entry->op_id, entry->params);
}

}  // namespace

std::optional<uint64_t> parse_recent_filter_index(std::string_view text) {
    // std::from_chars takes no plus sign, so one is removed by hand: "+7" and "007" both give 7,
    // while "++7" and "+" give none.
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The digits are already checked, so what can still fail is the range: 18446744073709551615 is
    // accepted and 18446744073709551616 gives none.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void register_filter_commands() {
    register_document_command(
        "image.adjust.desaturate",
        {[](EditSession& session, const ParamMap&) { return desaturate_active_layer(session); },
         {},
         [](const EditSession& session, const ParamMap&) -> Result<std::optional<DetachedLayerRun>> {
             Result<DetachedLayerRun> run = detach_desaturate_active_layer(session);
             ORVANE_TRY(run);
             return std::optional<DetachedLayerRun>(std::move(run).value());
         }});
    register_document_command("filter.last",
                              {[](EditSession& session, const ParamMap&) { return repeat_last_filter(session); },
                               {},
                               [](const EditSession& session, const ParamMap&) { return detach_last_filter(session); }});
    // "filter.recent.filter.recent.0" names no recent filter.
    register_document_prefix(std::string(kRecentPrefix),
                             {[](EditSession& session, std::string_view number, const ParamMap&) {
                                  // The number arrives with the prefix taken off once, as the true
                                  // below asks; a repeated prefix therefore stays in the text and
                                  // fails the digit check.
                                  return run_recent_filter(session, number);
                              },
                               {},
                              true,
                              [](const EditSession& session, std::string_view number, const ParamMap&) {
                                  return detach_recent_filter(session, number);
                              }});
}

}  // namespace orvane
