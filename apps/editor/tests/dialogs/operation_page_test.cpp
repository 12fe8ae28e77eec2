// The parameter page's rules without drawing: decimals and drag speed by step, the
// slider's travel and snapping, option indices, which rows show (groups, Curves' older
// keys, Color Range), Colorize's hue; the curve editor's reading and writing of points;
// and the preset row's shown name, picks and files.
#include <gtest/gtest.h>

#include <imgui.h>

#include <cmath>
#include <filesystem>

#include "commands/core_startup.h"
#include "dialogs/curve_editor.h"
#include "dialogs/op_preset_row.h"
#include "dialogs/operation_page.h"
#include "dialogs/param_rows.h"
#include "language_guard.h"
#include "ops/op_registry.h"
#include "presets/preset_kinds.h"
#include "support/gui_context.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// Fills only what the slider and row tests read. The label must not be empty, because a spec
// without one gets no row and no share of the label column.
ParamSpec number(std::string key, float min, float max, float step) {
    ParamSpec p;
    p.key = std::move(key);
    p.label = "L";
    p.min = min;
    p.max = max;
    p.step = step;
    return p;
}

TEST(ParamRows, DecimalsAndDragSpeedFollowTheStep) {
    struct Case {
        float step;
        int decimals;
    };
    // The count is coarser than the step's own digits: 0.25 shows one decimal, while 0.05 needs
    // two. A step of 0 counts as whole numbers.
    for (const Case c : {Case{0.01f, 2}, Case{0.05f, 2}, Case{0.1f, 1}, Case{0.25f, 1}, Case{1.f, 0}, Case{5.f, 0},
                         Case{0.f, 0}})
        EXPECT_EQ(param_decimals(c.step), c.decimals) << c.step;
    // Range and step both matter. A range of 3000 drags at 10 although the step is 1, a range of
    // 30 drags at its step of 0.5, and a step of 0 still yields 0.01, so the drag never stands
    // still.
    EXPECT_FLOAT_EQ(param_drag_speed(number("a", 0, 3000, 1)), 10.f);
    EXPECT_FLOAT_EQ(param_drag_speed(number("a", 0, 1, 0)), 0.01f);
    EXPECT_FLOAT_EQ(param_drag_speed(number("a", 0, 30, 0.5f)), 0.5f);
}

TEST(ParamRows, ExposureShowsTwoDecimals) {
    start_core(CoreServices{});
    const std::optional<OpSpec> exposure = find_op_spec("image.adjust.exposure");
    // ASSERT rather than EXPECT: the test has to stop here, since the next line dereferences the
    // result.
    ASSERT_TRUE(exposure);
    const ParamSpec* e = exposure->find_param("exposure");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(param_decimals(e->step), 2);
}

TEST(ParamRows, ARangeAroundZeroPutsZeroInTheMiddleOfTheTravel) {
    const ParamSpec p = number("a", -100, 300, 1);
    struct Case {
        float value;
        float t;
    };
    // Each side of zero gets half the travel with its own scale. -50 is halfway from -100 to 0, so
    // it sits at 0.25; 150 is halfway from 0 to 300, so it sits at 0.75. A single linear scale
    // would put 0 at 0.25.
    for (const Case c : {Case{-100, 0}, Case{-50, 0.25f}, Case{0, 0.5f}, Case{150, 0.75f}, Case{300, 1}}) {
        // The same pairs are checked in both directions, so position and value must undo each
        // other; otherwise a grabbed slider would jump.
        EXPECT_FLOAT_EQ(slider_position(c.value, p.min, p.max), c.t) << c.value;
        EXPECT_FLOAT_EQ(slider_value_at(c.t, p), c.value) << c.t;
    }
    // A range that starts at zero stays linear.
    EXPECT_FLOAT_EQ(slider_position(5, 0, 10), 0.5f);
    // With min equal to max there is no span to divide by, and the position is 0.
    EXPECT_FLOAT_EQ(slider_position(5, 3, 3), 0.f);
}

TEST(ParamRows, SlidersSnapToFractionalStepsOrToWholeNumbers) {
    EXPECT_FLOAT_EQ(slider_value_at(0.33f, number("a", 0, 100, 5)), 33.f);  // not a multiple of 5
    // 0.33 of 10 is 3.3, and the nearest quarter is 3.25. Fractional steps snap to their
    // multiples, unlike the whole step of 5 above.
    EXPECT_FLOAT_EQ(slider_value_at(0.33f, number("a", 0, 10, 0.25f)), 3.25f);
    EXPECT_FLOAT_EQ(slider_value_at(2.f, number("a", 0, 10, 1)), 10.f);  // clamped
}

TEST(ParamRows, AnOptionIndexIsRoundedAndKeptInsideTheOptions) {
    EXPECT_EQ(param_option_index(-2.f, 3), 0u);
    // NaN needs its own answer: converting it to an integer is undefined in C++, and it slips
    // through ordinary comparisons.
    EXPECT_EQ(param_option_index(NAN, 3), 0u);
    EXPECT_EQ(param_option_index(1.4f, 3), 1u);
    EXPECT_EQ(param_option_index(1.6f, 3), 2u);
    EXPECT_EQ(param_option_index(9.f, 3), 2u);
}

// A toolkit context with its default font, for the measured label column.
struct FontContext {
    // gui is built before this body runs and destroyed after the destructor's body, so both frame
    // calls have a live context. Text can be measured only once NewFrame has set the current font.
    FontContext() { ImGui::NewFrame(); }
    ~FontContext() { ImGui::EndFrame(); }
    test::GuiContext gui{ImVec2(800.f, 600.f)};
};

TEST(ParamRows, TheLabelColumnFitsTheWidestLabelAndIsAtLeast62) {
    const FontContext context;
    std::vector<ParamSpec> specs{number("a", 0, 1, 1), number("b", 0, 1, 1)};
    specs[0].label = "Hue";
    specs[1].label.clear();  // no row: does not count
    EXPECT_EQ(param_label_column_width(specs), 62.f);
    specs[1].label = "A label much wider than sixty pixels";
    // The measured text includes the colon drawn after the label; the width is rounded up to a
    // whole pixel and gets 2 more. The bare label would come out too narrow.
    const float wide = std::ceil(ImGui::CalcTextSize("A label much wider than sixty pixels:").x) + 2.f;
    EXPECT_EQ(param_label_column_width(specs), wide);
    // A No/Yes switch has no label cell.
    specs[1].options = make_option_list({"No", "Yes"});
    EXPECT_EQ(param_label_column_width(specs), 62.f);
}

// Leaves values empty on purpose, so the tests also cover how a row behaves when the key it
// depends on has not been set.
OpDialog dialog_of(std::string id, std::vector<std::string> keys) {
    OpDialog d;
    d.op_id = std::move(id);
    for (std::string& k : keys) d.specs.push_back(number(std::move(k), 0, 10, 1));
    return d;
}

// Asks about each spec by itself and keeps the order of the specs, so the expected lists check
// order as well.
std::vector<std::string> visible(const OpDialog& d) {
    std::vector<std::string> out;
    for (const ParamSpec& s : d.specs)
        if (param_row_visible(d, s)) out.push_back(s.key);
    return out;
}

TEST(OperationPage, RowsShowByLabelGroupHiddenAndShownKeys) {
    // size belongs to no fill group and stays in every state; color goes with fill type 0,
    // gradient and angle with 1.
    OpDialog stroke = dialog_of("layer.style.stroke", {"size", "color", "gradient", "angle", "pattern", "pattern_scale"});
    EXPECT_EQ(visible(stroke), (std::vector<std::string>{"size", "color"}));  // fill type missing: group 0
    stroke.values["fill_type"] = 1.f;
    EXPECT_EQ(visible(stroke), (std::vector<std::string>{"size", "gradient", "angle"}));
    stroke.values["fill_type"] = 2.6f;  // rounds to 3: no group's keys
    EXPECT_EQ(visible(stroke), (std::vector<std::string>{"size"}));

    // The older p keys get no rows although they have labels. dialog_curve still reads their
    // values.
    OpDialog curves = dialog_of("image.adjust.curves", {"p0", "p25", "channel"});
    EXPECT_EQ(visible(curves), (std::vector<std::string>{"channel"}));

    OpDialog range = dialog_of("select.color_range", {"fuzziness", "range"});
    EXPECT_EQ(visible(range), (std::vector<std::string>{"fuzziness"}));
    // The switch is read from the dialog's values; it needs no spec of its own here.
    range.values["localized"] = 1.f;
    EXPECT_EQ(visible(range), (std::vector<std::string>{"fuzziness", "range"}));

    OpDialog d = dialog_of("filter.x", {"a", "b", "c"});
    d.specs[2].label.clear();
    d.hidden_keys = {"a"};
    EXPECT_EQ(visible(d), (std::vector<std::string>{"b"}));
    d.hidden_keys.clear();
    // Once shown_keys has an entry it works as the full list: b disappears although nothing hides
    // it.
    d.shown_keys = {"a"};
    EXPECT_EQ(visible(d), (std::vector<std::string>{"a"}));
}

TEST(OperationPage, ColorizeTakesTheForegroundsHueBetweenMinus180And180) {
    struct Case {
        std::array<float, 3> rgb;
        float hue;
    };
    // Hues above 180 wrap round: blue's 240 becomes -120 and magenta's 300 becomes -60. Grey has
    // no hue and gives 0. In the last case green leads by 0.002, less than one 8-bit level (about
    // 0.004), so it counts as grey and not as 120.
    for (const Case& c : {Case{{0.5f, 0.5f, 0.5f}, 0}, Case{{0.f, 0.f, 1.f}, -120}, Case{{1.f, 0.f, 0.f}, 0},
                          Case{{0.f, 1.f, 0.f}, 120}, Case{{1.f, 0.f, 1.f}, -60}, Case{{0.5f, 0.502f, 0.5f}, 0}})
        EXPECT_EQ(colorize_hue(c.rgb), c.hue) << c.rgb[0] << " " << c.rgb[1] << " " << c.rgb[2];
}

OpDialog curves_dialog(std::string id = "image.adjust.curves") {
    OpDialog d;
    d.op_id = std::move(id);
    return d;
}

TEST(CurveEditor, TheCurveIsReadFromTheCountTheOlderKeysOrTheDefault) {
    OpDialog d = curves_dialog();
    // These five values lie on the straight line, so they collapse to the two end points. Moving
    // p50 to 100 bends the curve, and all five points come back.
    d.values = {{"p0", 0}, {"p25", 64}, {"p50", 128}, {"p75", 191}, {"p100", 255}};
    EXPECT_EQ(dialog_curve(d), (std::vector<CurvePoint>{{0, 0}, {255, 255}}));
    d.values["p50"] = 100;
    EXPECT_EQ(dialog_curve(d).size(), 5u);
    // Channel 1 uses keys with an r prefix. The bent p50 is still set, yet the result below is the
    // default, so the older keys feed channel 0 only.
    d.curve_channel = 1;
    d.values["rn"] = 1;  // below 2: the default
    EXPECT_EQ(dialog_curve(d), (std::vector<CurvePoint>{{0, 0}, {255, 255}}));
    d.values["rn"] = 20;  // only fourteen slots
    EXPECT_EQ(dialog_curve(d).size(), 14u);
    d.values["rn"] = 3;
    // Stored out of order as 200, 10, 100 and read back by rising x. A point's index therefore
    // need not be its slot number.
    d.values["rx0"] = 200;
    d.values["rx1"] = 10;
    d.values["rx2"] = 100;
    const std::vector<CurvePoint> sorted = dialog_curve(d);
    EXPECT_EQ(sorted[0].x, 10.f);
    EXPECT_EQ(sorted[2].x, 200.f);
}

TEST(CurveEditor, WritingStoresTheDefaultOfAColourChannelAsNoCurve) {
    OpDialog d = curves_dialog();
    write_curve_points(d, {{0, 0}, {255, 255}});
    // A count of 0 here would hand the curve back to the p keys, which may hold another shape, so
    // even the straight line is stored as two points.
    EXPECT_EQ(d.values["n"], 2.f);  // on RGB it overrides the older keys
    d.curve_channel = 1;
    write_curve_points(d, {{0, 0}, {255, 255}});
    EXPECT_EQ(d.values["rn"], 0.f);
    EXPECT_EQ(d.values["rx1"], 255.f);
    EXPECT_EQ(d.values["rx13"], 0.f);
    OpDialog shear = curves_dialog("filter.distort.shear");
    // Starts at a non-zero amount so that the reset is visible: writing points to Shear also
    // clears amount.
    shear.values["amount"] = 40.f;
    // Shear's straight line keeps x at 0 while y runs from 0 to 255, so this is its default and
    // not the diagonal.
    write_curve_points(shear, {{0, 0}, {0, 255}});
    EXPECT_EQ(shear.values["n"], 0.f);
    EXPECT_EQ(shear.values["amount"], 0.f);
    write_curve_points(shear, {{0, 0}, {30, 128}, {0, 255}});
    EXPECT_EQ(shear.values["n"], 3.f);
}

TEST(CurveEditor, TheNearestPointWithinEightPixelsWinsAndTiesKeepTheLower) {
    // Screen y runs downwards, so level 0 lies at pixel 259. The first two points are at pixels 4
    // and 14, which puts 9 exactly 5 from each.
    const std::array<float, 4> plot{4, 4, 259, 259};  // 255 px wide: one pixel a level
    const std::vector<CurvePoint> points{{0, 0}, {10, 0}, {255, 255}};
    EXPECT_EQ(nearest_curve_point(points, plot, {5, 259}, false), std::optional<size_t>(0));
    EXPECT_EQ(nearest_curve_point(points, plot, {9, 259}, false), std::optional<size_t>(0));  // a tie
    EXPECT_EQ(nearest_curve_point(points, plot, {13, 259}, false), std::optional<size_t>(1));
    EXPECT_EQ(nearest_curve_point(points, plot, {100, 100}, false), std::nullopt);
}

// Curves' built-in "Negative".
size_t negative_index() {
    // Looked up by name, so the tests do not depend on the order of the built-in list.
    const std::vector<BuiltinPreset> presets = preset_kind_for_adjustment("image.adjust.curves");
    for (size_t i = 0; i < presets.size(); ++i)
        if (presets[i].name == "Negative") return i;
    return presets.size();
}

// Built from the registered spec with no values passed in, so the dialog starts at its defaults
// and whole value maps can be compared.
OpDialog preset_dialog() {
    start_core(CoreServices{});
    const std::optional<OpSpec> spec = find_op_spec("image.adjust.curves");
    OpDialog d = collect_dialog_param_values(*spec, {});
    return d;
}

TEST(PresetRow, ThePresetsNameShowsUntilAnEditThenCustomAndDefaultAfterReset) {
    OpDialog d = preset_dialog();
    EXPECT_EQ(shown_preset_name(d), "Default");
    pick_builtin_preset(d, negative_index());
    EXPECT_EQ(shown_preset_name(d), "Negative");
    // The name follows the values and not just the last pick: changing one slot directly, with no
    // other call, is enough to turn it to Custom.
    d.values["y0"] = 250.f;
    EXPECT_EQ(shown_preset_name(d), "Custom");
    pick_default_preset(d);
    EXPECT_EQ(shown_preset_name(d), "Default");
    EXPECT_FALSE(d.preset);
}

TEST(PresetRow, ASavedFileLoadsBackAndAFailedSaveIsReported) {
    const auto dir = test::scratch_folder("preset-row");
    OpDialog d = preset_dialog();
    pick_builtin_preset(d, negative_index());
    const ParamMap negative = d.values;
    save_preset_file(d, (dir / "n.acv").string());
    EXPECT_FALSE(d.message);
    // Back to the defaults first, so the equality below can only come from the file.
    pick_default_preset(d);
    load_preset_file(d, (dir / "n.acv").string());
    EXPECT_EQ(d.values, negative);

    // A folder that is not there: the failure is shown, never read as saved.
    save_preset_file(d, (dir / "missing" / "n.acv").string());
    ASSERT_TRUE(d.message);
    EXPECT_FALSE(d.message->empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));

    // An unreadable or foreign file changes nothing.
    test::write_text(dir / "bad.acv", "not a preset");
    // The dialog still holds Negative here, so a load that fell back to the defaults would show up
    // as a change.
    const ParamMap before = d.values;
    load_preset_file(d, (dir / "bad.acv").string());
    load_preset_file(d, (dir / "absent.acv").string());
    EXPECT_EQ(d.values, before);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

TEST(CurveEditor, PressesAddPointsWhereTheDomainHasRoom) {
    struct Case {
        const char* what;
        bool shear;
        std::vector<CurvePoint> points;
        CurvePoint at;
        std::optional<size_t> added;
    };
    const std::vector<CurvePoint> curves{{0, 0}, {255, 255}}, shear{{0, 0}, {0, 255}};
    std::vector<CurvePoint> full;
    // x runs from 0 to 130 in tens. The press at 135 has a free input, so only the count can
    // refuse it.
    for (int i = 0; i < 14; ++i) full.push_back({float(i * 10), float(i * 10)});
    for (const Case& c : std::vector<Case>{{"Curves in the middle", false, curves, {62.4f, 61.6f}, 1},
                                           {"Curves at input 255 is taken", false, curves, {255.f, 10.f}, std::nullopt},
                                           {"Curves past the domain", false, curves, {256.f, 10.f}, std::nullopt},
                                           {"fourteen points take no more", false, full, {135.f, 20.f}, std::nullopt},
                                           {"Shear's top row", true, shear, {20.f, 0.f}, std::nullopt},
                                           {"Shear's bottom row", true, shear, {20.f, 255.f}, std::nullopt},
                                           {"Shear inside", true, shear, {-20.4f, 100.f}, 1}}) {
        // add_curve_point edits the list in place, so each case works on a copy and keeps its
        // original size for comparison.
        std::vector<CurvePoint> points = c.points;
        EXPECT_EQ(add_curve_point(points, c.at, c.shear), c.added) << c.what;
        EXPECT_EQ(points.size(), c.points.size() + (c.added ? 1 : 0)) << c.what;
        if (c.added) {
            // Added points are rounded to whole levels: 62.4 and 61.6 both become 62, and -20.4
            // becomes -20.
            const CurvePoint expected = c.shear ? CurvePoint{-20.f, 100.f} : CurvePoint{62.f, 62.f};
            EXPECT_EQ(points[*c.added], expected) << c.what;
        }
    }
}

TEST(CurveEditor, DraggedPointsStayBetweenTheirNeighboursAndMiddleOnesLeaveByTheBox) {
    std::vector<CurvePoint> points{{0, 0}, {100, 100}, {255, 255}};
    // 270 is 15 past the edge and still counts as inside. The point is held at 254, one below its
    // neighbour at 255, so no two points share an input.
    EXPECT_TRUE(drag_curve_point(points, 1, {270.f, 120.f}, false));  // inside the box: held below the last
    EXPECT_EQ(points[1], (CurvePoint{254.f, 120.f}));
    EXPECT_TRUE(drag_curve_point(points, 0, {-50.f, -50.f}, false));  // the first point only pins
    EXPECT_EQ(points[0], (CurvePoint{0.f, 0.f}));
    // 21 past the edge is outside the box: a middle point is removed, and false tells the caller
    // that the index it was dragging is gone.
    EXPECT_FALSE(drag_curve_point(points, 1, {-21.f, 120.f}, false));
    EXPECT_EQ(points.size(), 2u);

    std::vector<CurvePoint> shear{{0, 0}, {10, 128}, {0, 255}};
    EXPECT_TRUE(drag_curve_point(shear, 0, {40.f, 90.f}, true));
    EXPECT_EQ(shear[0], (CurvePoint{40.f, 0.f}));  // the first point keeps the top row
    // An end point is never removed, however far it is dragged. Its x is held at -128 and it keeps
    // the bottom row, whatever y the mouse gives.
    EXPECT_TRUE(drag_curve_point(shear, 2, {-200.f, 10.f}, true));
    EXPECT_EQ(shear[2], (CurvePoint{-128.f, 255.f}));
    EXPECT_FALSE(drag_curve_point(shear, 1, {149.f, 128.f}, true));
}

// A load that fails says why, in the row's own message, and keeps the dialog's values.
TEST(PresetRow, ALoadThatFailsSaysWhyAndChangesNothing) {
    // The expected messages are English text, so the interface language has to be fixed for the
    // length of this test.
    LanguageGuard english(UiLanguage::English);
    const auto dir = test::scratch_folder("preset-row-load");
    test::write_text(dir / "foreign.acv", "not a preset");
    test::write_text(dir / "short.acv", "x");
    struct Case {
        std::string file;
        std::string shown;
    };
    // The one-byte file runs out before it can be judged, while the longer text is read and
    // rejected, hence two different messages. An empty shown means that only the start of the
    // message is compared.
    const Case cases[] = {{"foreign.acv", "Not a Photoshop Curves preset file"},
                          {"short.acv", "Preset file ends early"},
                          {"absent.acv", ""}};
    for (const Case& c : cases) {
        // A new dialog for each case, so a message left by an earlier failure cannot satisfy the
        // check.
        OpDialog d = preset_dialog();
        pick_builtin_preset(d, negative_index());
        const ParamMap before = d.values;
        load_preset_file(d, (dir / c.file).string());
        EXPECT_EQ(d.values, before) << c.file;
        ASSERT_TRUE(d.message) << c.file;
        if (!c.shown.empty()) EXPECT_EQ(*d.message, c.shown);
        else EXPECT_TRUE(d.message->starts_with("The file could not be read or written")) << *d.message;
    }
}

}  // namespace
}  // namespace orvane
