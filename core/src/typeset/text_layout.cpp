/*
 * Lays out a text record as positioned glyphs and decoration bars. layout_text_lines resolves each
 * character's style and face, shapes whole paragraphs, measures advances, breaks lines and finally
 * places them, as columns for vertical text or as aligned or justified rows otherwise. The order
 * matters: shaping changes the glyph ids that the advances are read from, and breaking needs those
 * advances. text_overflows_box runs the same layout for its overflow flag alone, while
 * text_advance_width measures a plain string without shaping or breaking.
 */
#include "typeset/text_layout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <span>
#include <tuple>
#include <utility>

#include "base/text/text_lookup.h"
#include "base/utf8.h"
#include "typeset/run_shaping.h"

namespace orvane {

namespace {

constexpr uint16_t kRemovedGlyph = kRemovedGlyphId;
constexpr uint32_t kFractions = opentype_tag("frac");

// A null font records that the face could not be found or loaded.
struct LoadedFace {
    std::shared_ptr<const ParsedFont> font;
    bool faux_bold = false;
    bool faux_italic = false;
};

// The faces of one call, by (family, bold, italic); failures remembered too.
class CallFaces {
public:
    explicit CallFaces(FontRegistry& registry) : registry_(registry) {}
    const LoadedFace& get(const std::string& family, bool bold, bool italic) {
        const auto key = std::tuple{family, bold, italic};
        if (auto hit = faces_.find(key); hit != faces_.end()) return hit->second;
        LoadedFace face;
        if (const std::optional<FaceMatch> match = find_font_face(registry_, family, bold, italic)) {
            face.font = load_font_face(registry_, *match);
            face.faux_bold = match->faux_bold;
            face.faux_italic = match->faux_italic;
        }
        // Map entries stay where they are when others are added, so a reference returned earlier
        // remains valid while a fallback face is looked up.
        return faces_.emplace(key, std::move(face)).first->second;
    }

private:
    FontRegistry& registry_;
    std::map<std::tuple<std::string, bool, bool>, LoadedFace> faces_;
};

// One character through the whole layout. c is kept after shaping, because line breaking,
// justification and the skipping of white space go by the character and not by the glyph id.
// advance is in pixels and stays 0 for a glyph that shaping removed.
struct Glyph {
    char32_t c = 0;
    std::shared_ptr<const ParsedFont> face;
    float size = 0.f;
    Rgb color;
    bool faux_bold = false, faux_italic = false, underline = false, strike = false;
    uint16_t glyph = 0;
    float advance = 0.f;
};

// ascent and descent are both distances from the baseline, descent counted downwards with the line
// gap included.
struct Line {
    std::vector<Glyph> glyphs;
    float width = 0.f, ascent = 0.f, descent = 0.f;
    bool first_of_paragraph = false, last_of_paragraph = false;
};

// The last matching run wins where runs overlap. The end is computed in 64 bits so that a large
// start plus length cannot wrap.
const TextRun* run_at(const TextMeta& meta, uint32_t p) {
    const TextRun* found = nullptr;
    for (const TextRun& r : meta.runs)
        if (r.start <= p && uint64_t(p) < uint64_t(r.start) + r.len) found = &r;
    return found;
}

// ParsedFont::parse refuses faces where this would be zero or negative, so it can be divided by.
float em_span(const ParsedFont& f) { return float(int32_t(f.ascender()) - int32_t(f.descender())); }
// The pixel size of a face at a size in points, in the form every width is measured in.
float pixel_scale(const ParsedFont& f, float size) {
    // The pixel height of ascender to descender. Widths are then units × px / em_span: with 1000
    // units per em and a span of 1200, px is 1.2 times the size in pixels, and an advance of 600
    // comes to 0.6 times that size.
    return size * kPixelsPerPoint * em_span(f) / float(f.units_per_em());
}
float round_half_away(float v) { return std::round(v); }

// The features a text record asks for: standard and contextual ligatures unless "-liga",
// then every other four-character entry in list order.
std::vector<uint32_t> requested_features(const TextMeta& meta) {
    std::vector<uint32_t> tags;
    // "-liga" switches off both kinds of ligature.
    if (std::find(meta.ot.begin(), meta.ot.end(), "-liga") == meta.ot.end()) tags = {opentype_tag("liga"), opentype_tag("clig")};
    for (const std::string& entry : meta.ot)
        if (entry.size() == 4 && entry != "liga") tags.push_back(opentype_tag(entry));
    return tags;
}

bool ascii_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

// [first, last] of each digits-slash-digits run of a paragraph, in order.
std::vector<std::pair<size_t, size_t>> fraction_ranges(const std::vector<Glyph>& para) {
    std::vector<std::pair<size_t, size_t>> ranges;
    // The slash needs a digit on either side, so the first and last characters are not tried. In
    // "a12/34" it stands at 3 and the range is [1, 5].
    for (size_t i = 1; i + 1 < para.size(); ++i) {
        if ((para[i].c != U'/' && para[i].c != U'\u2044') || !ascii_digit(para[i - 1].c) || !ascii_digit(para[i + 1].c))
            continue;
        size_t first = i - 1, last = i + 1;
        while (first > 0 && ascii_digit(para[first - 1].c)) --first;
        while (last + 1 < para.size() && ascii_digit(para[last + 1].c)) ++last;
        ranges.emplace_back(first, last);
    }
    return ranges;
}

// Relies on shaping keeping the number of ids, so that each one returns to its own character.
void shape_glyphs(const ParsedFont& face, std::span<const uint32_t> features, std::vector<Glyph>& para, size_t first,
                  size_t end) {
    std::vector<uint16_t> ids;
    for (size_t i = first; i < end; ++i) ids.push_back(para[i].glyph);
    shape_text_run(face, features, ids);
    for (size_t i = first; i < end; ++i) para[i].glyph = ids[i - first];
}

// Each run of one face: its fractions under 'frac' alone, then the whole run under the
// other features.
void shape_paragraph(std::span<const uint32_t> features, std::vector<Glyph>& para) {
    std::vector<uint32_t> others;
    for (const uint32_t t : features)
        if (t != kFractions) others.push_back(t);
    // Something was filtered out of the list, so 'frac' was requested.
    const bool fractions = others.size() != features.size();
    const std::vector<std::pair<size_t, size_t>> ranges =
        fractions ? fraction_ranges(para) : std::vector<std::pair<size_t, size_t>>{};
    const uint32_t frac_only[] = {kFractions};
    for (size_t start = 0; start < para.size();) {
        // Runs are split by face alone; a change of size or colour does not keep a ligature from
        // forming.
        size_t end = start + 1;
        while (end < para.size() && para[end].face == para[start].face) ++end;
        for (const auto& [first, last] : ranges)
            if (first >= start && last < end) shape_glyphs(*para[start].face, frac_only, para, first, last + 1);
        shape_glyphs(*para[start].face, others, para, start, end);
        start = end;
    }
}

// Appends at least one line, even for an empty paragraph, which is what keeps blank lines in the
// text. Vertical text and text without a box width become one line per paragraph.
void break_paragraph(const TextMeta& meta, std::vector<Glyph> glyphs, std::vector<Line>& lines) {
    const size_t first_line = lines.size();
    const bool wraps = meta.box_width > 0.f && !meta.vertical;
    if (!wraps) {
        lines.push_back(Line{std::move(glyphs)});
    } else {
        std::vector<Glyph> current;
        float width = 0.f;
        for (Glyph& g : glyphs) {
            float limit = meta.box_width - meta.indent_left - meta.indent_right;
            if (lines.size() == first_line) limit -= meta.indent_first;
            // A space never causes a break, it may hang over the edge. A glyph wider than the
            // limit still gets its place, because an empty line is never broken.
            if (width + g.advance > limit && !current.empty() && g.c != U' ') {
                // Breaks at the last space, which goes to neither line. With a limit of 50 and
                // advances of 10, "aaa bbb" overflows at the second b: "aaa" is finished and the
                // first b starts the next line with a width of 10.
                auto space = std::find_if(current.rbegin(), current.rend(), [](const Glyph& x) { return x.c == U' '; });
                if (space != current.rend()) {
                    // base() points one past the element a reverse iterator stands for, so one
                    // step back is the space itself.
                    const auto at = space.base() - 1;
                    std::vector<Glyph> rest(std::make_move_iterator(at + 1), std::make_move_iterator(current.end()));
                    current.erase(at, current.end());
                    lines.push_back(Line{std::move(current)});
                    current = std::move(rest);
                    width = 0.f;
                    for (const Glyph& x : current) width += x.advance;
                } else {
                    // No space to break at, so the word is split before the glyph that does not
                    // fit.
                    lines.push_back(Line{std::move(current)});
                    current.clear();
                    width = 0.f;
                }
            }
            width += g.advance;
            current.push_back(std::move(g));
        }
        lines.push_back(Line{std::move(current)});
    }
    lines[first_line].first_of_paragraph = true;
    lines.back().last_of_paragraph = true;
}

}  // namespace

// Returns nothing as soon as the face of any character, or the record's own face, cannot be
// loaded. A character that merely lacks a glyph does not fail the layout.
std::optional<TextLayout> layout_text_lines(FontRegistry& registry, const TextMeta& meta, bool kerning) {
    CallFaces faces(registry);
    const std::string text = meta.caps != 0 ? uppercase_text(meta.text) : meta.text;

    // Characters with their resolved styles, split into paragraphs at line feeds.
    std::vector<std::vector<Glyph>> paragraphs(1);
    std::string_view rest = text;
    uint32_t p = 0;
    while (!rest.empty()) {
        char32_t c = 0;
        rest.remove_prefix(decode_utf8_lossy(rest, c));
        const TextRun* run = run_at(meta, p);
        // Run positions count UTF-16 units: a character beyond 0xFFFF takes two, so after one at
        // position 0 the next stands at 2. Line feeds count as well.
        p += c < 0x10000 ? 1 : 2;
        const std::string& family = run && run->font ? *run->font : meta.font;
        const bool bold = run && run->bold ? *run->bold : meta.bold;
        const bool italic = run && run->italic ? *run->italic : meta.italic;
        float size = run && run->size ? *run->size : meta.size;
        if (meta.script != 0) size *= 0.583f;
        size = std::max(size, 0.5f);
        const LoadedFace& face = faces.get(family, bold, italic);
        if (!face.font) return std::nullopt;
        if (c == U'\n') {
            paragraphs.emplace_back();
            continue;
        }
        Glyph g;
        g.c = c;
        g.face = face.font;
        g.size = size;
        g.color = run && run->color ? *run->color : meta.color;
        g.faux_bold = face.faux_bold || meta.antialias == 3;
        g.faux_italic = face.faux_italic;
        g.underline = run && run->underline ? *run->underline : meta.underline;
        g.strike = run && run->strike ? *run->strike : meta.strike;
        g.glyph = g.face->glyph_id(c);
        if (g.glyph == 0 && !is_white_space(c)) {
            // Tries the regular fallback face for this one character. If that has no glyph either,
            // the character keeps glyph 0 of its own face.
            const LoadedFace& fallback = faces.get(fallback_font_family(registry), false, false);
            if (fallback.font)
                if (const uint16_t id = fallback.font->glyph_id(c); id != 0) {
                    g.face = fallback.font;
                    g.glyph = id;
                }
        }
        paragraphs.back().push_back(std::move(g));
    }
    const float base_size = std::max(meta.size, 0.5f);
    // Needed even when runs style every character, as it gives empty lines their height and
    // vertical text its step.
    const LoadedFace& base = faces.get(meta.font, meta.bold, meta.italic);
    if (!base.font) return std::nullopt;
    const VerticalMetrics base_metrics = font_vertical_metrics_px(*base.font, base_size);

    // Vertical text keeps one glyph per character, as each takes a cell of its own.
    if (!meta.vertical) {
        const std::vector<uint32_t> features = requested_features(meta);
        for (std::vector<Glyph>& para : paragraphs) shape_paragraph(features, para);
    }

    // Advances, with tracking and the previous pair's kerning.
    const float tracking_px = meta.tracking / 1000.f * meta.size;
    for (std::vector<Glyph>& para : paragraphs) {
        for (size_t i = 0; i < para.size(); ++i) {
            Glyph& g = para[i];
            if (g.glyph == kRemovedGlyph) continue;
            const ParsedFont& f = *g.face;
            const float px = pixel_scale(f, g.size);
            if (kerning && i > 0) {
                Glyph& prev = para[i - 1];
                // Kerning applies only between neighbours of the same face and pixel size. It is
                // added to the previous glyph's advance, which the pass before this one has
                // already set.
                if (prev.glyph != kRemovedGlyph && prev.face == g.face && pixel_scale(*prev.face, prev.size) == px)
                    prev.advance += float(f.kerning(prev.glyph, g.glyph)) * px / em_span(f);
            }
            // The vertical branch places glyphs by their index and does not use advances.
            g.advance = meta.vertical ? 0.f : float(f.advance(g.glyph)) * px / em_span(f) + tracking_px;
        }
    }

    std::vector<Line> lines;
    for (std::vector<Glyph>& para : paragraphs) break_paragraph(meta, std::move(para), lines);
    for (Line& line : lines) {
        // Trailing spaces do not count towards the width, so they do not shift centred or
        // right-aligned lines.
        const auto last = std::find_if(line.glyphs.rbegin(), line.glyphs.rend(), [](const Glyph& g) { return g.c != U' '; });
        float width = 0.f;
        for (auto it = line.glyphs.begin(); it != last.base(); ++it) width += it->advance;
        // Tracking belongs between glyphs, so the share after the last one is taken off. For a
        // line of spaces this may go below zero, hence the clamp.
        if (!line.glyphs.empty()) width -= tracking_px;
        line.width = std::max(width, 0.f);
        if (line.glyphs.empty()) {
            line.ascent = std::max(0.f, base_metrics.ascent);
            line.descent = std::max(0.f, base_metrics.line_gap - base_metrics.descent);
        }
        for (const Glyph& g : line.glyphs) {
            const VerticalMetrics m = font_vertical_metrics_px(*g.face, g.size);
            line.ascent = std::max(line.ascent, m.ascent);
            // The font's descent is negative below the baseline: a descent of -4 with a gap of 1
            // gives 5.
            line.descent = std::max(line.descent, m.line_gap - m.descent);
        }
    }

    TextLayout out;
    // The share of the free space that goes to the left of a line: none, half or all of it.
    const float f = meta.align == 0 ? 0.f : meta.align == 1 ? 0.5f : 1.f;
    const auto emit = [&](const Glyph& g, float x, float y) {
        out.glyphs.push_back(PositionedGlyph{g.face, g.size, g.color, g.faux_bold, g.faux_italic, g.underline,
                                             g.strike, x, y, g.glyph});
    };

    if (meta.vertical) {
        // One step serves both the distance between characters and the distance between columns.
        const float step = meta.leading > 0.f
                               ? meta.leading
                               : std::ceil(base_metrics.ascent - base_metrics.descent + base_metrics.line_gap);
        for (size_t k = 0; k < lines.size(); ++k) {
            // The columns run from right to left, one for each paragraph.
            const float xk = meta.x - float(k) * step;
            for (size_t j = 0; j < lines[k].glyphs.size(); ++j) {
                const Glyph& g = lines[k].glyphs[j];
                // A skipped character still takes its cell, because j counts it.
                if (is_white_space(g.c) || g.glyph == kRemovedGlyph) continue;
                const float px = pixel_scale(*g.face, g.size);
                const float h_advance = float(g.face->advance(g.glyph)) * px / em_span(*g.face);
                // Half the glyph's horizontal advance to the left, which centres it on the
                // column's axis.
                emit(g, xk - 0.5f * h_advance, meta.y + float(j) * step);
            }
        }
        return out;
    }

    const bool box = meta.box_width > 0.f;
    float widest = 0.f;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    const float W = box ? meta.box_width : widest;
    // In point text x is the anchor of the alignment. Centred at x = 200 with a widest line of
    // 101, the shift of 50.5 rounds to 51 and the text starts at 149.
    const float x_left = box ? meta.x : meta.x - round_half_away(f * W);
    const float script_offset = meta.script == 1 ? 0.333f * meta.size : meta.script == 2 ? -0.333f * meta.size : 0.f;
    // y grows downwards, so a positive baseline shift or script offset raises the text.
    float y = meta.y - meta.baseline - script_offset;
    // meta.y is the first baseline, so the box begins one ascent above it; half a pixel of
    // tolerance absorbs rounding. With y = 100, an ascent of 20 and a height of 50 the limit is
    // 130.5.
    const float box_bottom = lines.empty() ? 0.f : meta.y - lines[0].ascent + meta.box_height + 0.5f;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (i > 0) {
            // Without a set leading the previous descent and this ascent are added and rounded up:
            // 5.2 + 14.1 gives 20.
            y += meta.leading > 0.f ? meta.leading : std::ceil(lines[i - 1].descent + line.ascent);
            if (line.first_of_paragraph) y += meta.space_before + meta.space_after;
        }
        // The first line that does not fit ends the layout, and the lines after it are not placed
        // either.
        if (box && meta.box_height > 0.f && line.descent + y > box_bottom) {
            out.overflow = true;
            break;
        }
        const float first_indent = line.first_of_paragraph ? meta.indent_first : 0.f;
        const float offset = box ? meta.indent_left + first_indent : 0.f;
        const float available = box ? meta.box_width - meta.indent_left - meta.indent_right - first_indent : W;
        // A line wider than the room starts at the left edge instead of sticking out on that side.
        float start = x_left + offset + std::max(f * (available - line.width), 0.f);
        float extra = 0.f;
        const auto spaces = std::count_if(line.glyphs.begin(), line.glyphs.end(), [](const Glyph& g) { return g.c == U' '; });
        // The last line of a paragraph stays ragged unless justify is 4. Justified lines start at
        // the left whatever the alignment: 200 pixels of room, a width of 170 and three spaces
        // give 10 extra for each.
        if (meta.justify != 0 && spaces > 0 && box && (meta.justify == 4 || !line.last_of_paragraph)) {
            start = x_left + offset;
            extra = std::max(available - line.width, 0.f) / float(spaces);
        }
        float pen = start;
        for (const Glyph& g : line.glyphs) {
            if (!is_white_space(g.c) && g.glyph != kRemovedGlyph) emit(g, pen, y);
            pen += g.advance + (g.c == U' ' ? extra : 0.f);
        }
        float pen2 = start;
        for (const Glyph& g : line.glyphs) {
            // A fifteenth of the size but at least one pixel: size 30 gives 2, size 10 gives 1.
            const float thickness = std::max(g.size / 15.f, 1.f);
            if (g.underline) out.decorations.push_back({pen2, y + 0.1f * g.size, g.advance, thickness, g.color});
            if (g.strike) out.decorations.push_back({pen2, y - 0.28f * g.size, g.advance, thickness, g.color});
            pen2 += g.advance;
        }
    }
    return out;
}

// Without a usable font there is no layout, and this counts as not overflowing.
bool text_overflows_box(FontRegistry& registry, const TextMeta& meta) {
    const std::optional<TextLayout> layout = layout_text_lines(registry, meta, true);
    return layout && layout->overflow;
}

// The width on a single line, with kerning but without ligatures, tracking or a fallback face: a
// missing character counts with the advance of glyph 0. None when the face cannot be loaded.
std::optional<float> text_advance_width(FontRegistry& registry, const std::string& family, bool bold, bool italic,
                                        float size_points, const std::string& text) {
    const std::optional<FaceMatch> match = find_font_face(registry, family, bold, italic);
    const std::shared_ptr<const ParsedFont> font = match ? load_font_face(registry, *match) : nullptr;
    if (!font) return std::nullopt;
    const float px = pixel_scale(*font, size_points);
    float width = 0.f;
    uint16_t previous = 0;
    // Glyph 0 is a real id, so a flag rather than previous == 0 tells that there is no pair yet.
    bool first = true;
    for (std::string_view rest = text; !rest.empty();) {
        char32_t c = 0;
        rest.remove_prefix(decode_utf8_lossy(rest, c));
        const uint16_t g = font->glyph_id(c);
        width += float(font->advance(g)) * px / em_span(*font);
        if (!first) width += float(font->kerning(previous, g)) * px / em_span(*font);
        previous = g;
        first = false;
    }
    return width;
}

}  // namespace orvane
