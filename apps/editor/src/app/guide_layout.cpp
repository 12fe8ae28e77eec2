#include "app/guide_layout.h"

#include <cstdint>
#include <optional>
#include <set>
#include <utility>

#include "ui/number_text.h"

namespace orvane {
namespace {

float number_or_zero(const std::string& text) { return parse_number_lenient(text).value_or(0.f); }

// A typed count: none or not above 0 is 0; the rest truncated, saturating at the top.
uint64_t cell_count(const std::string& text) {
    const std::optional<float> n = parse_number_lenient(text);
    if (!n || !(*n > 0.f)) return 0;
    if (*n >= 18446744073709551616.f) return UINT64_MAX;
    return uint64_t(*n);
}

// Both edges of each of n cells of the span between two margins, `gutter` apart.
void add_cells(std::vector<Guide>& out, bool vertical, const std::string& number, const std::string& gutter,
               float span, float lead, float trail) {
    const uint64_t n = cell_count(number);
    if (n == 0 || n > kMaxLayoutCells) return;
    const float g = number_or_zero(gutter);
    const float size = (span - trail - lead - float(n - 1) * g) / float(n);
    if (!(size > 0.f)) return;
    float at = lead;
    for (uint64_t i = 1; i <= n; ++i) {
        out.push_back(Guide{vertical, at});
        out.push_back(Guide{vertical, at + size});
        if (i < n) at = at + size + g;
    }
}

}  // namespace

GuideLayoutState new_guide_layout_defaults() { return GuideLayoutState{}; }

std::vector<Guide> guides_from_layout(const GuideLayoutState& s, float width, float height) {
    const auto margin = [&](const std::string& text) { return s.margin_on ? number_or_zero(text) : 0.f; };
    const float top = margin(s.margin_top), left = margin(s.margin_left);
    const float bottom = margin(s.margin_bottom), right = margin(s.margin_right);
    std::vector<Guide> out;
    if (s.columns_on) add_cells(out, true, s.column_number, s.column_gutter, width, left, right);
    if (s.rows_on) add_cells(out, false, s.row_number, s.row_gutter, height, top, bottom);
    if (s.margin_on) {
        out.push_back(Guide{false, top});
        out.push_back(Guide{true, left});
        out.push_back(Guide{false, height - bottom});
        out.push_back(Guide{true, width - right});
    }
    return dedup_guides(out);
}

std::vector<Guide> dedup_guides(const std::vector<Guide>& guides) {
    // A set, not a scan of the kept list: a layout of thousands of columns stays quick.
    std::set<std::pair<bool, float>> seen;
    std::vector<Guide> kept;
    for (const Guide& g : guides)
        if (seen.insert({g.vertical, g.pos}).second) kept.push_back(g);
    return kept;
}

}  // namespace orvane
