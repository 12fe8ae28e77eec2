// Model records as value trees: keys in byte order, floats widened, the keys the record's
// JSON form leaves out left out, read back by the same field lists.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/json/json_tree.h"
#include "model/records/model_records.h"

namespace orvane {
namespace {

TEST(ValueTrees, GradientListsItsKeysInByteOrderWithWidenedFloats) {
    Gradient g;
    g.name = "Fade";
    g.group = "Basics";
    g.stops = {GradientStop{0.1f, 0.5f, 0, Rgb{1.f, 0.f, 0.f}}};
    g.alpha_stops = {AlphaStop{0.f, 0.5f, 0.8f}};
    g.smoothness = 1.f;
    EXPECT_EQ(to_json_tree_text(g),
              R"({"alpha_stops":[{"alpha":0.800000011920929,"mid":0.5,"pos":0.0}],"group":"Basics","name":"Fade",)"
              R"("smoothness":1.0,"stops":[{"color":[1.0,0.0,0.0],"kind":0,"mid":0.5,"pos":0.10000000149011612}]})");
    auto back = parse_json_value<Gradient>(to_json_tree(g));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, g);
}

TEST(ValueTrees, TextRecordLeavesOutItsDefaultsAndReadsFromSixKeys) {
    auto six = parse_json_value<TextMeta>(
        parse_json<JsonValue>(R"({"text":"Hi","font":"Sans","size":12,"color":[0,0,0],"x":3,"y":4})").value());
    ASSERT_TRUE(six.ok()) << six.error().text();
    TextMeta expect;
    expect.text = "Hi";
    expect.font = "Sans";
    expect.size = 12.f;
    expect.color = Rgb{0.f, 0.f, 0.f};
    expect.x = 3.f;
    expect.y = 4.f;
    EXPECT_EQ(*six, expect);
    EXPECT_EQ(six->hscale, 1.f);
    EXPECT_EQ(six->vscale, 1.f);
    EXPECT_EQ(six->antialias, 1);
    EXPECT_TRUE(six->runs.empty() && six->ot.empty() && !six->warp);

    const JsonValue tree = to_json_tree(*six);
    EXPECT_EQ(tree.find("hscale"), nullptr);
    TextMeta wide = *six;
    wide.hscale = 1.5f;
    wide.size = 0.1f;
    const std::string text = to_json_tree_text(wide);
    EXPECT_NE(text.find(R"("hscale":1.5,)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("size":0.10000000149011612,)"), std::string::npos) << text;
    // A number that is not finite takes its field's default, so the tree reads back.
    wide.y = NAN;
    auto back = parse_json_value<TextMeta>(to_json_tree(wide));
    ASSERT_TRUE(back.ok()) << back.error().text();
    EXPECT_EQ(back->y, 0.f);
    // A whole-number field held as a float fails.
    EXPECT_FALSE(parse_json_value<TextMeta>(
                     parse_json<JsonValue>(R"({"text":"","font":"","size":1,"color":[0,0,0],"x":0,"y":0,"align":1.0})")
                         .value())
                     .ok());
}

}  // namespace
}  // namespace orvane
