// A loaded face through FreeType: the parser of the font tables, read unscaled and
// unhinted so that every measure is in font units and the same on every machine.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <mutex>

#include "typeset/face_lookup.h"

namespace orvane {

// Owns the FreeType objects. The face goes before the library it belongs to, and either may still
// be null when parse gave up half-way.
struct ParsedFont::Handles {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // FreeType keeps one glyph slot per face: loads are serialised.
    mutable std::mutex mutex;
    ~Handles() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

// Defined here because destroying the handles needs the complete Handles type.
ParsedFont::~ParsedFont() = default;

std::shared_ptr<const ParsedFont> ParsedFont::parse(std::vector<uint8_t> bytes, uint32_t index) {
    std::shared_ptr<ParsedFont> font(new ParsedFont());
    // FreeType reads the face from this buffer without copying it, so the bytes are stored before
    // the face is opened and must stay unchanged while it lives.
    font->bytes_ = std::move(bytes);
    font->handles_ = std::make_unique<Handles>();
    Handles& h = *font->handles_;
    if (FT_Init_FreeType(&h.library) != 0) return nullptr;
    // FreeType takes the bits above the low 16 of a face index as a named instance, so larger
    // indices are refused. On every failure the Handles destructor releases what was opened.
    if (index > 0xFFFF || FT_New_Memory_Face(h.library, font->bytes_.data(), FT_Long(font->bytes_.size()),
                                             FT_Long(index), &h.face) != 0)
        return nullptr;
    // Bitmap-only faces have no outlines to read, and units_per_EM is a divisor when sizes are
    // scaled.
    if (!FT_IS_SCALABLE(h.face) || h.face->units_per_EM == 0) return nullptr;
    font->index_ = index;
    font->upem_ = h.face->units_per_EM;
    font->ascender_ = h.face->ascender;
    font->descender_ = h.face->descender;
    if (const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(h.face, FT_SFNT_HHEA)))
        font->line_gap_ = hhea->Line_Gap;
    // A face whose ascender equals its descender would divide by zero in every measure.
    if (font->ascender_ - font->descender_ <= 0) return nullptr;
    return font;
}

uint16_t ParsedFont::glyph_id(char32_t c) const {
    std::lock_guard lock(handles_->mutex);
    const FT_UInt g = FT_Get_Char_Index(handles_->face, FT_ULong(c));
    // 0xFFFF is kept free because shaping uses it to mark removed glyphs; an id that high becomes
    // 0, the missing glyph.
    return g > 0xFFFE ? 0 : uint16_t(g);
}

int32_t ParsedFont::advance(uint16_t glyph) const {
    std::lock_guard lock(handles_->mutex);
    FT_Fixed a = 0;
    // With FT_LOAD_NO_SCALE the advance comes in font units rather than 16.16 pixels, so it needs
    // no shift.
    if (FT_Get_Advance(handles_->face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING, &a) != 0) return 0;
    return int32_t(a);
}

int32_t ParsedFont::kerning(uint16_t left, uint16_t right) const {
    std::lock_guard lock(handles_->mutex);
    if (!FT_HAS_KERNING(handles_->face)) return 0;
    FT_Vector k{0, 0};
    if (FT_Get_Kerning(handles_->face, left, right, FT_KERNING_UNSCALED, &k) != 0) return 0;
    return int32_t(k.x);
}

GlyphOutline ParsedFont::outline(uint16_t glyph) const {
    // Loading overwrites the face's single glyph slot, so the lock is held until the points are
    // copied out.
    std::lock_guard lock(handles_->mutex);
    GlyphOutline out;
    FT_Face face = handles_->face;
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return out;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return out;
    const FT_Outline& o = face->glyph->outline;
    if (o.n_points <= 0 || o.n_contours <= 0) return out;
    out.xs.reserve(size_t(o.n_points));
    out.ys.reserve(size_t(o.n_points));
    for (int i = 0; i < o.n_points; ++i) {
        out.xs.push_back(float(o.points[i].x));
        out.ys.push_back(float(o.points[i].y));
        // Only the low bits of a tag tell the point's kind; the macro masks off the others.
        const int tag = FT_CURVE_TAG(o.tags[i]);
        out.tags.push_back(tag == FT_CURVE_TAG_ON      ? GlyphOutline::Tag::On
                           : tag == FT_CURVE_TAG_CUBIC ? GlyphOutline::Tag::Cubic
                                                       : GlyphOutline::Tag::Conic);
    }
    // FreeType gives the index of each contour's last point, inclusive, which is the form
    // walk_outline expects.
    for (int c = 0; c < o.n_contours; ++c) out.contour_ends.push_back(uint32_t(o.contours[c]));
    FT_BBox box;
    // The control box encloses the off-curve points too, so it may be larger than the ink itself.
    FT_Outline_Get_CBox(&o, &box);
    out.min_x = float(box.xMin);
    out.min_y = float(box.yMin);
    out.max_x = float(box.xMax);
    out.max_y = float(box.yMax);
    return out;
}

}  // namespace orvane
