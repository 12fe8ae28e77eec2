#include "settings/settings.h"

#include <tuple>
#include <type_traits>

#include "base/json/json_record.h"
#include "settings/settings_records.h"

namespace orvane {

namespace {

// Texts that are not UTF-8 are written in their lossy form and floats that are not finite
// as null, so that one bad value never makes the whole file unwritable.
Result<std::string> settings_text(const Settings& settings, JsonStyle style) {
    return to_json_text(settings, style, JsonUnwritable::Substitute);
}

}  // namespace

const std::array<const char*, 37>& settings_keys() {
    static_assert(std::tuple_size_v<std::remove_cvref_t<decltype(JsonRecord<Settings>::fields())>> == 37);
    static const std::array<const char*, 37> keys = [] {
        std::array<const char*, 37> out{};
        const auto declared = json_record_keys<Settings>();
        for (size_t i = 0; i < out.size(); ++i) out[i] = declared[i].data();  // string literals
        return out;
    }();
    return keys;
}

Settings default_settings() { return Settings{}; }

bool Settings::same_saved_values(const Settings& other) const {
    auto a = settings_text(*this, JsonStyle::Compact), b = settings_text(other, JsonStyle::Compact);
    return a.ok() && b.ok() && *a == *b;
}

std::optional<Settings> parse_settings_text(std::string_view text) {
    auto settings = parse_json<Settings>(text);
    if (!settings.ok()) return std::nullopt;
    return std::move(settings).value();
}

std::string settings_file_text(const Settings& settings) {
    auto text = settings_text(settings, JsonStyle::Pretty);
    return text.ok() ? std::move(text).value() : std::string();
}

}  // namespace orvane
