// Copy CSS and Copy SVG of a layer: the rule's pieces for a type layer and a plain one,
// the text lines of the SVG and its escaping, and the embedded picture of the canvas's size.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "commands/core_startup.h"
#include "files/layer_web_copy.h"
#include "io/flat/image_decode.h"
#include "model/edit_session.h"

namespace orvane {
namespace {

// Standard base64 (the alphabet of RFC 4648, "=" padding) back to bytes.
std::vector<uint8_t> base64_bytes(std::string_view text) {
    // The place of a character in this string is its six-bit value.
    static constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<uint8_t> out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        const size_t digit = kDigits.find(c);
        if (digit == std::string_view::npos) break;  // the padding ends the data
        bits = bits << 6 | uint32_t(digit);
        // count is the number of bits not yet written out, never more than 6 between characters.
        // "iV" has the digits 34 and 21, which make 34 * 64 + 21 = 2197 in 12 bits; the upper
        // eight are 2197 >> 4 = 137 and 4 bits stay for the next character. Older bits left in the
        // accumulator are dropped by the cast to uint8_t. Bits still waiting when the padding
        // starts are filler and are not written.
        if ((count += 6) >= 8) {
            count -= 8;
            out.push_back(uint8_t(bits >> count));
        }
    }
    return out;
}

// Wraps one layer in a 40x30 document and makes it the active one, which is the layer both copy
// functions work on.
EditSession session_with(Layer layer) {
    Document doc;
    doc.width = 40;
    doc.height = 30;
    // The id is read first because the layer is moved away on the next line.
    const LayerId id = layer.id;
    doc.layers.push_back(std::move(layer));
    EditSession session(std::move(doc));
    session.active_layer = id;
    return session;
}

// The picture of Copy SVG goes through the format table.
class LayerWebCopy : public ::testing::Test {
protected:
    void SetUp() override { start_core(CoreServices{}); }
};

// No pixels are painted, so the bounds in the rule are all zero. In the class name the letters
// become lower case, and the space and the # each become a hyphen, hence the two in ".title--1".
// Tracking is in thousandths of an em: 50 gives 0.05em.
TEST_F(LayerWebCopy, TypeLayerRuleHasEveryFontPiece) {
    Document maker;
    Layer layer = maker.new_raster_layer("Title #1");
    layer.props.opacity = 0.5f;
    layer.props.blend_mode = BlendMode::Screen;
    TextMeta text;
    text.text = "Hi";
    text.font = "Arial";
    text.size = 36.f;
    text.color = Rgb{1.f, 0.f, 0.f};
    text.bold = true;
    text.align = 1;
    text.tracking = 50.f;
    layer.text = text;
    const EditSession session = session_with(std::move(layer));
    EXPECT_EQ(layer_css_rule(session).value_or("<none>"),
              ".title--1 {\n  position: absolute;\n  left: 0px;\n  top: 0px;\n  width: 0px;\n  height: 0px;\n"
              "  opacity: 0.50;\n  mix-blend-mode: screen;\n  font-family: \"Arial\";\n  font-size: 36px;\n"
              "  color: #ff0000;\n  font-weight: bold;\n  text-align: center;\n  letter-spacing: 0.05em;\n}\n");
}

// Columns 3 to 9 and rows 4 to 8 are painted, which gives width 7 and height 5. Opacity and blend
// mode are left at their defaults, and the rule then has no lines for them.
TEST_F(LayerWebCopy, PlainLayerRuleIsItsBoundsAlone) {
    Document maker;
    Layer layer = maker.new_raster_layer("Layer 1");
    for (int32_t y = 4; y < 9; ++y)
        for (int32_t x = 3; x < 10; ++x) layer.tiles()->write_pixel(x, y, Rgba{0.f, 0.f, 1.f, 1.f});
    const EditSession session = session_with(std::move(layer));
    EXPECT_EQ(layer_css_rule(session).value_or("<none>"),
              ".layer-1 {\n  position: absolute;\n  left: 3px;\n  top: 4px;\n  width: 7px;\n  height: 5px;\n}\n");
    const LayerSvg svg = layer_svg_document(session);
    // The streamed part is evaluated only when the check fails, so the empty error is not
    // dereferenced on success.
    EXPECT_FALSE(svg.error.has_value()) << *svg.error;
    EXPECT_TRUE(svg.svg.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\" "
                                    "viewBox=\"0 0 40 30\"><image x=\"0\" y=\"0\" width=\"40\" height=\"30\" "
                                    "href=\"data:image/png;base64,iVBORw0KGgo"))
        << svg.svg;
    EXPECT_TRUE(svg.svg.ends_with("\"/></svg>\n"));
    // The picture is the canvas: the layer's pixels where they lie, transparency around.
    const size_t from = svg.svg.find("base64,") + 7;
    // The data runs from behind "base64," to the next double quote, a character that base64 never
    // contains.
    const Result<DecodedImage> picture = decode_image_bytes(base64_bytes(svg.svg.substr(from, svg.svg.find('"', from) - from)));
    ASSERT_TRUE(picture) << picture.error().fmt();
    ASSERT_EQ(picture->width, 40u);
    ASSERT_EQ(picture->height, 30u);
    ASSERT_EQ(picture->layout, PixelLayout::Rgba8);
    // Rows are 40 pixels of 4 bytes with the alpha last: (3, 4) is byte (4 * 40 + 3) * 4 + 3 =
    // 655.
    const auto alpha_at = [&](uint32_t x, uint32_t y) { return picture->u8[(size_t(y) * 40 + x) * 4 + 3]; };
    // The first and last painted pixels are opaque and their neighbours just outside are clear, so
    // a shift by one pixel in either direction would show.
    EXPECT_EQ(alpha_at(3, 4), 255);
    EXPECT_EQ(alpha_at(9, 8), 255);
    EXPECT_EQ(alpha_at(2, 4), 0);
    EXPECT_EQ(alpha_at(10, 8), 0);
    EXPECT_EQ(alpha_at(3, 9), 0);
}

// The session is built directly, without session_with, so that no layer is active. The rule is
// then absent, while the SVG is an empty string.
TEST_F(LayerWebCopy, NoActiveLayerCopiesNothing) {
    Document doc;
    doc.width = 4;
    doc.height = 4;
    const EditSession session(std::move(doc));
    EXPECT_FALSE(layer_css_rule(session).has_value());
    EXPECT_EQ(layer_svg_document(session).svg, "");
}

// With no leading set, a line steps by 1.2 times the size: 10 gives 12. The first line has no
// step, and the newline at the end of the text still makes a third, empty line.
TEST_F(LayerWebCopy, TextLinesStepByLeadingOrSizeAndAreEscaped) {
    TextMeta text;
    text.text = "a<b\nc&d\n";
    text.x = 5.f;
    text.size = 10.f;
    EXPECT_EQ(svg_text_lines(text), (std::vector<std::string>{"<tspan x=\"5\" dy=\"0\">a&lt;b</tspan>",
                                                               "<tspan x=\"5\" dy=\"12\">c&amp;d</tspan>",
                                                               "<tspan x=\"5\" dy=\"12\"></tspan>"}));
    // A leading that is set replaces the computed step and keeps its fraction in the SVG; the CSS
    // rule at the end of the test rounds the same 14.5 to 15px.
    text.leading = 14.5f;
    EXPECT_EQ(svg_text_lines(text)[1], "<tspan x=\"5\" dy=\"14.5\">c&amp;d</tspan>");

    Document maker;
    Layer layer = maker.new_raster_layer("T");
    // The quotes in the font name would end the SVG attribute early, so they have to appear as
    // &quot;.
    text.font = "A \"B\"";
    text.align = 7;  // past right counts as right
    layer.text = text;
    const EditSession session = session_with(std::move(layer));
    const std::string svg = layer_svg_document(session).svg;
    EXPECT_NE(svg.find("font-family=\"A &quot;B&quot;\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("text-anchor=\"end\""), std::string::npos) << svg;
    EXPECT_EQ(layer_css_rule(session)->find("line-height: 15px;\n") != std::string::npos, true);
}

}  // namespace
}  // namespace orvane
