#pragma once
// The Properties panel's section bodies that only queue commands or display: Align and
// Distribute, Quick Actions, and an adjustment's read-only Settings.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/param_map.h"
#include "model/param_spec.h"

namespace orvane {

class App;

// "Align:", then the align buttons and Distribute, 8 px apart, each greyed while its
// command cannot run.
void draw_align_section(App& app);

// Remove Background, Select Subject and Trim, wrapping onto further lines when narrow;
// each greyed while its command cannot run.
void draw_quick_actions(App& app);

// The Settings grid's rows: (translated label, value text) for every parameter with a
// labelled spec entry, in key order; none without a spec. A Curves point list replaces
// the five "Output at" values with what its composite curve maps those inputs to.
std::vector<std::pair<std::string, std::string>> adjustment_settings_rows(const ParamMap& params,
                                                                          const std::optional<OpSpec>& spec);

// A number as Settings shows it: whole when within 0.0001 of its integer part, else two
// decimals; "%" and "°" follow it directly, another unit after a space.
std::string adjustment_value_text(float value, const std::string& unit);

void draw_adjustment_settings(const ParamMap& params, const std::optional<OpSpec>& spec);

}  // namespace orvane
