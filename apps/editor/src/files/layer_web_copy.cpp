/*
 * Describes the active layer as text for the web, either as a CSS rule or as a complete SVG
 * document. Both start from target_layer, so an active mask stands for the layer that owns it. The
 * CSS carries position, size and look, with font lines for a text layer. The SVG keeps a text
 * layer as real text and embeds any other layer as a PNG inside the document. With no layer found,
 * the first returns nullopt and the second an empty result.
 */
#include "ui/text_utilities.h"
#include "files/layer_web_copy.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "image/layer_transform.h"
#include "io/raster_export.h"
#include "layers/render_layer_alone.h"

namespace orvane {

namespace {

const Layer* target_layer(const EditSession& session) {
    if (!session.active_layer) return nullptr;
    LayerId id = *session.active_layer;
    if (std::optional<LayerId> owner = session.document.find_mask_owner(id)) id = *owner;
    return session.document.find_layer(id);
}

std::string shortest(float v) {
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

std::string two_decimals(double v) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return buffer;
}

// A display name such as "Color Dodge" becomes "color-dodge". The cast matters because tolower is
// undefined for negative char values.
std::string css_blend_name(BlendMode mode) {
    std::string name(blend_mode_display_name(mode));
    for (char& c : name) c = c == ' ' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Any align value other than 0 or 1 takes the third name.
const char* pick_by_align(uint8_t align, const char* a, const char* b, const char* c) {
    return align == 0 ? a : align == 1 ? b : c;
}

}  // namespace

std::optional<std::string> layer_css_rule(const EditSession& session) {
    const Layer* layer = target_layer(session);
    if (!layer) return std::nullopt;
    // When there are no content bounds the rule is still written, with zeros for its position and
    // size.
    const Rect bounds = joint_content_bounds(session).value_or(Rect{0, 0, 0, 0});
    std::string css = "." + ui::keep_alphanumeric_chars(layer->props.name) + " {\n  position: absolute;\n  left: " +
                      std::to_string(bounds.x) + "px;\n  top: " + std::to_string(bounds.y) + "px;\n  width: " +
                      std::to_string(bounds.width) + "px;\n  height: " + std::to_string(bounds.height) + "px;\n";
    // Full opacity and normal blending are what CSS assumes anyway, so they are left out of the
    // rule.
    if (layer->props.opacity < 1.f) css += "  opacity: " + two_decimals(layer->props.opacity) + ";\n";
    if (const std::string blend = css_blend_name(layer->props.blend_mode); blend != "normal")
        css += "  mix-blend-mode: " + blend + ";\n";
    if (const std::optional<TextMeta>& t = layer->text) {
        css += "  font-family: \"" + t->font + "\";\n  font-size: " + std::to_string(std::lround(t->size)) +
               "px;\n  color: " + ui::color_hex_lower(t->color.r, t->color.g, t->color.b) + ";\n";
        if (t->bold) css += "  font-weight: bold;\n";
        if (t->italic) css += "  font-style: italic;\n";
        css += std::string("  text-align: ") + pick_by_align(t->align, "left", "center", "right") + ";\n";
        // Tracking is in thousandths of an em, so 50 is written as 0.05em. Zero tracking and a
        // leading of zero or less add no line, which leaves the spacing to the browser.
        if (t->tracking != 0.f) css += "  letter-spacing: " + two_decimals(double(t->tracking) / 1000.0) + "em;\n";
        if (t->leading > 0.f) css += "  line-height: " + std::to_string(std::lround(t->leading)) + "px;\n";
    }
    return css + "}\n";
}

// Each dy is relative to the line before, so the first is 0 and stays on the text element's own y.
// At size 20 with no leading the step is 24, so "a\nb" gives dy 0, then 24. Repeating x brings
// each line back to the same anchor. Empty text still gives one empty line, and so does the part
// after a final newline.
std::vector<std::string> svg_text_lines(const TextMeta& text) {
    std::vector<std::string> lines;
    const float step = text.leading > 0.f ? text.leading : text.size * 1.2f;
    size_t start = 0;
    while (true) {
        const size_t end = text.text.find('\n', start);
        const std::string_view line = std::string_view(text.text).substr(start, end == std::string::npos ? std::string::npos : end - start);
        lines.push_back("<tspan x=\"" + shortest(text.x) + "\" dy=\"" + (lines.empty() ? "0" : shortest(step)) + "\">" +
                        ui::xml_escape(line) + "</tspan>");
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// A failed render leaves both svg and error empty, while a failed PNG encoding fills error;
// callers can tell the two apart that way.
LayerSvg layer_svg_document(const EditSession& session) {
    LayerSvg out;
    const Layer* layer = target_layer(session);
    if (!layer) return out;
    std::string body;
    if (const std::optional<TextMeta>& t = layer->text) {
        body = "<text x=\"" + shortest(t->x) + "\" y=\"" + shortest(t->y) + "\" font-family=\"" + ui::xml_escape(t->font) +
               "\" font-size=\"" + shortest(t->size) + "\" fill=\"" + ui::color_hex_lower(t->color.r, t->color.g, t->color.b) + "\" text-anchor=\"" +
               pick_by_align(t->align, "start", "middle", "end") + "\">";
        for (const std::string& line : svg_text_lines(*t)) body += line;
        body += "</text>";
    } else {
        // The layer is rendered at the canvas's size with its pixels in place, so the image can
        // sit at 0,0 without an offset.
        Result<Document> alone = render_layer_alone_at_canvas(session, layer->id);
        if (!alone) return out;  // nothing renders: nothing to copy
        // Encoded in memory: no file of a guessable name in the shared temporary folder.
        Result<std::vector<uint8_t>> png = encode_flat_export(*alone, ExportFormat::Png, ExportOptions{});
        if (!png) {
            out.error = png.error().user_message();
            return out;
        }
        const std::string bytes(png->begin(), png->end());
        body = "<image x=\"0\" y=\"0\" width=\"" + std::to_string(alone->width) + "\" height=\"" +
               std::to_string(alone->height) + "\" href=\"data:image/png;base64," + ui::base64_encode(bytes) + "\"/>";
    }
    // Width, height and viewBox all use the document's size, so one SVG unit is one document pixel
    // and the text's x and y go in unscaled.
    const std::string w = std::to_string(session.document.width), h = std::to_string(session.document.height);
    out.svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w +
              " " + h + "\">" + body + "</svg>\n";
    return out;
}

}  // namespace orvane
