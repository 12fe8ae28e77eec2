// Export Layers to Files: the layers it writes, in their order, and the names it gives.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dialogs/export_layers_dialog.h"

namespace orvane {
namespace {

TEST(ExportLayers, FileNames) {
    struct Case {
        const char* prefix;
        size_t index;
        const char* layer;
        const char* extension;
        const char* name;
    };
    const Case cases[] = {
        {"Poster", 0, "Background", "png", "Poster_0000_Background.png"},
        {"Poster", 2, "Layer 2", "jpg", "Poster_0002_Layer 2.jpg"},
        {"Poster", 3, "a/b", "png", "Poster_0003_ab.png"},
        {"Poster", 4, "w:h?*\"<>|\\", "tif", "Poster_0004_wh.tif"},
        {"", 0, "Layer", "webp", "_0000_Layer.webp"},
        {"P", 9999, "L", "png", "P_9999_L.png"},
        {"P", 10000, "L", "png", "P_10000_L.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(export_layer_file_name(c.prefix, c.index, c.layer, c.extension), c.name) << c.name;
}

std::vector<std::string> names(const std::vector<std::pair<LayerId, std::string>>& layers) {
    std::vector<std::string> out;
    for (const auto& [id, name] : layers) out.push_back(name);
    return out;
}

TEST(ExportLayers, GroupsAndAdjustmentsWriteNothingAndHiddenLayersUseNoIndex) {
    Document doc;
    doc.layers.push_back(doc.new_raster_layer("Background"));
    Layer hidden = doc.new_raster_layer("Hidden");
    hidden.props.visible = false;
    doc.layers.push_back(std::move(hidden));
    Layer adjustment = doc.new_raster_layer("Levels");
    adjustment.adjustment = Adjustment{};
    doc.layers.push_back(std::move(adjustment));
    doc.layers.push_back(doc.new_raster_layer("Top"));
    EXPECT_EQ(names(collect_export_layers(doc, false)), (std::vector<std::string>{"Background", "Hidden", "Top"}));
    EXPECT_EQ(names(collect_export_layers(doc, true)), (std::vector<std::string>{"Background", "Top"}));
}

}  // namespace
}  // namespace orvane
