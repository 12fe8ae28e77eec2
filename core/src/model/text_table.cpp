#include "model/text_table.h"

namespace orvane {
namespace {

// The rows live in four data files, kept in table order.
constexpr TextRow kRows[] = {
#include "model/text_table/rows_1.inc"
#include "model/text_table/rows_2.inc"
#include "model/text_table/rows_3.inc"
#include "model/text_table/rows_4.inc"
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == kTextTableRows);

}  // namespace

std::span<const TextRow> translation_table() { return kRows; }

}  // namespace orvane
