// New Style over whole frames: the proposed name, the remembered choices, and the saved
// style appended at the end of the list, beside one of the same name.
#include <gtest/gtest.h>

#include "base/text/text_lookup.h"
#include "dialogs/new_style_dialog.h"
#include "support/app_fixture.h"
#include "support/frames.h"

namespace orvane {
namespace {

class NewStyle : public ::testing::Test {
protected:
    void SetUp() override {
        set_ui_language(UiLanguage::English);
        test::add_doc(app, "doc");
        app.run.settings.imported_styles = {{"Style 2", "{}"}, {"A", "{}"}, {"B", "{}"}, {"C", "{}"}};
    }
    // A maker that writes the choices it was given into the style's text.
    NewStyleMaker maker() {
        return [](App&, bool effects, bool blending) -> std::variant<std::string, std::monostate> {
            return std::string(effects ? "fx" : "-") + (blending ? "+blend" : "");
        };
    }
    NewStyleDialog* open() {
        open_new_style_dialog(app, maker());
        return dynamic_cast<NewStyleDialog*>(app.dialogs.find("new_style"));
    }
    App app = test::windowed_app();
};

TEST_F(NewStyle, ProposesTheNextNumberAndEnterSavesIt) {
    NewStyleDialog* d = open();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->state().name, "Style 5");
    EXPECT_TRUE(d->state().include_effects && d->state().include_blending);
    EXPECT_FALSE(app.modal_open());  // it does not hold the keyboard from the frame
    test::play_frames(app, {{"key", "Enter"}});
    EXPECT_FALSE(app.dialogs.find("new_style"));
    ASSERT_EQ(app.run.settings.imported_styles.size(), 5u);
    EXPECT_EQ(app.run.settings.imported_styles.back(), (std::pair<std::string, std::string>{"Style 5", "fx+blend"}));
}

TEST_F(NewStyle, TheChoicesAreRememberedOnlyOnOk) {
    NewStyleDialog* d = open();
    d->state().include_effects = d->state().include_blending = false;
    test::play_frames(app, {{"key", "Escape"}});
    d = open();
    EXPECT_TRUE(d->state().include_effects && d->state().include_blending);
    d->state().include_effects = d->state().include_blending = false;
    test::play_frames(app, {{"key", "Enter"}});
    EXPECT_EQ(app.run.settings.imported_styles.back().second, "-");
    d = open();
    EXPECT_FALSE(d->state().include_effects || d->state().include_blending);
}

TEST_F(NewStyle, ANameInUseIsReplacedAndComesLast) {
    NewStyleDialog* d = open();
    d->state().name = "  Style 2 ";
    test::play_frames(app, {{"key", "Enter"}});
    const auto& styles = app.run.settings.imported_styles;
    // The style of that name stays first; the new one is appended under the trimmed name.
    ASSERT_EQ(styles.size(), 5u);
    EXPECT_EQ(styles.front(), (std::pair<std::string, std::string>{"Style 2", "{}"}));
    EXPECT_EQ(styles.back(), (std::pair<std::string, std::string>{"Style 2", "fx+blend"}));
    d = open();
    d->state().name = "   ";
    test::play_frames(app, {{"key", "Enter"}});
    EXPECT_EQ(app.run.settings.imported_styles.back().first, "");
}

}  // namespace
}  // namespace orvane
