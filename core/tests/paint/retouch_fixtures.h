#pragma once
// Documents for the retouching tests: one raster layer painted by a function of the
// pixel, masks of rectangles with a chosen value, and a services guard that makes the
// step of one name fail (to show that a tool takes back what it recorded first).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "model/core_services.h"
#include "model/document.h"
#include "model/edit_session.h"
#include "paint/paint_fixtures.h"

namespace orvane::testing {

using PixelFn = std::function<Rgba(int32_t, int32_t)>;

inline Document painted_doc(uint32_t w, uint32_t h, const PixelFn& paint, const char* name = "Layer 1") {
    Document doc;
    doc.width = w, doc.height = h, doc.bit_depth = 32;
    Layer layer = doc.new_raster_layer(name);
    for (int32_t y = 0; y < int32_t(h); ++y)
        for (int32_t x = 0; x < int32_t(w); ++x) layer.tiles()->write_pixel(x, y, paint(x, y));
    EXPECT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 0}, std::move(layer)).ok());
    return doc;
}

// Vertical stripes of `period` pixels (half dark, half light), opaque.
inline Rgba stripes(int32_t x, int32_t, int32_t period = 8) {
    const bool light = (x % period) < period / 2;
    return light ? Rgba{0.9f, 0.8f, 0.3f, 1.f} : Rgba{0.1f, 0.2f, 0.6f, 1.f};
}

// Checkers of `cell` pixels.
inline Rgba checkers(int32_t x, int32_t y, int32_t cell = 6) {
    const bool light = ((x / cell) + (y / cell)) % 2 == 0;
    return light ? Rgba{1.f, 1.f, 1.f, 1.f} : Rgba{0.f, 0.f, 0.f, 1.f};
}

inline MaskTiles rect_mask(const Rect& r, float value) {
    MaskTiles m;
    for (int32_t y = r.y; y < r.bottom(); ++y)
        for (int32_t x = r.x; x < r.right(); ++x) m.write_value(x, y, value);
    return m;
}

inline const TileMap& active_tiles(const EditSession& s) { return **s.document.layer_tiles(*s.active_layer); }

inline std::vector<std::string> undo_names(const EditSession& s) {
    std::vector<std::string> names;
    for (const UndoEntry& e : s.history.undo_list()) names.push_back(e.step->name());
    return names;
}

// While alive, execute fails every step named `name` (through the smart-object
// follow-up, which runs while the document has a side layer).
class FailStepNamed {
public:
    FailStepNamed(EditSession& session, std::string name) : saved_(core_services()) {
        CoreServices services = saved_;
        services.smart_object_follow_up.follow_filter_masks = [name](EditSession&, const std::string& step,
                                                                     std::vector<UndoCommandPtr>&) -> Status {
            if (step == name) return CoreError::message("the step failed");
            return {};
        };
        set_core_services(std::move(services));
        Layer side = session.document.new_raster_layer("Filter Mask");
        session.document.side_layers.push_back(SideLayer{LayerId{999999}, std::move(side)});
    }
    ~FailStepNamed() { set_core_services(saved_); }

private:
    CoreServices saved_;
};

}  // namespace orvane::testing
