#pragma once
// Changing entries of the document's information map as undo steps (each step holds the
// whole map, so undo and redo restore it exactly), and the two records that are nothing
// but entries: the assigned working-space profile and the measurement scale.
#include <cstdint>
#include <optional>
#include <string>

#include "base/result.h"
#include "model/edit_session.h"
#include "model/undo_command.h"

namespace orvane {

// The step setting "mode" to the name (removing it for none); not committed.
UndoCommandPtr make_set_color_mode_command(const EditSession& session, std::optional<std::string> mode,
                                           std::string label);

// Sets the key (removes it for none) as one step, recorded even when nothing changes.
Status set_or_clear_document_info(EditSession& session, const std::string& key, std::optional<std::string> value,
                                  std::string label);
Status set_document_info(EditSession& session, const std::string& key, std::string value, std::string label);

// "Assign Profile": sets "profile" to the working space's name (none, for sRGB, removes
// it) without touching pixels; recorded even when the entry already holds it.
Status assign_profile(EditSession& session, std::optional<std::string> profile_name);

// "Set Measurement Scale": unit 0 removes "scale"; otherwise "scale" becomes
// "<pixels> <length> <unit word>", an index above 5 writing "Pixels".
Status set_measurement_scale(EditSession& session, float pixel_length, float logical_length, uint32_t unit);

// A number in the shortest decimal that reads back to the same float, without exponent
// and without a fraction when whole ("72", "0.001", "2.54").
std::string shortest_decimal_text(float value);

}  // namespace orvane
