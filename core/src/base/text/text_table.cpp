#include "base/text/text_table.h"

namespace orvane {
namespace {

// The rows live in four data files, kept in table order.
constexpr TextRow kRows[] = {
#include "base/text/rows_1.inc"
#include "base/text/rows_2.inc"
#include "base/text/rows_3.inc"
#include "base/text/rows_4.inc"
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == kTextTableRows);

}  // namespace

std::span<const TextRow> translation_table() { return kRows; }

}  // namespace orvane
