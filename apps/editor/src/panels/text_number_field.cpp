/*
 * Draws one number field as two table cells and sorts its edits into live and final ones, then
 * offers the command text that carries such a value. The caller owns the `drag` slot, which
 * several fields can share because it records the id of the field in use.
 */
#include "panels/text_number_field.h"

#include <imgui.h>

#include <charconv>

#include "base/text/text_lookup.h"
#include "ui/control_rects.h"

namespace orvane {

FieldChange labeled_number_field(const std::string& id, const char* label, float& value, int minimum, int maximum,
                                 const char* format, std::optional<NumberFieldDrag>& drag) {
    // A long label wraps in its column rather than being cut; a short one stands level
    // with the field's text.
    ImGui::TableNextColumn();
    ImGui::AlignTextToFramePadding();
    ImGui::TextWrapped("%s", translate(label).c_str());
    ImGui::TableNextColumn();
    ImGui::SetNextItemWidth(-1.f);
    // A running drag goes on from its own value, not from `value`, which the caller may have read
    // afresh from the text.
    float v = drag && drag->id == id ? drag->value : value;
    const bool changed = ImGui::DragFloat(("##" + id).c_str(), &v, 1.f, float(minimum), float(maximum), format,
                                          ImGuiSliderFlags_AlwaysClamp);
    const bool active = ImGui::IsItemActive();
    const bool ended = ImGui::IsItemDeactivatedAfterEdit();
    note_control_rect(id);
    if (active) drag = NumberFieldDrag{id, v};
    else if (drag && drag->id == id) drag.reset();
    // Written back even without a change, so during a drag the caller gets the dragged value.
    value = v;
    if (ended || (changed && !active)) return FieldChange::Final;
    return changed ? FieldChange::Live : FieldChange::None;
}

std::string text_field_command(const std::string& field, float value) {
    char digits[32];
    // The shortest digits that read back as the same float, with a point in any locale: field
    // "size" and 12.5 give "type.field.size=12.5".
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    return "type.field." + field + "=" + std::string(digits, r.ptr);
}

}  // namespace orvane
