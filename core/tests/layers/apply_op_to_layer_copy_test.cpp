/*
 * Runs registered operations on a layer's tiles through apply_op_to_layer_copy and checks the
 * tiles it returns. Small kernels with fixed results are registered for the length of each test,
 * so a pixel that differs from what the kernel wrote was changed by the function around it. The
 * main rule tested is that Offset on a layer named "Background" has its transparent parts filled
 * with the session's background colour when the edge mode is transparent. The last test looks at
 * what the kernel itself receives.
 */
#include "layers/apply_op_to_layer_copy.h"

#include <gtest/gtest.h>

#include "ops/op_table.h"
#include "support/filter_session.h"
#include "support/scoped_op_entry.h"

namespace orvane {
namespace {

using testing::active_tiles;
using testing::described_op;
using testing::ScopedOpEntry;
using testing::session_with_layer;

// Stands in for Offset: the pixel at (0, 0) becomes half-transparent red, (1, 0) clear.
OpEntry fake_offset() {
    // The three escaped bytes are the UTF-8 form of the ellipsis character.
    return fixed_op_entry(described_op("filter.other.offset", "Offset\xE2\x80\xA6", {{"edges", 0.f, 2.f, 1.f}}),
                          TileMapKernel([](const TileMap& t, const MaskTiles*, const ParamMap&, const OpContext&)
                                            -> ApplyOpResult {
                              // The kernel ignores its parameters, so "edges" can affect the
                              // outcome solely through the fill that follows it.
                              TileMap out = t;
                              out.write_pixel(0, 0, Rgba{1.f, 0.f, 0.f, 0.5f});
                              out.write_pixel(1, 0, Rgba{0.f, 0.f, 0.f, 0.f});
                              return out;
                          }));
}

TEST(ApplyOpToLayerCopy, OffsetSetToTransparentKeepsABackgroundOpaque) {
    const ScopedOpEntry offset(fake_offset());
    EditSession session = session_with_layer(4, 2, Rgba{0.f, 0.f, 1.f, 1.f}, "Background");
    session.background = Rgb{1.f, 1.f, 1.f};
    auto out = apply_op_to_layer_copy(session, "filter.other.offset", active_tiles(session), {{"edges", 0.f}});
    ASSERT_TRUE(out.ok()) << out.error().fmt();
    // Half-transparent red over white: red 0.5 + 0.5 = 1, green and blue 0 + 0.5 = 0.5, and the
    // alpha becomes 1. The clear pixel next to it turns into plain white.
    EXPECT_EQ(out->read_pixel(0, 0), (Rgba{1.f, 0.5f, 0.5f, 1.f}));
    EXPECT_EQ(out->read_pixel(1, 0), (Rgba{1.f, 1.f, 1.f, 1.f}));

    struct Case {
        const char* what;
        const char* name;
        float edges;
    };
    // The fill needs both the layer name and the transparent edge mode; each case breaks one of
    // the two, and the kernel's alpha comes through unchanged.
    for (const Case& c : {Case{"another name", "Layer 1", 0.f}, Case{"repeat edge pixels", "Background", 1.f},
                          Case{"wrap around", "Background", 2.f}}) {
        SCOPED_TRACE(c.what);
        EditSession other = session_with_layer(4, 2, Rgba{0.f, 0.f, 1.f, 1.f}, c.name);
        auto kept = apply_op_to_layer_copy(other, "filter.other.offset", active_tiles(other), {{"edges", c.edges}});
        ASSERT_TRUE(kept.ok());
        EXPECT_EQ(kept->read_pixel(0, 0).a, 0.5f);
        EXPECT_EQ(kept->read_pixel(1, 0).a, 0.f);
    }
}

// The Background fill follows the edge mode every filter reads: "edges" rounded into
// 0 … 2, else the older "wrap" (from 0.5 on: wrap around), else wrap around. A stored
// action or a script holding one of the other forms gets the picture Offset itself draws.
TEST(ApplyOpToLayerCopy, TheBackgroundFillReadsTheEdgeModeAsTheFiltersDo) {
    const ScopedOpEntry offset(fake_offset());
    struct Case {
        const char* what;
        ParamMap params;
        bool filled;
    };
    const Case cases[] = {
        {"no edge key: wrap around", {{"dx", 3.f}}, false},
        {"older wrap on", {{"wrap", 0.5f}}, false},
        {"older wrap off", {{"wrap", 0.4f}}, true},
        {"edges 0.6 rounds to repeat", {{"edges", 0.6f}}, false},
        {"edges 0.4 rounds to transparent", {{"edges", 0.4f}}, true},
        {"edges below the range", {{"edges", -1.f}}, true},
        {"edges over the older wrap", {{"edges", 0.f}, {"wrap", 1.f}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditSession session = session_with_layer(4, 2, Rgba{0.f, 0.f, 1.f, 1.f}, "Background");
        session.background = Rgb{1.f, 1.f, 1.f};
        auto out = apply_op_to_layer_copy(session, "filter.other.offset", active_tiles(session), c.params);
        ASSERT_TRUE(out.ok()) << out.error().fmt();
        // The kernel clears this pixel, so an alpha of 1 can come from the fill alone.
        EXPECT_EQ(out->read_pixel(1, 0).a, c.filled ? 1.f : 0.f);
        // The banded form skips the fill: it must not be offered when the fill runs.
        const LayerOpInputs inputs = layer_op_inputs(session, "filter.other.offset", c.params);
        EXPECT_EQ(inputs.flatten_onto_background, c.filled);
    }
}

TEST(ApplyOpToLayerCopy, UsesTheSelectionAndCanvasAndDropsEmptyTiles) {
    // The kernel writes to these two through references, so they are declared before the entry
    // that holds it and outlive it.
    OpContext seen;
    const MaskTiles* seen_selection = nullptr;
    const ScopedOpEntry clear(fixed_op_entry(
        described_op("filter.test.clear", "Clear"),
        TileMapKernel([&](const TileMap&, const MaskTiles* s, const ParamMap&, const OpContext& c) -> ApplyOpResult {
            seen = c;
            seen_selection = s;
            TileMap empty;
            // Writing a clear pixel is meant to leave a tile with nothing visible in it; the empty
            // result below shows that such tiles are not handed back.
            empty.write_pixel(0, 0, Rgba{});
            return empty;
        })));
    EditSession session = session_with_layer(6, 5, Rgba{0.f, 0.f, 1.f, 1.f});
    session.foreground = Rgb{0.1f, 0.2f, 0.3f};
    session.document.selection = MaskTiles{};
    session.document.selection->write_value(0, 0, 1.f);
    auto out = apply_op_to_layer_copy(session, "filter.test.clear", active_tiles(session), {});
    ASSERT_TRUE(out.ok());
    EXPECT_TRUE(out->empty());
    // The rectangle is the whole 6 × 5 canvas although a single pixel is selected: the selection
    // reaches the kernel as a mask and does not narrow the area.
    EXPECT_EQ(seen.rect, (Rect{0, 0, 6, 5}));
    EXPECT_EQ(seen.foreground, (Rgb{0.1f, 0.2f, 0.3f}));
    // Compares addresses, not contents: the kernel gets the document's own mask, not a copy.
    EXPECT_EQ(seen_selection, &*session.document.selection);

    // An id that nobody registered comes back as an error that names it.
    auto unknown = apply_op_to_layer_copy(session, "filter.test.none", active_tiles(session), {});
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.error(), CoreError::message("unknown operation filter.test.none"));
}

}  // namespace
}  // namespace orvane
