// The rules of the ruler, count and note tools and of Straighten Layer apart from any
// frame: the turn that levels a line, the count mark an Alt-click removes, the note a
// click reaches (in screen points, half points included) and the settings key of a view.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "canvas/doc_view.h"
#include "tools/measure_tools.h"
#include "tools/note_tool.h"
#include "tools/straighten_layer.h"

namespace orvane {
namespace {

struct TurnCase {
    ViewPoint end;  // from (0, 0); y grows downwards
    float turn;     // clockwise on screen
    const char* what;
};

TEST(StraighteningRotation, TurnsTheLineLevelOrUpright) {
    const float c30 = std::cos(30.f * 0.017453292f) * 100.f, s30 = std::sin(30.f * 0.017453292f) * 100.f;
    const float c60 = std::cos(60.f * 0.017453292f) * 100.f, s60 = std::sin(60.f * 0.017453292f) * 100.f;
    for (const TurnCase& c : {TurnCase{{c30, s30}, -30.f, "30 degrees below: back up, counter-clockwise"},
                              TurnCase{{c30, -s30}, 30.f, "30 degrees above: clockwise"},
                              TurnCase{{c60, s60}, 30.f, "60 degrees below: on to upright"},
                              TurnCase{{c60, -s60}, -30.f, "60 degrees above: on to upright"},
                              TurnCase{{100.f, 0.f}, 0.f, "level already"},
                              TurnCase{{0.f, 100.f}, 0.f, "upright already"}}) {
        const float turn = straightening_rotation({0.f, 0.f}, c.end);
        EXPECT_NEAR(turn, c.turn, 1e-3) << c.what;
        // Turning the end clockwise by that angle leaves it on an axis.
        const float r = turn * 0.017453292f;
        const float x = c.end.x * std::cos(r) - c.end.y * std::sin(r), y = c.end.x * std::sin(r) + c.end.y * std::cos(r);
        EXPECT_LT(std::min(std::fabs(x), std::fabs(y)), 1e-3f) << c.what;
    }
}

TEST(CountMarks, AltClickTakesTheLatestMarkWithinReach) {
    DocView view;
    view.count = {{10.f, 10.f}, {14.f, 10.f}, {50.f, 50.f}};
    EXPECT_EQ(count_mark_to_remove(view, {12.f, 10.f}, 8.f), 1u);
    EXPECT_EQ(count_mark_to_remove(view, {3.f, 10.f}, 8.f), 0u);
    EXPECT_EQ(count_mark_to_remove(view, {30.f, 30.f}, 8.f), std::nullopt);
    view.count.clear();
    EXPECT_EQ(count_mark_to_remove(view, {0.f, 0.f}, 8.f), std::nullopt);
}

TEST(NoteHits, NinePointsReachANoteAndTheFirstAddedWins) {
    DocView view;
    view.zoom = 2.f;  // two screen points per document pixel
    view.notes = {Note{10.f, 10.f, "a"}, Note{12.f, 10.f, "b"}};
    const CanvasRect canvas{{100.f, 50.f}, {900.f, 650.f}};
    // Note "a" lies at screen (120, 70).
    EXPECT_EQ(note_at_screen_point(view, canvas, {129.f, 70.f}), 0u);
    EXPECT_EQ(note_at_screen_point(view, canvas, {129.5f, 70.f}), 1u);  // only "b" (124, 70) in reach
    EXPECT_EQ(note_at_screen_point(view, canvas, {133.5f, 70.f}), std::nullopt);
    EXPECT_EQ(note_at_screen_point(view, canvas, {111.f, 70.f}), 0u);
    EXPECT_EQ(note_at_screen_point(view, canvas, {110.5f, 70.f}), std::nullopt);
}

TEST(NoteKeys, AFileNamesTheNotesAndAnUnsavedDocumentHasNone) {
    DocView view;
    EXPECT_EQ(document_notes_key_of(view), std::nullopt);
    view.notes_key = "/tmp/second.png";
    EXPECT_EQ(document_notes_key_of(view), "/tmp/second.png");
    view.source_path = "/tmp/opened.png";
    EXPECT_EQ(document_notes_key_of(view), "/tmp/opened.png");
    view.path = "/tmp/saved.orvane";
    EXPECT_EQ(document_notes_key_of(view), "/tmp/saved.orvane");
}

}  // namespace
}  // namespace orvane
