#pragma once
// The built-in table of interface texts: each English key with its Vietnamese text.
#include <span>
#include <string_view>

namespace orvane {

struct TextRow {
    std::string_view english;
    std::string_view vietnamese;
};

inline constexpr size_t kTextTableRows = 3191;

// All rows, in the table's fixed order.
std::span<const TextRow> translation_table();

}  // namespace orvane
