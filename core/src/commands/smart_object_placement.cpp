/*
 * Wraps a document in a smart object, computes its quad on the host canvas, renders it into a new
 * raster layer's tiles and inserts that layer. The quad must be set before rendering.
 */
#include "commands/smart_object_placement.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "base/numeric.h"
#include "commands/layer_insertion.h"
#include "layers/smart_filter_render.h"
#include "model/smart_object.h"

namespace orvane {

Quad smart_object_placement_quad(float host_width, float host_height, float width, float height,
                                 std::optional<std::array<float, 2>> centre) {
    float fit = host_width / width;
    // A height ratio of 0 / 0 is not a number and is ignored, leaving the width ratio to decide.
    if (const float tall = host_height / height; !std::isnan(tall)) fit = std::min(fit, tall);
    // Contents of 1600 × 900 on an 800 × 600 host give ratios 0.5 and 0.667, so 0.5 wins: 800 ×
    // 450 at (0, 75). Contents of 101 × 50 stay full size, with the left edge rounded from 349.5
    // to 350.
    fit = std::min(fit, 1.f);
    const float cx = centre ? (*centre)[0] : host_width * 0.5f;
    const float cy = centre ? (*centre)[1] : host_height * 0.5f;
    float x = 0.f, y = 0.f, w = width, h = height;
    if (fit >= 1.f) {
        x = round_half_away(cx - 0.5f * width);
        y = round_half_away(cy - 0.5f * height);
    } else {
        w = fit * width;
        h = fit * height;
        x = cx - 0.5f * w;
        y = cy - 0.5f * h;
    }
    return Quad{Point2f{x, y}, Point2f{x + w, y}, Point2f{x + w, y + h}, Point2f{x, y + h}};
}

Result<LayerId> place_document_as_smart_object(EditSession& session, std::string name, Document contents,
                                               std::optional<std::array<float, 2>> centre,
                                               std::optional<std::string> link) {
    Document& host = session.document;
    // Zero sizes are refused here because the fit divides by them.
    if (contents.width == 0 || contents.height == 0) return CoreError::message("the placed file is empty");
    auto smart = std::make_unique<SmartObject>(SmartObject::from_document(std::move(contents)));
    smart->quad = smart_object_placement_quad(float(host.width), float(host.height), float(smart->document.width),
                                              float(smart->document.height), centre);
    smart->link_path = std::move(link);
    Layer layer = host.new_raster_layer(name);
    *layer.tiles() = render_smart_object_filtered(*smart, Rect{0, 0, int32_t(host.width), int32_t(host.height)});
    // Attached after the render above, which still reads through this pointer.
    layer.smart = std::move(smart);
    return insert_layer_above_active(session, std::move(layer));
}

}  // namespace orvane
