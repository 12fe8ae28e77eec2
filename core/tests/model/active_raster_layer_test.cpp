// The active layer as a pixel command's target.
#include <gtest/gtest.h>

#include "model/active_raster_layer.h"
#include "model/edit_session.h"

namespace orvane {
namespace {

// Three states are tried on one session: a raster layer, a group, and no usable active layer.
TEST(ActiveRasterLayerId, RasterGroupMissingAndNone) {
    Document doc;
    doc.width = doc.height = 8;
    Layer raster = doc.new_raster_layer("Pixels");
    // The ids are copied out before each layer is moved into the document; afterwards the local
    // objects have been given up.
    const LayerId raster_id = raster.id;
    ASSERT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 0}, std::move(raster)).ok());
    Layer group = doc.new_group_layer("Group");
    const LayerId group_id = group.id;
    ASSERT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 1}, std::move(group)).ok());
    EditSession s(std::move(doc));

    s.active_layer = raster_id;
    auto ok = active_raster_layer_id(s);
    ASSERT_TRUE(ok.ok());
    EXPECT_EQ(*ok, raster_id);

    s.active_layer = group_id;
    auto grouped = active_raster_layer_id(s);
    ASSERT_FALSE(grouped.ok());
    EXPECT_EQ(grouped.error(), CoreError::is_group(group_id));

    // An empty optional and id 99, which neither inserted layer has, must give the same message,
    // so a stale id isn't reported as a missing layer.
    for (const std::optional<LayerId>& active : {std::optional<LayerId>{}, std::optional<LayerId>{LayerId{99}}}) {
        s.active_layer = active;
        auto none = active_raster_layer_id(s);
        ASSERT_FALSE(none.ok());
        EXPECT_EQ(none.error(), CoreError::message("no active layer"));
    }
}

}  // namespace
}  // namespace orvane
