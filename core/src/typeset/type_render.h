#pragma once
// Type rendering: a text record laid out, its glyphs filled with anti-aliased coverage
// (faux bold and italic where the face lacks them, the anti-aliasing mode applied),
// composited in their colours with the underline and strikethrough bars, then turned and
// scaled about the text's anchor. The result is what a type layer's pixels hold.
#include <cstdint>
#include <vector>

#include "base/result.h"
#include "model/text_meta.h"
#include "typeset/text_layout.h"

namespace orvane {

// 8-bit RGBA, straight alpha, rows top to bottom; at least 1 × 1.
struct TypeBitmap {
    std::vector<uint8_t> rgba;
    int32_t left = 0;  // document position of the top-left pixel
    int32_t top = 0;
    uint32_t width = 1;
    uint32_t height = 1;
};

// The text's user message when no face can be found for it.
inline constexpr const char* kNoFontForTypeText = "No font could be found for the type";

// Laid out with kerning and rasterised. Errors: kNoFontForTypeText, "the area is too
// large to process" when the picture would pass the dense-buffer limit, and
// edit_memory_refusal when its buffers would need more than document_memory_budget.
Result<TypeBitmap> render_text_meta(FontRegistry& registry, const TextMeta& meta);
Result<TypeBitmap> render_text_meta(const TextMeta& meta);
// The same without kerning.
Result<TypeBitmap> render_text_meta_unkerned(FontRegistry& registry, const TextMeta& meta);

Result<TypeBitmap> rasterize_text_lines(const TextMeta& meta, const TextLayout& layout);

}  // namespace orvane
