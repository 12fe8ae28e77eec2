// The Brush Settings section list's click rule and flags, and when "Fade Steps" shows.
#include "panels/brush_settings_sections.h"

#include <gtest/gtest.h>

#include "panels/brush_settings_pages.h"

namespace orvane {
namespace {

// Finds a row by id for the click tests. An unknown id is a non-fatal failure, so the test runs on
// with the list's first row and its later expectations then speak of the wrong section; the list
// must not be empty.
const BrushSection& section(std::string_view id) {
    for (const BrushSection& s : brush_settings_section_list())
        if (s.id == id) return s;
    ADD_FAILURE() << id;
    return brush_settings_section_list()[0];
}

TEST(BrushSettingsSections, AClickTogglesOrOpensByTheRowsKind) {
    struct Case {
        const char* id;
        bool on_box;
        bool on_before, on_after;
        const char* current_after;  // from "tip"
    };
    const Case cases[] = {
        {"texture", false, false, true, "texture"},  // the label: on and opened
        {"texture", false, true, true, "texture"},   // the label of an on section keeps it on
        {"texture", true, false, true, "texture"},   // the box: toggled, and the page opens
        {"texture", true, true, false, "texture"},
        {"noise", false, false, true, "tip"},        // no page: only toggled, wherever clicked
        {"noise", true, true, false, "tip"},
        {"wet", false, false, true, "tip"},
        {"tip", false, true, true, "tip"},
    };
    for (const Case& c : cases) {
        ToolState tools;
        std::string current = "tip";
        // A row without a flag, such as "tip", gets a null pointer here, so its on_before is never
        // applied: "tip" has to read as on from a fresh ToolState.
        if (bool* flag = section_flag(tools.dynamics, c.id)) *flag = c.on_before;
        click_brush_section(tools, current, section(c.id), c.on_box);
        EXPECT_EQ(brush_section_on(tools, c.id), c.on_after) << c.id << " " << c.on_box << " " << c.on_before;
        EXPECT_EQ(current, c.current_after) << c.id;
    }
}

TEST(BrushSettingsSections, SmoothingTicksToATenthAndUnticksToNothing) {
    ToolState tools;
    // Starting on "shape" rather than "tip" lets the last check tell a page left alone from one
    // reset to the tip page.
    std::string current = "shape";
    click_brush_section(tools, current, section("smoothing"), false);
    EXPECT_EQ(tools.brush_smoothing, 0.1f);
    EXPECT_TRUE(brush_section_on(tools, "smoothing"));
    click_brush_section(tools, current, section("smoothing"), true);
    EXPECT_EQ(tools.brush_smoothing, 0.f);
    // At 0.7 a click on the label still clears to 0, so any non-zero amount counts as on, not just
    // the 0.1 a tick sets. Unlike "texture", the label also switches an on row off.
    tools.brush_smoothing = 0.7f;
    click_brush_section(tools, current, section("smoothing"), false);
    EXPECT_EQ(tools.brush_smoothing, 0.f);
    EXPECT_EQ(current, "shape");
}

TEST(BrushSettingsSections, FlagsByIdAndNoneForTheOthers) {
    BrushDynamics d;
    const std::pair<const char*, bool BrushDynamics::*> flags[] = {
        {"shape", &BrushDynamics::shape},       {"scatter", &BrushDynamics::scattering},
        {"texture", &BrushDynamics::texture},   {"dual", &BrushDynamics::dual},
        {"color", &BrushDynamics::color},       {"transfer", &BrushDynamics::transfer},
        {"noise", &BrushDynamics::noise},       {"wet", &BrushDynamics::wet_edges},
        {"buildup", &BrushDynamics::build_up},
    };
    // Compares addresses, not values: a write through the returned pointer must land in this very
    // d.
    for (const auto& [id, member] : flags) EXPECT_EQ(section_flag(d, id), &(d.*member)) << id;
    // Ids match by exact case, so "Shape" finds nothing although "shape" does.
    for (const char* id : {"tip", "smoothing", "", "Shape"}) EXPECT_EQ(section_flag(d, id), nullptr) << id;
    // The nine flagged ids plus "tip" and "smoothing" make 11; adding a section changes this
    // count.
    EXPECT_EQ(brush_settings_section_list().size(), 11u);
}

TEST(BrushSettingsPages, FadeStepsShowWhileAnyControlFades) {
    BrushDynamics d;
    EXPECT_FALSE(brush_uses_fade(d));
    // A control set to something other than Fade is not enough.
    d.angle_control = DynamicsControl::InitialDirection;
    EXPECT_FALSE(brush_uses_fade(d));
    d.angle_control = DynamicsControl::Fade;
    EXPECT_TRUE(brush_uses_fade(d));
    // A fresh brush, so the angle's Fade above cannot answer for the flow control.
    BrushDynamics flow;
    flow.flow_control = DynamicsControl::Fade;
    EXPECT_TRUE(brush_uses_fade(flow));
}

}  // namespace
}  // namespace orvane
