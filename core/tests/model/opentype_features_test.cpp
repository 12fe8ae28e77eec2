// The Type menu's OpenType switches over a text record's feature list.
#include <gtest/gtest.h>

#include "model/opentype_features.h"

namespace orvane {
namespace {

// The last part of a command is a word that maps to a tag, not the tag itself: "ligatures" gives
// "liga", while a command ending in "liga" gives nothing, and neither does the bare prefix.
TEST(OpentypeFeatures, CommandsNameTheirTags) {
    EXPECT_EQ(opentype_feature_tag_for_command("type.opentype.ligatures"), "liga");
    EXPECT_EQ(opentype_feature_tag_for_command("type.opentype.oldstyle"), "onum");
    EXPECT_EQ(opentype_feature_tag_for_command("type.opentype.fractions"), "frac");
    for (const char* other : {"type.opentype.", "type.opentype.liga", "type.aa.crisp", "opentype.swash"})
        EXPECT_FALSE(opentype_feature_tag_for_command(other)) << other;
}

// For "liga" the list stores the exception: no entry means on and "-liga" means off, so two
// toggles lead back to an empty list.
TEST(OpentypeFeatures, LigaturesAreOnUntilTurnedOff) {
    std::vector<std::string> features;
    EXPECT_TRUE(opentype_feature_on(features, "liga"));
    toggle_opentype_feature(features, "liga");
    EXPECT_EQ(features, (std::vector<std::string>{"-liga"}));
    EXPECT_FALSE(opentype_feature_on(features, "liga"));
    toggle_opentype_feature(features, "liga");
    EXPECT_TRUE(features.empty());
}

// For the other tags an entry means on. Removing "swsh" from the front leaves "-liga" and "frac"
// in their order.
TEST(OpentypeFeatures, OtherTagsAreAppendedAndRemovedInPlace) {
    std::vector<std::string> features;
    EXPECT_FALSE(opentype_feature_on(features, "swsh"));
    toggle_opentype_feature(features, "swsh");
    toggle_opentype_feature(features, "liga");
    toggle_opentype_feature(features, "frac");
    EXPECT_EQ(features, (std::vector<std::string>{"swsh", "-liga", "frac"}));
    toggle_opentype_feature(features, "swsh");
    EXPECT_EQ(features, (std::vector<std::string>{"-liga", "frac"}));
    EXPECT_TRUE(opentype_feature_on(features, "frac"));
}

}  // namespace
}  // namespace orvane
