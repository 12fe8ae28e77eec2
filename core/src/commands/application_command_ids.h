#pragma once
// The ids the document command runner hands back to the application at once (NotCore):
// commands with a dialog or window of their own, or that need application state.
#include <span>
#include <string_view>

namespace orvane {

// The fixed list the runner answers before any lookup, in family order (95 ids).
std::span<const std::string_view> application_command_ids();
bool is_application_command_id(std::string_view id);

// The ids answered after the operation lookups (8 ids).
std::span<const std::string_view> late_application_command_ids();
bool is_late_application_command_id(std::string_view id);

}  // namespace orvane
