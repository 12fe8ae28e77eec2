#pragma once
// The searchable drop-down of the installed font families, shared by the type options bar
// and the Character panel: the search rule (a lower-cased substring), the best match that
// Enter picks, and the drop-down itself.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/font_sample_rows.h"

namespace orvane {

// The names whose lower-cased form holds the trimmed, lower-cased query (all for an empty one).
std::vector<std::string> font_family_matches(const std::vector<std::string>& names, std::string_view search);

// What Enter picks among the matches: an exact match first, then not a symbol font, then a
// name beginning with the query, then the shortest; the first among equals. None for no match.
std::optional<std::string> best_font_family_match(const std::vector<std::string>& names, std::string_view search);

// The search text of the family drop-downs, kept while the program runs (the type bar's
// and the Character panel's list share it).
std::string& font_family_search_text();

// The drop-down (`id` its toolkit id, at most 400 px high): a family chosen that differs
// from `current`, else none. Choosing a family clears `search`. With a preview setting
// the rows scroll in their own area, each with its "Sample".
std::optional<std::string> font_family_combo(const char* id, float width, const std::string& current,
                                             std::string& search, FontPreviews& previews);

}  // namespace orvane
