#pragma once
// Spelling of type layers through hunspell: the misspelt words of a text, and the Check
// Spelling dialog that walks them layer by layer.
#include <string>
#include <string_view>
#include <vector>

#include "app/type_edit.h"
#include "base/result.h"

namespace orvane {

// The dictionary of the interface language: Vietnamese when the interface is Vietnamese
// and its dictionary is installed, else US English. "spell checker: …" when none loads.
Result<std::vector<SpellIssue>> check_spelling(std::string_view text, bool vietnamese);

// The first issue at or after `position` whose word is not ignored.
std::optional<SpellIssue> next_spell_check_word(const std::vector<SpellIssue>& issues, size_t position,
                                                const std::set<std::string>& ignored, std::string_view text);

}  // namespace orvane
