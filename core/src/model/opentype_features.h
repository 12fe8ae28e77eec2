#pragma once
// The OpenType features of a text record (`TextMeta::ot`) as the Type menu switches them:
// tags such as "calt" turned on by their presence, and standard ligatures, which are on
// by default, turned off by "-liga".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// The tag a "type.opentype." command switches ("type.opentype.ligatures" → "liga",
// "contextual" "calt", "discretionary" "dlig", "swash" "swsh", "oldstyle" "onum",
// "stylistic" "salt", "titling" "titl", "ornaments" "ornm", "ordinals" "ordn",
// "fractions" "frac"); none for any other id.
std::optional<std::string> opentype_feature_tag_for_command(std::string_view id);

// Toggles the entry of `tag` ("-liga" for "liga", else the tag itself): removed when
// present, else appended at the end.
void toggle_opentype_feature(std::vector<std::string>& features, std::string_view tag);

// Whether `tag` is in effect for `features`: "liga" unless "-liga" is listed, any other
// tag when it is listed.
bool opentype_feature_on(const std::vector<std::string>& features, std::string_view tag);

}  // namespace orvane
