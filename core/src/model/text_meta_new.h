#pragma once
// A text record from its six required values, every other field as the reader leaves
// it when the file omits it: the one place the record's defaults are made.
#include <string>

#include "base/result.h"
#include "model/text_meta.h"

namespace orvane {

// The record read back from {text, font, size, color, x, y}; an error when a number is
// not finite (it cannot be written, so no record could be read).
Result<TextMeta> text_meta_new(const std::string& text, const std::string& font, float size, const Rgb& color,
                               float x, float y);

}  // namespace orvane
