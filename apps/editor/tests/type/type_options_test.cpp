// What the Type menu reads of an active type layer: its text record and its OpenType
// features, which its switches start from before the layer is drawn anew.
#include <gtest/gtest.h>

#include "support/core_document_app.h"

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "canvas/doc_view.h"
#include "commands/core_startup.h"
#include "settings/settings.h"
#include "type/type_options.h"

namespace orvane {
namespace {

class TypeOptions : public ::testing::Test {
protected:
    void SetUp() override {
        test::CoreDocumentApp made = test::core_document_app(20, 10);
        ASSERT_NE(made.session, nullptr);
        app = std::move(made.app);
        session = made.session;
    }
    // A type layer above the background, made active.
    void add_type_layer(std::vector<std::string> features) {
        Layer layer = session->document.new_raster_layer("Hello");
        TextMeta text;
        text.text = "Hello";
        text.antialias = 3;
        text.ot = std::move(features);
        layer.text = text;
        const LayerId id = layer.id;
        ASSERT_TRUE(session->document.insert_layer(LayerPlace{std::nullopt, 1}, std::move(layer)).ok());
        session->active_layer = id;
    }
    std::unique_ptr<App> app;
    EditSession* session = nullptr;
};

TEST_F(TypeOptions, WithoutATypeLayerTheToolsFeaturesAreInEffect) {
    EXPECT_FALSE(active_type_layer_text(*app));
    app->tools.type_features = {"swsh"};
    EXPECT_EQ(current_opentype_features(*app), std::vector<std::string>{"swsh"});
}

TEST_F(TypeOptions, TheActiveTypeLayersFeaturesAreInEffect) {
    add_type_layer({"frac"});
    ASSERT_TRUE(active_type_layer_text(*app));
    EXPECT_EQ(active_type_layer_text(*app)->text, "Hello");
    app->tools.type_features = {"swsh"};
    EXPECT_EQ(current_opentype_features(*app), std::vector<std::string>{"frac"});
}

TEST_F(TypeOptions, ASwitchStartsFromTheLayersTextAndDrawsTheLayerAnew) {
    add_type_layer({"frac"});
    app->run_command(nullptr, "type.opentype.swash");
    EXPECT_EQ(app->tools.type_features, (std::vector<std::string>{"frac", "swsh"}));
    EXPECT_EQ(app->tools.type_antialias, 3);
    EXPECT_TRUE(app->messages.alerts.empty());
    // The layer holds the switched record and the pixels drawn from it.
    EXPECT_EQ(active_type_layer_text(*app)->ot, (std::vector<std::string>{"frac", "swsh"}));
    EXPECT_EQ(active_type_layer_text(*app)->antialias, 3);
    // The switched layer's outlines become the work path.
    app->run_command(nullptr, "type.create_work_path");
    ASSERT_EQ(session->document.paths.size(), 1u);
    EXPECT_EQ(session->document.paths[0].name, "Work Path");
    EXPECT_FALSE(session->document.paths[0].subpaths.empty());
}

// The menu offers the outline commands with an active type layer only, and Replace All
// Missing Fonts while some type layer's family is not installed (a layer naming none counts).
TEST_F(TypeOptions, TheTypeLayerCommandsAreOfferedWhereTheyApply) {
    for (const char* id : {"type.create_work_path", "type.convert_to_shape", "type.replace_missing"})
        EXPECT_FALSE(is_command_enabled(*app, id, true)) << id;
    add_type_layer({});
    EXPECT_TRUE(is_command_enabled(*app, "type.create_work_path", true));
    EXPECT_TRUE(is_command_enabled(*app, "type.convert_to_shape", true));
    EXPECT_TRUE(is_command_enabled(*app, "type.replace_missing", true));
    EXPECT_TRUE(is_command_enabled(*app, "type.resolve_missing", true));
    app->run_command(nullptr, "type.replace_missing");
    EXPECT_FALSE(is_command_enabled(*app, "type.replace_missing", true));
    EXPECT_TRUE(is_command_enabled(*app, "type.create_work_path", true));
}

}  // namespace
}  // namespace orvane
