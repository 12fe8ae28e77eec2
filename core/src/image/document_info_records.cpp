/*
 * Edits the document's information map through undo steps. Each change copies the whole map,
 * alters one key in the copy and wraps it in a DocInfoStep, so the live map is not written here.
 * The setters share set_or_clear_document_info, which executes its step on the session; the
 * colour-mode command is instead returned for the caller to execute.
 */
#include "image/document_info_records.h"

#include <array>
#include <charconv>
#include <memory>

#include "model/undo_steps_document.h"

namespace orvane {
namespace {

constexpr std::array<const char*, 6> kMeasurementUnits = {"Pixels", "Inches", "Centimeters",
                                                          "Millimeters", "Points", "Picas"};

}  // namespace

// The map is copied when the command is made, so information changed between making and executing
// it would be overwritten by the older copy.
UndoCommandPtr make_set_color_mode_command(const EditSession& session, std::optional<std::string> mode,
                                           std::string label) {
    DocumentInfo info = session.document.info;
    if (mode)
        info["mode"] = std::move(*mode);
    else
        info.erase("mode");
    return std::make_unique<DocInfoStep>(std::move(label), std::move(info));
}

Status set_or_clear_document_info(EditSession& session, const std::string& key, std::optional<std::string> value,
                                  std::string label) {
    DocumentInfo info = session.document.info;
    if (value)
        info[key] = std::move(*value);
    else
        info.erase(key);
    return session.execute(std::make_unique<DocInfoStep>(std::move(label), std::move(info)));
}

// The plain string becomes an engaged optional, so an empty value is stored as an entry and does
// not remove the key.
Status set_document_info(EditSession& session, const std::string& key, std::string value, std::string label) {
    return set_or_clear_document_info(session, key, std::move(value), std::move(label));
}

Status assign_profile(EditSession& session, std::optional<std::string> profile_name) {
    return set_or_clear_document_info(session, "profile", std::move(profile_name), "Assign Profile");
}

Status set_measurement_scale(EditSession& session, float pixel_length, float logical_length, uint32_t unit) {
    std::optional<std::string> scale;
    if (unit != 0) {
        // Unit 0 means removal, so "Pixels" at index 0 is reached only through an index beyond the
        // table. Lengths 72 and 2.54 with unit 2 give "72 2.54 Centimeters".
        const char* word = unit < kMeasurementUnits.size() ? kMeasurementUnits[unit] : kMeasurementUnits[0];
        scale = shortest_decimal_text(pixel_length) + " " + shortest_decimal_text(logical_length) + " " + word;
    }
    return set_or_clear_document_info(session, "scale", std::move(scale), "Set Measurement Scale");
}

std::string shortest_decimal_text(float value) {
    // Fixed notation with no precision given is the shortest text that reads back.
    std::array<char, 64> buf{};
    // std::to_chars ignores the locale, so the separator is a point everywhere and the stored text
    // does not vary by system. It writes no terminating zero, hence the string is built up to
    // `end`.
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(buf.data(), end);
}

}  // namespace orvane
