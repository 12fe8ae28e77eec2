/*
 * Checks that six values become a text record whose compact JSON is pinned key by key and survives
 * a second pass through the reader, and that a non-finite number yields an error.
 */
#include "model/text_meta_new.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "base/json/json_record.h"
#include "model/records/text_records.h"

namespace orvane {
namespace {

// The constructor's record is the reader's: it writes the twelve keys a fresh record
// writes, with its values, and reads back equal.
TEST(TextMetaNew, MakesTheRecordTheReaderMakesFromTheSixValues) {
    const Result<TextMeta> meta = text_meta_new("Sample \"é\"", "DejaVu Sans", 12.5f, Rgb{0.9294f, 0.5f, 0.f}, -3.f, 40.f);
    ASSERT_TRUE(meta) << meta.error().english_message();
    EXPECT_EQ(meta->antialias, 1);
    EXPECT_EQ(meta->hscale, 1.f);
    EXPECT_EQ(meta->vscale, 1.f);
    EXPECT_TRUE(meta->runs.empty());
    EXPECT_FALSE(meta->warp.has_value());
    const Result<std::string> text = to_json_text(*meta, JsonStyle::Compact);
    // The whole string is compared below, so a change in key order, number format or a default
    // shows up here.
    ASSERT_TRUE(text);
    EXPECT_EQ(*text,
              R"({"text":"Sample \"é\"","font":"DejaVu Sans","size":12.5,"color":[0.9294,0.5,0.0],"x":-3.0,"y":40.0,)"
              R"("align":0,"tracking":0.0,"leading":0.0,"antialias":1,"vertical":false,"box_width":0.0})");
    // Equality is tested through the JSON text: parsing and writing again must give the same
    // characters, including the escaped quotes and the é.
    const Result<TextMeta> again = parse_json<TextMeta>(*text);
    ASSERT_TRUE(again);
    EXPECT_EQ(to_json_text(*again, JsonStyle::Compact).value(), *text);
}

TEST(TextMetaNew, ANumberThatIsNotFiniteIsAnErrorNotARecord) {
    // Infinity and NaN are each tried as the size, the red component and the last coordinate.
    const float bad[] = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    for (float v : bad) {
        EXPECT_FALSE(text_meta_new("a", "f", v, Rgb{}, 0.f, 0.f));
        EXPECT_FALSE(text_meta_new("a", "f", 12.f, Rgb{v, 0.f, 0.f}, 0.f, 0.f));
        EXPECT_FALSE(text_meta_new("a", "f", 12.f, Rgb{}, 0.f, v));
    }
}

}  // namespace
}  // namespace orvane
