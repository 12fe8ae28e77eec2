/*
 * Maps menu command ids to feature tags and switches those tags in a list of strings owned by the
 * caller. The lookup yields a tag, and toggling and querying take that tag; both turn it into a
 * list entry through the same helper, so they agree on what is stored.
 */
#include "model/opentype_features.h"

#include <algorithm>
#include <array>
#include <utility>

namespace orvane {

namespace {

constexpr std::string_view kPrefix = "type.opentype.";
constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kTags = {{{"ligatures", "liga"},
                                                                                 {"contextual", "calt"},
                                                                                 {"discretionary", "dlig"},
                                                                                 {"swash", "swsh"},
                                                                                 {"oldstyle", "onum"},
                                                                                 {"stylistic", "salt"},
                                                                                 {"titling", "titl"},
                                                                                 {"ornaments", "ornm"},
                                                                                 {"ordinals", "ordn"},
                                                                                 {"fractions", "frac"}}};

// Ligatures are stored inverted: an empty list leaves "liga" on but "calt" off, and only "-liga"
// records a change from that default.
std::string entry_for(std::string_view tag) { return tag == "liga" ? std::string("-liga") : std::string(tag); }

}  // namespace

std::optional<std::string> opentype_feature_tag_for_command(std::string_view id) {
    if (!id.starts_with(kPrefix)) return std::nullopt;
    // The prefix test keeps this offset within the id; an id that is just the prefix leaves an
    // empty name, which matches no row.
    const std::string_view name = id.substr(kPrefix.size());
    for (const auto& [command, tag] : kTags)
        if (command == name) return std::string(tag);
    return std::nullopt;
}

void toggle_opentype_feature(std::vector<std::string>& features, std::string_view tag) {
    const std::string entry = entry_for(tag);
    const auto found = std::find(features.begin(), features.end(), entry);
    // Only the first match goes, so a list holding "calt" twice still has it on after one toggle.
    if (found != features.end()) features.erase(found);
    else features.push_back(entry);
}

bool opentype_feature_on(const std::vector<std::string>& features, std::string_view tag) {
    const bool listed = std::find(features.begin(), features.end(), entry_for(tag)) != features.end();
    return tag == "liga" ? !listed : listed;
}

}  // namespace orvane
