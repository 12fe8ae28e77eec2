// Isolation keeps the layers commands act on: the selected ones and the active one, a
// mask counting as the layer that owns it, in tree order.
#include <gtest/gtest.h>

#include <vector>

#include "support/core_document_app.h"

namespace orvane {
namespace {

// Each case builds a fresh document with two raster layers and a mask owned by the upper one, sets
// the session's active layer and selection, and runs select.isolate_layers by id as a menu would.
// What the command leaves in the active view is compared with the wanted ids, order included. A
// second run on the same fixture must then clear the isolation, so both runs have to share one
// app.
struct Fixture {
    test::CoreDocumentApp made = test::core_document_app(40, 30);
    LayerId lower, upper, mask;

    Fixture() {
        Document& doc = made.session->document;
        for (LayerId* id : {&lower, &upper}) {
            Layer layer = doc.new_raster_layer("Layer");
            *id = layer.id;
            EXPECT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, doc.layers.size()}, std::move(layer)).ok());
        }
        Layer mask_layer = doc.new_raster_layer("Mask");
        // The id is read before the mask layer is moved into its owner on the next line.
        mask = mask_layer.id;
        doc.find_layer_mut(upper)->mask = LayerMask(std::move(mask_layer), 1.f);
    }
    std::optional<std::vector<LayerId>> isolate(std::optional<LayerId> active, std::vector<LayerId> selected) {
        made.session->active_layer = active;
        made.session->selected_layers = std::move(selected);
        made.app->run_command(nullptr, "select.isolate_layers");
        return made.app->active_view()->isolated_layers;
    }
};

TEST(IsolateLayers, KeepsTheTargetLayersWithAMaskCountingAsItsOwner) {
    const struct {
        const char* what;
        int active;  // 0 none, 1 lower, 2 upper, 3 upper's mask
        std::vector<int> selected;
        std::vector<int> isolated;
    } cases[] = {
        {"the active mask's owner", 3, {}, {2}},
        {"the active layer", 1, {}, {1}},
        {"the selected ones and the mask's owner, in tree order", 3, {1}, {1, 2}},
        {"the selected ones without an active layer", 0, {2, 1}, {1, 2}},
        {"nothing targeted isolates nothing", 0, {}, {}},
    };
    for (const auto& c : cases) {
        Fixture f;
        ASSERT_NE(f.made.session, nullptr);
        // Any number but 1 and 2 gives the mask, so 0 must be turned into std::nullopt before it
        // gets here.
        const auto id = [&](int k) { return k == 1 ? f.lower : k == 2 ? f.upper : f.mask; };
        std::vector<LayerId> selected, want;
        for (int k : c.selected) selected.push_back(id(k));
        for (int k : c.isolated) want.push_back(id(k));
        const auto got = f.isolate(c.active ? std::optional<LayerId>(id(c.active)) : std::nullopt, selected);
        // With nothing targeted the list must still be present but empty; a missing list is the
        // state without isolation.
        ASSERT_TRUE(got) << c.what;
        EXPECT_EQ(*got, want) << c.what;
        // The same command again shows every layer.
        f.made.app->run_command(nullptr, "select.isolate_layers");
        EXPECT_FALSE(f.made.app->active_view()->isolated_layers) << c.what;
    }
}

}  // namespace
}  // namespace orvane
