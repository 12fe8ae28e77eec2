#pragma once
// A labelled number field of the type panels: the value follows a drag at once (kept here
// while the drag lasts, since the panels read the text afresh every frame) and the change
// is final when the drag ends or the value was typed.
#include <optional>
#include <string>

namespace orvane {

enum class FieldChange { None, Live, Final };

// The field being dragged and its value meanwhile.
struct NumberFieldDrag {
    std::string id;
    float value = 0.f;
};

// `id` names the field (the toolkit id and the snapshot's control name); the label is
// translated; `value` is the shown value in and the new one out. Drawn in a table row:
// the label in the next column, the field in the one after it.
FieldChange labeled_number_field(const std::string& id, const char* label, float& value, int minimum, int maximum,
                                 const char* format, std::optional<NumberFieldDrag>& drag);

// The command that sets one field of the current text ("type.field.NAME=VALUE").
std::string text_field_command(const std::string& field, float value);

}  // namespace orvane
