/*
 * Two tries at one text: the array reading wins, and a lone action is wrapped as a vector of one.
 */
#include "settings/action_file.h"

#include "settings/settings_records.h"

namespace orvane {

Result<std::vector<Action>> parse_action_file_text(std::string_view text) {
    auto list = parse_json<std::vector<Action>>(text);
    if (list.ok()) return list;
    auto one = parse_json<Action>(text);
    if (!one.ok()) return list.error();
    return std::vector<Action>{std::move(one).value()};
}

}  // namespace orvane
