// The state snapshot built in process: its forms, not the program around it.
#include <gtest/gtest.h>

#include <cmath>

#include "support/app_fixture.h"
#include "support/core_documents.h"
#include "support/gui_context.h"
#include "canvas/core_session.h"
#include "base/json/json_record.h"
#include "base/json/json_tree.h"
#include "base/text/text_lookup.h"
#include "panels/panel_list.h"
#include "scripted/snapshot_order.h"
#include "scripted/snapshot_record.h"
#include "scripted/state_snapshot.h"
#include "ui/control_rects.h"

namespace orvane {
namespace {

using test::add_core_doc;
using test::session_of;

// The whole text is compared, so this fixes the key order (alerts, documents, status) and the
// compact form without spaces as well as the values. A key added for the state without a document
// fails here.
TEST(StateSnapshot, WithoutADocumentOnlyThreeKeys) {
    App app = test::windowed_app();
    app.queue_message("line\nwith \"quotes\" and \x1b");
    app.messages.status = "tab\there";
    EXPECT_EQ(state_snapshot_text(app),
              "{\"alerts\":[\"line\\nwith \\\"quotes\\\" and \\u001b\"],\"documents\":0,\"status\":\"tab\\there\"}");
}

TEST(StateSnapshot, NumbersKeepTheirKind) {
    App app = test::windowed_app();
    DocView& v = add_core_doc(app, make_new_document("d", 10, 20, {1, 1, 1, 1}, 72.f));
    // JSON has no NaN, so a number that is not finite has to leave as null or the snapshot would
    // not parse.
    v.zoom = std::nanf("");
    // 0.1f is not exactly 0.1. Widened to 64 bits it prints as 0.10000000149011612, the digits
    // that read back as the same value.
    v.view_angle = 0.1f;
    // A whole float keeps its fraction, 12.f becoming 12.0, while counts and pixel sizes such as
    // 10 are written as integers.
    app.tool_options.brush = {12.f, 0.5f};
    const std::string text = state_snapshot_text(app);
    // The pieces are looked up as substrings, so the comma after an integer matters: "width":10,
    // matches neither 10.0 nor 100. The "arch" piece ties this test to an x86_64 build.
    for (const char* piece : {"\"zoom\":null", "\"view_angle\":0.10000000149011612", "\"brush\":[12.0,0.5]",
                              "\"documents\":1,", "\"width\":10,", "\"height\":20,", "\"fill\":100.0,",
                              "\"view_channel\":0,", "\"arch\":\"x86_64\"", "\"exiting\":false"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << " in " << text;
}

TEST(StateSnapshot, LayersCountGroupsAndChildren) {
    App app = test::windowed_app();
    Document doc = make_new_document("d", 8, 8, {0, 0, 0, 0}, 72.f);
    Layer group = doc.new_group_layer("Group");
    group.children()->push_back(doc.new_raster_layer("A"));
    group.children()->push_back(doc.new_raster_layer("B"));
    // Whatever layers the new document came with go first, so that the count below depends on the
    // group and its two children alone.
    doc.layers.clear();
    doc.layers.push_back(std::move(group));
    DocView& v = add_core_doc(app, std::move(doc));
    // The session is reached through the view, so the active layer can be emptied only after the
    // document has been added.
    session_of(v).active_layer.reset();
    auto tree = parse_json<JsonValue>(state_snapshot_text(app));
    ASSERT_TRUE(tree);
    // The count goes down into groups: 1 group + 2 children = 3, although the document has a
    // single top-level layer.
    EXPECT_EQ(tree->find("layers")->as_number().u, 3u);
    // No active layer: active null, layer_opacity and layer_blend left out, locks and fill null.
    EXPECT_TRUE(tree->find("active")->is_null());
    // find gives nullptr for a key that is absent, while a key written as null gives a value whose
    // is_null() is true. The checks here tell the two apart, since a reader of the snapshot sees
    // them differently.
    EXPECT_EQ(tree->find("layer_opacity"), nullptr);
    EXPECT_EQ(tree->find("layer_blend"), nullptr);
    EXPECT_TRUE(tree->find("locks")->is_null());
    EXPECT_TRUE(tree->find("fill")->is_null());
}

TEST(StateSnapshot, SelectionBoundsAndGuides) {
    App app = test::windowed_app();
    Document doc = make_new_document("d", 300, 300, {1, 1, 1, 1}, 72.f);
    // Columns 250 to 269 and rows 10 to 11 are selected at half strength. The bounds are written
    // as left, top, width, height: 270 - 250 = 20 and 12 - 10 = 2, giving [250,10,20,2]. A partly
    // selected pixel therefore counts towards the bounds.
    MaskTiles mask;
    for (int y = 10; y < 12; ++y)
        for (int x = 250; x < 270; ++x) mask.write_value(x, y, 0.5f);
    doc.selection = mask;
    doc.guides.push_back(Guide{true, 12.5f});
    add_core_doc(app, std::move(doc));
    const std::string text = state_snapshot_text(app);
    EXPECT_NE(text.find("\"selection\":[250,10,20,2]"), std::string::npos) << text;
    // "guide_lines" holds one pair for each guide, its flag and its position, while "guides" holds
    // just their number.
    EXPECT_NE(text.find("\"guide_lines\":[[true,12.5]]"), std::string::npos);
    EXPECT_NE(text.find("\"guides\":1,"), std::string::npos);
}

TEST(StateSnapshot, NestedObjectsAreSortedToo) {
    // Noted controls are the process's: an earlier test's frames, drawn without the
    // workspace that forgets them, may have left some.
    clear_control_rects();
    App app = test::windowed_app();
    add_core_doc(app, make_new_document("d", 8, 8, {1, 1, 1, 1}, 72.f));
    // A std::function, because a lambda stored in an auto variable cannot name itself in its own
    // body. It captures itself by reference, so it can be called only while this variable lives.
    std::function<void(const JsonValue&)> check = [&](const JsonValue& v) {
        if (v.kind() == JsonValue::Kind::Object) {
            // Starting at 1 leaves empty objects and those with one key without a comparison. The
            // test is strict, so a key written twice in a row fails like one out of order.
            for (size_t i = 1; i < v.as_object().size(); ++i)
                EXPECT_LT(v.as_object()[i - 1].first, v.as_object()[i].first);
            for (const auto& [k, e] : v.as_object()) check(e);
        } else if (v.kind() == JsonValue::Kind::Array) {
            // Array elements are not compared with each other, since their order carries meaning,
            // but objects inside them are still checked.
            for (const auto& e : v.as_array()) check(e);
        }
    };
    // This first pass covers the snapshot without noted controls; the same walk runs again below
    // once some are noted.
    auto tree = parse_json<JsonValue>(state_snapshot_text(app));
    ASSERT_TRUE(tree);
    check(*tree);
    // Controls noted in drawing order, which is not byte order, and one noted twice (the
    // second rectangle stands): the snapshot's map orders them and keeps one of each.
    note_control_rect("bar.align.left", {10, 0, 20, 10});
    // "hcenter" is noted after "left" but sorts before it, h being lower than l.
    note_control_rect("bar.align.hcenter", {30, 0, 40, 10});
    // The same name again: [50,0,60,10] replaces [10,0,20,10] instead of adding a second key.
    note_control_rect("bar.align.left", {50, 0, 60, 10});
    tree = parse_json<JsonValue>(state_snapshot_text(app));
    // Cleared before the assertions, because a failing ASSERT returns from the test and would
    // leave these rectangles for the tests that follow.
    clear_control_rects();
    ASSERT_TRUE(tree);
    check(*tree);
    const JsonValue* controls = tree->find("type_controls");
    ASSERT_TRUE(controls && controls->find("controls"));
    EXPECT_EQ(json_tree_text(*controls->find("controls"), JsonStyle::Compact),
              "{\"bar.align.hcenter\":[30.0,0.0,40.0,10.0],\"bar.align.left\":[50.0,0.0,60.0,10.0]}");
}

TEST(StateSnapshot, ObjectsAreOrderedMapsWhateverBuiltThem) {
    // "tab" comes twice and the later value stands. "Tab" is a different key and sorts first, as
    // upper-case letters have lower byte values. The nested objects, one directly in an object and
    // one inside an array, are out of order too.
    JsonValue tree = JsonValue::object({{"tab", JsonValue::string("x")},
                                        {"maker", JsonValue::object({{"b", JsonValue()}, {"a", JsonValue()}})},
                                        {"list", JsonValue::array({JsonValue::object({{"z", JsonValue()}, {"y", JsonValue()}})})},
                                        {"tab", JsonValue::string("last")},
                                        {"Tab", JsonValue::boolean(true)}});
    order_snapshot_objects(tree);
    EXPECT_EQ(json_tree_text(tree, JsonStyle::Compact),
              "{\"Tab\":true,\"list\":[{\"y\":null,\"z\":null}],\"maker\":{\"a\":null,\"b\":null},\"tab\":\"last\"}");
    // Numbers keep their written forms through the ordering.
    EXPECT_EQ(ordered_snapshot_text("{\"b\":0.10000000149011612,\"a\":[100.0,1e16,-3,18446744073709551615]}"),
              "{\"a\":[100.0,1e16,-3,18446744073709551615],\"b\":0.10000000149011612}");
}

// Controls a frame noted add "type_controls" (their rectangles, the family search text and
// the count of font previews), whose keys keep byte order like every other object.
TEST(StateSnapshot, NotedControlsListTheirKeysInByteOrder) {
    App app = test::windowed_app();
    add_core_doc(app, make_new_document("d", 8, 8, {1, 1, 1, 1}, 72.f));
    {
        // The scopes set the order: the host frame ends at the inner brace, before the snapshot is
        // taken, and the GUI context outlives both.
        test::GuiContext gui;
        {
            test::HostFrame host(ImVec2(200, 100));
            ImGui::Button("probe");
            note_control_rect("probe");
        }
        auto tree = parse_json<JsonValue>(state_snapshot_text(app));
        clear_control_rects();  // the notes are the process's: the next test starts without them
        ASSERT_TRUE(tree);
        const JsonValue* controls = tree->find("type_controls");
        ASSERT_TRUE(controls && controls->kind() == JsonValue::Kind::Object);
        // The keys are collected in the order the text had them, so one comparison covers both
        // which keys exist and how they are ordered.
        std::vector<std::string> keys;
        for (const auto& [k, v] : controls->as_object()) keys.push_back(k);
        EXPECT_EQ(keys, (std::vector<std::string>{"controls", "samples", "search"}));
    }
}

TEST(StateSnapshot, FlyoutIsNamedAfterTheStripPanelItShows) {
    App app = test::windowed_app();
    add_core_doc(app, make_new_document("d", 8, 8, {1, 1, 1, 1}, 72.f));
    // The field holds an index into strip_panels(), so a panel added to the strip is covered
    // without a change here.
    for (size_t kind = 0; kind < strip_panels().size(); ++kind) {
        app.layout.flyout = uint8_t(kind);
        std::string expected(strip_panels()[kind].title());
        // The expected name is the title with its ASCII capitals lowered, 'N' (78) + 32 giving 'n'
        // (110). Spaces and other bytes stay as they are.
        for (char& c : expected)
            if (c >= 'A' && c <= 'Z') c = char(c + 32);
        auto state = parse_json<JsonValue>(state_snapshot_text(app));
        ASSERT_TRUE(state.ok());
        // The kind is asserted before as_string() is used on the value; the streamed index tells
        // which panel failed.
        ASSERT_EQ(state->find("flyout")->kind(), JsonValue::Kind::String) << kind;
        EXPECT_EQ(state->find("flyout")->as_string(), expected) << kind;
    }
    app.layout.flyout = uint8_t(strip_panels().size());  // past the strip: no flyout drawn, none named
    auto past = parse_json<JsonValue>(state_snapshot_text(app));
    ASSERT_TRUE(past.ok());
    // The key stays in the snapshot with a null value; it is not left out.
    EXPECT_EQ(past->find("flyout")->kind(), JsonValue::Kind::Null);
}

// Records are written in their declared order, which must therefore be ascending.
TEST(StateSnapshot, RecordsDeclareTheirKeysInAscendingByteOrder) {
    // Comparing string_views goes byte by byte, which is the order the snapshot promises. A
    // repeated key fails too, as the comparison is strict, and the message names the record and
    // both keys.
    auto check = [](const char* record, const std::vector<std::string_view>& keys) {
        for (size_t i = 1; i < keys.size(); ++i)
            EXPECT_LT(keys[i - 1], keys[i]) << record << ": \"" << keys[i] << "\" is declared after \"" << keys[i - 1] << "\"";
    };
    // The records are listed by hand, so a new snapshot record needs its own line here to be
    // checked.
    check("StateSnapshot", json_record_keys<StateSnapshot>());
    check("BareSnapshot", json_record_keys<BareSnapshot>());
    check("SnapshotBrushPicker", json_record_keys<SnapshotBrushPicker>());
    check("SnapshotPen", json_record_keys<SnapshotPen>());
    check("SnapshotUpdate", json_record_keys<SnapshotUpdate>());
}

TEST(StateSnapshot, QuickExportLabelClampsTheFormat) {
    // The label is looked up in the current interface language and takes no language argument, so
    // the language is set before the English texts are compared.
    set_ui_language("en");
    EXPECT_EQ(quick_export_label(0), "Quick Export as PNG");
    EXPECT_EQ(quick_export_label(1), "Quick Export as JPG");
    // 0, 1 and 2 stand for PNG, JPG and GIF. 7 lies past the last format and is brought down to 2.
    EXPECT_EQ(quick_export_label(7), "Quick Export as GIF");
}

}  // namespace
}  // namespace orvane
