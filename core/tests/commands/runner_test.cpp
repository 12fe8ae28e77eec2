// The runner's decision order over a small document, with the rows start_core registers.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <algorithm>

#include "commands/application_command_ids.h"
#include "commands/catalogue.h"
#include "commands/core_startup.h"
#include "commands/document_commands.h"
#include "commands/selection_steps.h"
#include "model/clipboard_slot.h"
#include "model/undo_steps_document.h"
#include "ops/op_table.h"

namespace orvane {
namespace {

using Kind = CommandOutcome::Kind;

// Registers a description of its own under an id only while the table lacks one, so the
// registry's own entry (once it is there) is never dropped.
class OwnOpEntry {
public:
    // Registers the operation for the lifetime of the object. Without a kernel argument the entry
    // only describes its parameters.
    OwnOpEntry(std::string id, std::vector<ParamSpec> params, OpKernel kernel = NoKernel{}) : id_(std::move(id)) {
        // Returning here leaves owned_ false, so the destructor will not remove an entry that
        // belongs to the registry.
        if (find_op(id_)) return;
        OpSpec spec;
        // Copied rather than moved, because the destructor still needs id_ to unregister the
        // entry.
        spec.id = id_;
        // The bytes at the end are a UTF-8 ellipsis, as in a menu title. The undo step is expected
        // to be named without it.
        spec.title = "Test Operation\xE2\x80\xA6";
        spec.scope = "pixels";
        spec.params = std::move(params);
        register_op(fixed_op_entry(std::move(spec), std::move(kernel)));
        owned_ = true;
    }
    ~OwnOpEntry() {
        // Removes the entry at the end of the test, so that later tests in the same process do not
        // find it in the table.
        if (owned_) unregister_op(id_);
    }

private:
    std::string id_;
    bool owned_ = false;
};

// A single parameter is enough to make an operation one that needs a dialog. The fields not set
// here keep their defaults.
ParamSpec level_param() {
    ParamSpec p;
    p.key = "level";
    p.max = 1.f;
    return p;
}

class Runner : public ::testing::Test {
protected:
    void SetUp() override { start_core(CoreServices{}); }

    // The sides differ, 300 by 200, so a quarter turn shows in the width. Each layer has one red
    // pixel at (1, 2) that can be followed through a command. No active layer is set here; the
    // tests look for the edits in layers[1], the upper layer.
    static EditSession session_of_two_layers() {
        Document doc;
        doc.name = "runner";
        doc.width = 300;
        doc.height = 200;
        for (const char* name : {"Background", "Layer 1"}) {
            Layer layer = doc.new_raster_layer(name);
            layer.tiles()->write_pixel(1, 2, Rgba{1.f, 0.f, 0.f, 1.f});
            doc.layers.push_back(std::move(layer));
        }
        return EditSession(std::move(doc));
    }

    // Gives the step names from the oldest to the newest, which is the order the expected lists
    // are written in.
    static std::vector<std::string> undo_names(const EditSession& session) {
        std::vector<std::string> names;
        for (const UndoEntry& e : session.history.undo_list()) names.push_back(e.step->name());
        return names;
    }
};

TEST_F(Runner, AnswersEachKindOfIdInItsOrder) {
    // Guarantees an operation with parameters under this id, whether or not the registry already
    // has one.
    const OwnOpEntry levels("image.adjust.levels", {level_param()});
    EditSession session = session_of_two_layers();
    struct Case {
        const char* id;
        Kind kind;
    };
    const Case cases[] = {
        {"image.adjust.levels", Kind::NotCore},   // an operation with parameters: its dialog
        {"filter.blur.gaussian", Kind::NotCore},  // the application's own, after the lookups
        {"filter.gallery", Kind::NotCore},
        {"layer.export_as", Kind::NotCore},
        {"file.bogus", Kind::Unavailable},        // an application area is never Unknown
        {"zz.bogus", Kind::Unknown},
        {"", Kind::Unknown},
        {"IMAGE.ROTATE.180", Kind::Unknown},      // ids are compared byte for byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Only the kind of answer is checked. The commands share one session, which works because
        // none of them may change it.
        EXPECT_EQ(run_document_command(session, c.id, {}).kind, c.kind);
    }
    // Handing an id back to the application, or refusing it, must leave no trace in the history.
    EXPECT_EQ(session.history.undo_count(), 0u);
    // The two lists are pinned by their combined size, so a new application command means changing
    // this number.
    EXPECT_EQ(application_command_ids().size() + late_application_command_ids().size(), 103u);
}

TEST_F(Runner, AnOperationWithoutParametersRunsOnTheActiveLayerAsOneStep) {
    const OwnOpEntry grey("test.runner.grey", {},
                          PixelKernel([](float* rgba, size_t count, const ParamMap&, const OpContext&) {
                              // The buffer holds four floats for each pixel, so the loop covers
                              // count * 4 values in steps of four. It writes red, green and blue
                              // and leaves alpha alone, hence the expected (0.5, 0.5, 0.5, 1).
                              for (size_t i = 0; i < count * 4; i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 0.5f;
                          }));
    EditSession session = session_of_two_layers();
    const CommandOutcome out = run_document_command(session, "test.runner.grey", {});
    ASSERT_EQ(out.kind, Kind::Done) << out.error_message;
    EXPECT_EQ(session.document.layers[1].tiles()->read_pixel(1, 2), (Rgba{0.5f, 0.5f, 0.5f, 1.f}));
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Test Operation"}));
}

TEST_F(Runner, SelectInverseWithoutASelectionRecordsOneDeselect) {
    EditSession session = session_of_two_layers();
    // No selection counts as everything selected, so its inverse is empty. That is stored as no
    // selection, yet a step is still recorded.
    ASSERT_EQ(run_document_command(session, "select.inverse", {}).kind, Kind::Done);
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Deselect"}));
    EXPECT_FALSE(session.document.selection.has_value());

    MaskTiles selection;
    // Inverting gives 1 - 0.25 = 0.75 here and 1 for the canvas pixels that were never written.
    // The pixel at x = 300 lies just outside the canvas and must stay 0, so the inverse is bounded
    // by the canvas.
    selection.write_value(0, 0, 0.25f);
    session.document.selection = selection;
    ASSERT_EQ(run_document_command(session, "select.inverse", {}).kind, Kind::Done);
    ASSERT_TRUE(session.document.selection.has_value());
    EXPECT_EQ(session.document.selection->read_value(0, 0), 0.75f);
    EXPECT_EQ(session.document.selection->read_value(299, 199), 1.f);
    EXPECT_EQ(session.document.selection->read_value(300, 0), 0.f);
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Deselect", "Select"}));

    // Everything selected: nothing is left, stored as no selection and named "Deselect".
    ASSERT_EQ(run_document_command(session, "select.all", {}).kind, Kind::Done);
    ASSERT_EQ(run_document_command(session, "select.inverse", {}).kind, Kind::Done);
    EXPECT_FALSE(session.document.selection.has_value());
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Deselect", "Select", "Select", "Deselect"}));
}

TEST_F(Runner, SelectAllDeselectAndReselect) {
    EditSession session = session_of_two_layers();
    // With no earlier selection, the command still answers Done but records nothing.
    ASSERT_EQ(run_document_command(session, "select.reselect", {}).kind, Kind::Done);
    EXPECT_EQ(session.history.undo_count(), 0u);  // nothing to put back
    ASSERT_EQ(run_document_command(session, "select.all", {}).kind, Kind::Done);
    ASSERT_EQ(run_document_command(session, "select.deselect", {}).kind, Kind::Done);
    EXPECT_FALSE(session.document.selection.has_value());
    ASSERT_EQ(run_document_command(session, "select.reselect", {}).kind, Kind::Done);
    ASSERT_TRUE(session.document.selection.has_value());
    // (299, 199) is the last pixel of the canvas, so reaching it shows that the whole area came
    // back.
    EXPECT_EQ(session.document.selection->read_value(299, 199), 1.f);
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Select", "Deselect", "Select"}));

    ASSERT_EQ(run_document_command(session, "select.deselect_layers", {}).kind, Kind::Done);
    EXPECT_FALSE(session.active_layer.has_value());
    EXPECT_TRUE(session.selected_layers.empty());
    // Clearing the active layer and the layer selection is not an undoable edit: the three
    // selection steps are still all there is.
    EXPECT_EQ(session.history.undo_count(), 3u);
}

TEST_F(Runner, TheTypeLayerGuardRefusesFiltersAndAdjustmentsFirst) {
    EditSession session = session_of_two_layers();
    // Text data on the upper layer is all it takes to turn it into a type layer for the guard.
    session.document.layers[1].text = TextMeta{};
    struct Case {
        const char* id;
        const char* error;  // null: not refused by the guard
    };
    const Case cases[] = {
        {"filter.gallery", "type layer: rasterize it or convert it to a smart object before running a filter"},
        {"filter.last", "type layer: rasterize it or convert it to a smart object before running a filter"},
        {"image.adjust.levels", "type layer: rasterize it before adjusting its colours"},
        {"image.auto_tone", "type layer: rasterize it before adjusting its colours"},
        {"filter.convert_smart", nullptr},
        {"file.print", nullptr},
        {"image.rotate.flip_h", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The guard has to come before the other lookups: filter.gallery is answered with NotCore
        // on a pixel layer, but here it must be an error. Converting to a smart object is let
        // through, as it is one of the ways out that the message offers.
        const CommandOutcome out = run_document_command(session, c.id, {});
        if (c.error) {
            EXPECT_EQ(out.kind, Kind::Error);
            EXPECT_EQ(out.error_message, CoreError::message(c.error).user_message());
        } else {
            // For the exempt ids the kind of answer is left open. They may succeed, fail or go to
            // the application, as long as the guard is not the reason.
            EXPECT_TRUE(out.error_message.find("type layer") == std::string::npos) << out.error_message;
        }
    }
}

TEST_F(Runner, ALayerIdMakesTheMasksOwnerActiveWhateverItsAnswer) {
    EditSession session = session_of_two_layers();
    Document& doc = session.document;
    Layer mask = doc.new_raster_layer("mask");
    // The id has to be read before the layer is moved into the mask on the next line.
    const LayerId mask_id = mask.id;
    doc.layers[0].mask = LayerMask(std::move(mask), 0.f);
    session.active_layer = mask_id;

    // A mask command leaves the mask active; any other layer id turns to its owner.
    (void)run_document_command(session, "layer.mask.unknown_word", {});
    // The outcome of the mask command is ignored on purpose, since even an unknown word after the
    // mask prefix must leave the mask active.
    EXPECT_EQ(session.active_layer, mask_id);
    EXPECT_EQ(run_document_command(session, "layer.export_as", {}).kind, Kind::NotCore);
    // The command itself goes back to the application, but by then the session must already point
    // to the layer that owns the mask.
    EXPECT_EQ(session.active_layer, doc.layers[0].id);
}

TEST_F(Runner, ToggleLastStateTwiceRestoresTheDocument) {
    EditSession session = session_of_two_layers();
    // The quarter turn swaps the sides from 300 by 200 to 200 by 300, so the width alone tells
    // which state the document is in.
    ASSERT_EQ(run_document_command(session, "image.rotate.90_cw", {}).kind, Kind::Done);
    // The first toggle undoes the rotation and the second one redoes it, so the step moves between
    // the undo and redo lists without a new one being recorded.
    ASSERT_EQ(run_document_command(session, "edit.toggle_last_state", {}).kind, Kind::Done);
    EXPECT_EQ(session.document.width, 300u);
    EXPECT_EQ(session.history.redo_count(), 1u);
    ASSERT_EQ(run_document_command(session, "edit.toggle_last_state", {}).kind, Kind::Done);
    EXPECT_EQ(session.document.width, 200u);
    // A clockwise turn sends (x, y) to (height - 1 - y, x). For the red pixel at (1, 2) that is
    // (200 - 1 - 2, 1) = (197, 1).
    EXPECT_EQ(session.document.layers[1].tiles()->read_pixel(197, 1), (Rgba{1.f, 0.f, 0.f, 1.f}));
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Rotate Canvas 90° CW"}));
    EXPECT_EQ(session.history.redo_count(), 0u);

    // The undo puts the only step on the redo side, so the purge has to empty that list as well.
    ASSERT_EQ(run_document_command(session, "edit.undo", {}).kind, Kind::Done);
    ASSERT_EQ(run_document_command(session, "edit.purge.all", {}).kind, Kind::Done);
    EXPECT_EQ(session.history.undo_count() + session.history.redo_count(), 0u);
    EXPECT_EQ(run_document_command(session, "edit.undo", {}).kind, Kind::Done);  // nothing to undo
}

TEST_F(Runner, PurgeClipboardEmptiesTheSlotAndKeepsTheHistory) {
    EditSession session = session_of_two_layers();
    ASSERT_EQ(run_document_command(session, "edit.copy", {}).kind, Kind::Done);
    // The slot is read without the session, so its content is not part of the document or its
    // history.
    ASSERT_TRUE(clipboard_tiles().has_value());
    // Taken after the copy, so the check holds whether or not copying records a step.
    const size_t steps = session.history.undo_count();
    ASSERT_EQ(run_document_command(session, "edit.purge.clipboard", {}).kind, Kind::Done);
    EXPECT_FALSE(clipboard_tiles().has_value());
    EXPECT_EQ(session.history.undo_count(), steps);
    // Pasting from an empty slot is an error, unlike undo with an empty history, which answers
    // Done.
    EXPECT_EQ(run_document_command(session, "edit.paste", {}).kind, Kind::Error);
}

TEST_F(Runner, CanvasAndTransformIdsRunTheirCommands) {
    EditSession session = session_of_two_layers();
    // Has to come before any transform, because the flip below is what gives "again" something to
    // repeat.
    const CommandOutcome again = run_document_command(session, "edit.transform.again", {});
    EXPECT_EQ(again.kind, Kind::Error);
    EXPECT_EQ(again.error_message, CoreError::message("no previous transform").user_message());
    ASSERT_EQ(run_document_command(session, "edit.transform.flip_h", {}).kind, Kind::Done);
    // The repetition is recorded as a step of its own under the name of the transform it repeats.
    ASSERT_EQ(run_document_command(session, "edit.transform.again", {}).kind, Kind::Done);
    ASSERT_EQ(run_document_command(session, "image.rotate.180", {}).kind, Kind::Done);
    EXPECT_EQ(undo_names(session),
              (std::vector<std::string>{"Flip Horizontal", "Flip Horizontal", "Rotate Canvas 180°"}));
    const CommandOutcome crop = run_document_command(session, "image.crop", {});
    // A crop takes its area from the selection, and none has been made in this session.
    EXPECT_EQ(crop.error_message, CoreError::message("nothing selected").user_message());
}

TEST_F(Runner, EngineFiltersWithoutParametersAndClearRunAsOneStepEach) {
    EditSession session = session_of_two_layers();
    // Dereferencing copies the tile map, so the filter cannot change the reference picture.
    const TileMap before = *session.document.layers[1].tiles();
    const CommandOutcome edges = run_document_command(session, "filter.stylize.find_edges", {});
    ASSERT_EQ(edges.kind, Kind::Done) << edges.error_message;
    EXPECT_NE(session.document.layers[1].tiles()->read_pixel(1, 2), before.read_pixel(1, 2));
    const CommandOutcome cleared = run_document_command(session, "edit.clear", {});
    ASSERT_EQ(cleared.kind, Kind::Done) << cleared.error_message;
    // Without a selection the whole layer is cleared, and no tiles may remain, not even
    // transparent ones.
    EXPECT_TRUE(session.document.layers[1].tiles()->empty());
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Find Edges", "Clear"}));
}

// Whatever the runner serves by a fixed row or a family is offered in the menus: no
// menu item of a served id stays greyed out.
TEST_F(Runner, EveryServedIdTheMenusListIsAvailableThere) {
    const auto flat = flatten_catalogue(build_command_catalogue());
    const std::vector<std::string> ids = document_command_ids();
    const std::vector<std::string> prefixes = document_command_prefixes();
    for (const auto& [id, available] : flat) {
        // The binary search relies on document_command_ids being sorted. An unsorted list could
        // make a served id look unserved, and the loop would then skip it silently.
        const bool fixed = std::binary_search(ids.begin(), ids.end(), id);
        const bool family = std::any_of(prefixes.begin(), prefixes.end(),
                                        [&id = id](const std::string& p) { return id.starts_with(p); });
        // Items that the runner does not serve are left out, since their availability is decided
        // elsewhere.
        if (!fixed && !family) continue;
        EXPECT_TRUE(available) << id;
    }
    // The loop above would pass if the lists were empty, so a few known ids are checked by name in
    // both the runner and the catalogue.
    for (const char* id : {"image.rotate.90_cw", "image.crop", "select.inverse", "layer.duplicate", "layer.flatten",
                           "edit.clear", "image.adjust.desaturate", "filter.last"}) {
        EXPECT_TRUE(std::binary_search(ids.begin(), ids.end(), std::string(id))) << id;
        EXPECT_TRUE(command_is_available(id)) << id;
    }
}

TEST_F(Runner, ImageModeIdsSetTheModeEntryAndTheBitDepth) {
    EditSession session = session_of_two_layers();
    ASSERT_EQ(run_document_command(session, "image.mode.rgb", {}).kind, Kind::Done);
    EXPECT_EQ(session.history.undo_count(), 0u);  // already RGB
    // Written straight into the document, without a step, so the only entry in the history
    // afterwards is the change back to RGB.
    session.document.info["mode"] = "Lab";
    ASSERT_EQ(run_document_command(session, "image.mode.rgb", {}).kind, Kind::Done);
    // RGB is the mode without an entry, so switching to it removes "mode" rather than writing a
    // value.
    EXPECT_FALSE(session.document.info.contains("mode"));
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"RGB Color"}));
    ASSERT_EQ(run_document_command(session, "image.mode.16bit", {}).kind, Kind::Done);
    EXPECT_EQ(session.document.bit_depth, 16);
    // An unsupported depth must not report success. Which kind of refusal it gets is left open.
    EXPECT_NE(run_document_command(session, "image.mode.64bit", {}).kind, Kind::Done);
}

TEST_F(Runner, APrefixRowGetsTheRestAfterEveryRepetitionOfThePrefix) {
    std::vector<std::string> words;
    register_document_prefix("test.family.", {[&](EditSession&, std::string_view rest, const ParamMap&) -> Status {
                                                  // The rest arrives as a view, so it is copied into a
                                                  // string that is still valid after the call.
                                                  words.emplace_back(rest);
                                                  return {};
                                              },
                                              {}});
    EditSession session = session_of_two_layers();
    // The prefix is stripped as often as it repeats: "test.family.test.family.top" loses it twice
    // and leaves "top". The bare prefix still reaches the handler, with an empty rest.
    for (const char* id : {"test.family.left", "test.family.test.family.top", "test.family."})
        EXPECT_EQ(run_document_command(session, id, {}).kind, Kind::Done) << id;
    EXPECT_EQ(words, (std::vector<std::string>{"left", "top", ""}));
}

// Calls the selection step directly instead of going through the runner, so it does without the
// fixture.
TEST(OffsetSelection, MovesValuesBeyondTheCanvasAndSkipsNoMoves) {
    Document doc;
    doc.width = 10;
    doc.height = 10;
    EditSession session(std::move(doc));
    EXPECT_EQ(offset_selection(session, 1, 1).error(), CoreError::message("nothing selected"));
    MaskTiles selection;
    selection.write_value(2, 0, 0.5f);
    session.document.selection = selection;
    // A move by zero succeeds without a step, but only once there is a selection: without one,
    // even a real move is an error.
    ASSERT_TRUE(offset_selection(session, 0, 0).ok());
    EXPECT_EQ(session.history.undo_count(), 0u);
    ASSERT_TRUE(offset_selection(session, -5, 3).ok());
    // The value at (2, 0) moved by (-5, 3) lands on (-3, 3), left of the canvas. It must be kept
    // there rather than cut off at the edge.
    EXPECT_EQ(session.document.selection->read_value(-3, 3), 0.5f);
    EXPECT_EQ(session.document.selection->read_value(2, 0), 0.f);
    // The selection from before the move is kept in the session, with its value still at the old
    // place.
    EXPECT_EQ(session.previous_selection->read_value(2, 0), 0.5f);
}

}  // namespace
}  // namespace orvane
