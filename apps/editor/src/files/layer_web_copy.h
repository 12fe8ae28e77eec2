#pragma once
// Copy CSS and Copy SVG: the active layer described as text for web pages, a CSS rule
// that places it (and sets a type layer's font), or an SVG document that holds it as a
// text element or an embedded PNG picture of the canvas's size.
#include <optional>
#include <string>
#include <vector>

#include "model/edit_session.h"
#include "model/text_meta.h"

namespace orvane {

// The CSS rule of the session's target layer (the active one, or the owner of an active
// mask); none without one.
std::optional<std::string> layer_css_rule(const EditSession& session);

// One tspan per line of the text (split at every line feed): dy 0 for the first, then
// the leading, or 1.2 × the size without one.
std::vector<std::string> svg_text_lines(const TextMeta& text);

// The SVG document of the target layer: a type layer as text, any other as the PNG of
// it rendered alone, written through a temporary file. Empty text when there is
// nothing to copy; an error's user text to show when the picture cannot be written.
struct LayerSvg {
    std::string svg;
    std::optional<std::string> error;
};
LayerSvg layer_svg_document(const EditSession& session);

}  // namespace orvane
