// Lens Correction's profile page without drawing: the 1-based indices, the lens list's
// search words, picking a lens (the focal length kept inside its calibrations) and the
// "lens." commands with their answers.
#include <gtest/gtest.h>

#include <cmath>

#include "dialogs/lens_page.h"
#include "filters/lens/lens_calibration.h"
#include "filters/lens/lens_profiles.h"

namespace orvane {
namespace {

TEST(LensPage, ParamIndexIsTheRoundedValueLessOne) {
    struct Case {
        std::optional<float> value;
        std::optional<size_t> index;
    };
    // Stored values count from 1, with 0 for no choice, so zero, negative, NaN and absent values
    // give no index. Rounding comes before the subtraction: 3.4 becomes 3 and gives 2, 3.6 becomes
    // 4 and gives 3.
    for (const Case& c : std::vector<Case>{{std::nullopt, std::nullopt},
                                           {0.f, std::nullopt},
                                           {NAN, std::nullopt},
                                           {-3.f, std::nullopt},
                                           {1.f, 0},
                                           {3.4f, 2},
                                           {3.6f, 3}}) {
        ParamMap m;
        if (c.value) m["profile_lens"] = *c.value;
        // The -99 only labels the absent value in a failure message.
        EXPECT_EQ(param_index(m, "profile_lens"), c.index) << (c.value ? *c.value : -99.f);
    }
}

LensDatabase two_lens_database() {
    LensDatabase db;
    // Both names contain "ef" once lower-cased, the second through "EF-S", while only the first
    // contains "50"; the search cases rest on this.
    db.lenses.push_back(LensProfile{"Canon", "Canon EF 50mm f/1.8", {}, 1.f, 1.5f, {}, {}, {}});
    db.lenses.push_back(LensProfile{"Canon", "Canon EF-S 18-55mm", {}, 1.f, 1.5f, {}, {}, {}});
    return db;
}

TEST(LensPage, EveryWordOfTheSearchMustBeInTheLowerCasedName) {
    const LensDatabase db = two_lens_database();
    struct Case {
        const char* search;
        std::vector<size_t> listed;
    };
    // Words are matched one by one as parts of the name, so neither their order nor their case
    // counts. A search of spaces holds no words and lists every lens; "ef nikon" lists none
    // because one word is missing from both names.
    for (const Case& c : std::vector<Case>{{"", {0, 1}},
                                           {"  ", {0, 1}},
                                           {"ef 50", {0}},
                                           {"50 EF", {0}},
                                           {"ef", {0, 1}},
                                           {"ef nikon", {}}}) {
        LensPage page;
        page.search = c.search;
        EXPECT_EQ(lens_profile_choices(db, page, {}), c.listed) << c.search;
    }
}

TEST(LensPage, PickingKeepsTheFocalLengthInsideTheLensCalibrations) {
    const LensDatabase& db = lens_database();
    // A lens whose calibrations span more than one focal length.
    std::optional<size_t> zoom;
    // The loop stops at the first lens with a real range. A lens with a single focal length would
    // leave no room for the midpoint tested below.
    for (size_t i = 0; i < db.lenses.size() && !zoom; ++i) {
        const auto [low, high] = lens_focal_range(db.lenses[i]);
        if (low < high) zoom = i;
    }
    ASSERT_TRUE(zoom);
    const auto [low, high] = lens_focal_range(db.lenses[*zoom]);
    OpDialog d;
    d.lens_page.emplace();
    d.values["profile_focal"] = high + 100.f;
    // Cleared so that the check below shows the pick itself setting it.
    d.changed = false;
    pick_lens_profile(d, *zoom);
    // The lens is stored as its index plus one, the form param_index reads back.
    EXPECT_EQ(d.values["profile_lens"], float(*zoom + 1));
    // A focal length out of range goes to the low end, not to the nearest one: high + 100 becomes
    // low, not high.
    EXPECT_EQ(d.values["profile_focal"], low);
    EXPECT_TRUE(d.changed);
    const float inside = (low + high) * 0.5f;
    d.values["profile_focal"] = inside;
    pick_lens_profile(d, *zoom);
    EXPECT_EQ(d.values["profile_focal"], inside);
    // Beyond the list: nothing.
    const ParamMap before = d.values;
    // The size is one past the last valid index, so the pick is ignored and every value stays as
    // it was.
    pick_lens_profile(d, db.lenses.size());
    EXPECT_EQ(d.values, before);
}

TEST(LensPage, CommandsAnswerAndChangeWhatTheirVerbSays) {
    struct Case {
        const char* action;
        bool answer;
        uint8_t tab;
        const char* key;  // the value changed, or null
        float value;
    };
    // Camera indices in commands count from 0 and are stored plus one, so camera.2 stores 3,
    // whereas focal.35 stores 35 as given. A bare "tab" is accepted and leaves tab 0, but an empty
    // or non-numeric argument, as in "focal." or "pick.x", is refused.
    for (const Case& c : std::vector<Case>{{"tab.custom", true, 1, nullptr, 0.f},
                                           {"tab", true, 0, nullptr, 0.f},
                                           {"tab.auto", true, 0, nullptr, 0.f},
                                           {"off.auto_ca", true, 0, "auto_ca", 0.f},
                                           {"off.radius", false, 0, nullptr, 0.f},
                                           {"pick.x", false, 0, nullptr, 0.f},
                                           {"focal.35", true, 0, "profile_focal", 35.f},
                                           {"focal.", false, 0, nullptr, 0.f},
                                           {"camera.2", true, 0, "profile_camera", 3.f},
                                           {"zoom.2", false, 0, nullptr, 0.f}}) {
        OpDialog d;
        d.lens_page.emplace();
        // The switch starts at 1 so that off.auto_ca has something to turn to 0.
        d.values = {{"auto_ca", 1.f}};
        const ParamMap before = d.values;
        EXPECT_EQ(apply_lens_profile_choice(d, c.action), c.answer) << c.action;
        EXPECT_EQ(d.lens_page->tab, c.tab) << c.action;
        if (c.key) EXPECT_EQ(d.values[c.key], c.value) << c.action;
        else EXPECT_EQ(d.values, before) << c.action;
    }
    OpDialog none;
    // Without a lens page the dialog refuses even a valid command, and its state is JSON null.
    EXPECT_FALSE(apply_lens_profile_choice(none, "tab.custom"));
    EXPECT_EQ(lens_correction_state_json(none).kind(), JsonValue::Kind::Null);

    OpDialog d;
    d.lens_page.emplace();
    d.values["profile_camera"] = 4.f;
    // Choosing a maker resets the camera to 0, no choice, so a camera picked earlier does not stay
    // selected under the new maker.
    EXPECT_TRUE(apply_lens_profile_choice(d, "maker.Nikon"));
    EXPECT_EQ(d.lens_page->maker, "Nikon");
    EXPECT_EQ(d.values["profile_camera"], 0.f);
    // Everything after the verb's dot is the search text, spaces included.
    EXPECT_TRUE(apply_lens_profile_choice(d, "search.ef 50"));
    EXPECT_EQ(d.lens_page->search, "ef 50");
}

}  // namespace
}  // namespace orvane
