// The manifest records: what is written and in which order, what a missing key means, the
// fill key that stands twice, and what the reader refuses.
#include <gtest/gtest.h>

#include "io/native/native_fixture.h"
#include "io/native/native_layer_members.h"
#include "io/native/native_manifest.h"
#include "io/native/native_package.h"

namespace orvane {
namespace {

using namespace native_test;

// A failed serialization is recorded as a test failure and an empty string comes back, so the
// calling test goes on to its own comparisons instead of dereferencing an error result.
std::string serialized(const Manifest& m) {
    auto text = Manifest::serialize(m);
    EXPECT_TRUE(text.ok());
    return text.ok() ? *text : std::string();
}

// The Result is handed on unchecked, because the refusal tests need the error itself; tests that
// expect success check ok() themselves.
Result<Manifest> parsed(const std::string& text) { return Manifest::deserialize(as_bytes(text)); }

// The keys of the top-level object, in order, read straight from the text.
std::vector<std::string> top_level_keys(const std::string& text) {
    // The text is parsed into a generic tree instead of a Manifest, so the result shows what was
    // written and not what the manifest reader makes of it. The tests rely on as_object() keeping
    // the order of the text.
    auto tree = parse_json<JsonValue>(text);
    EXPECT_TRUE(tree.ok());
    std::vector<std::string> keys;
    if (tree.ok())
        for (const auto& member : tree->as_object()) keys.push_back(member.first);
    return keys;
}

// The whole key list is compared, so a surplus key fails the test as much as a missing or
// misplaced one. Selection, guides, info and the like are unset here and must leave no key behind.
TEST(NativeManifest, OneLayerDocumentWritesTheAlwaysKeysInOrder) {
    Document doc;
    doc.name = "one";
    doc.width = 10;
    doc.height = 20;
    doc.layers.push_back(raster_layer(1, "L"));
    doc.next_id = 2;
    EXPECT_EQ(top_level_keys(serialized(build_native_manifest(doc))),
              (std::vector<std::string>{"format", "version", "name", "width", "height", "next_id", "layers",
                                        "bit_depth"}));
}

TEST(NativeManifest, FeatureDocumentKeysAndLayerRecords) {
    const Manifest m = build_native_manifest(make_feature_document());
    const std::string text = serialized(m);
    // With the optional parts filled in, seven more keys join the eight of the one-layer document.
    // They do not simply follow at the end: selection, guides, paths and comps stand between
    // layers and bit_depth, and info, exif and channels after it.
    EXPECT_EQ(top_level_keys(text),
              (std::vector<std::string>{"format", "version", "name", "width", "height", "next_id", "layers",
                                        "selection", "guides", "paths", "comps", "bit_depth", "info", "exif",
                                        "channels"}));
    // A tile pair takes four lines; negative coordinates stay negative.
    EXPECT_NE(text.find("\"tiles\": [\n        [\n          -1,\n          0\n        ],"), std::string::npos);
    // Info keys in ascending byte order.
    const std::string info = text.substr(text.find("\"info\": {"));
    // Positions are compared inside the part of the text that starts at the info key, so equal
    // names earlier in the manifest cannot disturb the result.
    EXPECT_LT(info.find("\"global_light\""), info.find("\"mode\""));
    EXPECT_LT(info.find("\"mode\""), info.find("\"resolution\""));
    // Mask records always write feather_units 1.
    EXPECT_NE(text.find("\"feather_units\": 1"), std::string::npos);

    auto back = parsed(text);
    ASSERT_TRUE(back.ok()) << back.error().fmt();
    // Comparing the second text with the first shows that reading and writing again changes
    // neither a value nor the key order.
    EXPECT_EQ(serialized(*back), text);
}

TEST(NativeManifest, FillKeyStandsTwiceInAFillLayer) {
    Layer fill = raster_layer(9, "F");
    // Two members share the key "fill": props.fill is a number, while Layer::fill describes the
    // fill source as an object. Both are set so that both must appear in the record.
    fill.props.fill = 0.5f;
    fill.fill = FillSource{"solid", "", std::nullopt, {}, Rgb{1, 1, 1}, Rgb{}, Rgb{0.5f, 0.f, 0.f}};
    const LayerManifest rec = build_layer_manifest(fill);
    auto text = to_json_text(rec);
    ASSERT_TRUE(text.ok());
    // The character after the colon tells the two keys apart, a digit for the number and a brace
    // for the object. The number has to come first.
    const size_t number = text->find("\"fill\": 0.5");
    const size_t object = text->find("\"fill\": {");
    ASSERT_NE(number, std::string::npos) << *text;
    ASSERT_NE(object, std::string::npos) << *text;
    EXPECT_LT(number, object);
    auto back = parse_json<LayerManifest>(*text);
    ASSERT_TRUE(back.ok()) << back.error().fmt();
    EXPECT_EQ(back->props.fill, 0.5f);
    EXPECT_EQ(back->fill, fill.fill);

    const std::string head = R"({"id":1,"name":"L","visible":true,"locked":false,"opacity":1,"blend_mode":"normal",)"
                             R"("kind":"raster",)";
    // A duplicate is judged per form: two numbers clash, and so do two sources, where null counts
    // as a source. One number beside one object is the normal case.
    EXPECT_NE(parse_json<LayerManifest>(head + R"("fill":0.5,"fill":0.25})").error().text().find(
                  "duplicate field `fill`"),
              std::string::npos);
    EXPECT_NE(parse_json<LayerManifest>(head + R"("fill":{"kind":"solid"},"fill":null})").error().text().find(
                  "duplicate field `fill`"),
              std::string::npos);
    // Here the object precedes the number, the reverse of the written order. The reader must
    // therefore go by the type of each value and not by its position.
    auto both = parse_json<LayerManifest>(head + R"("fill":{"kind":"pattern"},"fill":0.75})");
    ASSERT_TRUE(both.ok()) << both.error().fmt();
    EXPECT_EQ(both->props.fill, 0.75f);
    EXPECT_EQ(both->fill->kind, "pattern");
}

TEST(NativeManifest, MissingKeysTakeTheirDefaults) {
    auto m = parsed(R"({"format":"orvane","version":1,"name":"n","width":1,"height":1,"next_id":3,"layers":[]})");
    ASSERT_TRUE(m.ok());
    EXPECT_EQ(m->bit_depth, 8);
    EXPECT_FALSE(m->exif);
    EXPECT_TRUE(m->info.empty());
    EXPECT_FALSE(m->selection.has_value());

    // A mask without feather_units reads as 0, although the writer puts 1 into its records. The 0
    // thus marks a feather in the older measure, which is converted when a package is opened.
    auto mask = parse_json<MaskManifest>(
        R"({"layer":{"id":2,"name":"M","visible":true,"locked":false,"opacity":1,"blend_mode":"normal",)"
        R"("kind":"raster"},"enabled":true,"default":0})");
    ASSERT_TRUE(mask.ok()) << mask.error().fmt();
    EXPECT_TRUE(mask->linked);
    EXPECT_EQ(mask->density, 1.f);
    EXPECT_EQ(mask->feather, 0.f);
    EXPECT_EQ(mask->feather_units, 0);

    auto smart = parse_json<SmartManifest>(R"({"quad":[[0,0],[1,0],[1,1],[0,1]]})");
    ASSERT_TRUE(smart.ok());
    EXPECT_TRUE(smart->filters_enabled);
    EXPECT_TRUE(smart->filter_mask_enabled);
    EXPECT_FALSE(smart->filter_mask.has_value());
    EXPECT_EQ(smart->stack_mode, 0);
    // One value is moved off its default and must appear in the text, while stack_mode still has
    // its default 0 and must be left out.
    SmartManifest off = *smart;
    off.filters_enabled = false;
    auto off_text = to_json_text(off);
    ASSERT_TRUE(off_text.ok());
    EXPECT_NE(off_text->find("\"filters_enabled\": false"), std::string::npos);
    EXPECT_EQ(off_text->find("stack_mode"), std::string::npos);

    // A guide may be given as an array in field order, vertical first and then the position. The
    // refusal cases below also use the object form.
    auto guide = parse_json<Guide>("[true, 120.5]");
    ASSERT_TRUE(guide.ok());
    EXPECT_EQ(*guide, (Guide{true, 120.5f}));
}

TEST(NativeManifest, NullAndEmptySelectionDiffer) {
    const std::string head = R"({"format":"orvane","version":1,"name":"n","width":1,"height":1,"next_id":1,)"
                             R"("layers":[],"selection":)";
    // Null reads as no selection at all, an empty list as a selection without tiles. Written back,
    // the first loses its key and the second keeps "[]", so the difference survives a save.
    auto none = parsed(head + "null}");
    auto empty = parsed(head + "[]}");
    ASSERT_TRUE(none.ok());
    ASSERT_TRUE(empty.ok());
    EXPECT_FALSE(none->selection.has_value());
    ASSERT_TRUE(empty->selection.has_value());
    EXPECT_TRUE(empty->selection->empty());
    EXPECT_EQ(serialized(*none).find("selection"), std::string::npos);
    EXPECT_NE(serialized(*empty).find("\"selection\": []"), std::string::npos);
}

TEST(NativeManifest, ReaderRefusals) {
    struct Case {
        std::string text;
        std::string message;  // start of the reader's message
    };
    // Both heads end in a comma inside an open object, so each case has to supply the remaining
    // keys and the closing brackets.
    const std::string ok_head = R"({"format":"orvane","version":1,"name":"n","width":1,"height":1,"next_id":1,)";
    const std::string layer_head = R"({"id":1,"name":"L","visible":true,"locked":false,"opacity":1,)"
                                   R"("blend_mode":"normal",)";
    // A tile pair that is too short and one that is too long give different messages: [1] fails on
    // its length, [1,2,3] on the characters left after two values. A layer written as an array is
    // refused by type, whereas a top-level array is measured against the 15 manifest fields.
    const std::vector<Case> cases = {
        {R"({"format":"orvane","version":1,"name":"n","width":1,"height":1,"layers":[]})",
         "missing field `next_id`"},
        {ok_head + R"("layers":[],"width":2})", "duplicate field `width`"},
        {ok_head + R"("layers":[[1,"raster"]]})", "invalid type: sequence, expected struct LayerManifest"},
        {ok_head + R"("layers":[)" + layer_head + R"("kind":"raster","tiles":[[1]]}]})",
         "invalid length 1, expected an array of length 2"},
        {ok_head + R"("layers":[)" + layer_head + R"("kind":"raster","tiles":[[1,2,3]]}]})", "trailing characters"},
        {ok_head + R"("layers":[)" + layer_head + R"("kind":"raster","smart":{"filters":[]}}]})",
         "missing field `quad`"},
        {ok_head + R"("layers":[)" + layer_head +
             R"("kind":"raster","smart":{"quad":[[0,0],[1,0],[1,1]]}}]})",
         "invalid length 3, expected an array of length 4"},
        {ok_head + R"("layers":[],"bit_depth":256})", "invalid value: integer `256`, expected u8"},
        {R"({"format":"orvane","version":-1,"name":"n","width":1,"height":1,"next_id":1,"layers":[]})",
         "invalid value: integer `-1`, expected u32"},
        {ok_head + R"("layers":[]} [])", "trailing characters"},
        {R"(["orvane",1,"n",1,1])", "invalid length 5, expected struct Manifest with 15 elements"},
        {ok_head + R"("layers":[],"guides":[{"vertical":true}]})", "missing field `pos`"},
    };
    for (const Case& c : cases) {
        auto m = parsed(c.text);
        ASSERT_FALSE(m.ok()) << c.text;
        EXPECT_EQ(m.error().kind(), CoreError::Kind::Manifest);
        // rfind with start position 0 can match nowhere but at the beginning, so this is a prefix
        // test. The position that follows the message is checked separately below.
        EXPECT_EQ(m.error().text().rfind(c.message, 0), 0u) << c.text << "\n" << m.error().text();
        EXPECT_NE(m.error().text().find(" at line "), std::string::npos) << m.error().text();
    }
    // Info is a free map and not a record with fixed fields, so a repeated key is no error there:
    // the later value, "Gray", replaces "RGB".
    auto info = parsed(ok_head + R"("layers":[],"info":{"mode":"RGB","mode":"Gray"}})");
    ASSERT_TRUE(info.ok());
    EXPECT_EQ(info->info.at("mode"), "Gray");
}

}  // namespace
}  // namespace orvane
