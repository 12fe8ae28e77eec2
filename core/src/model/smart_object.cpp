/*
 * Wraps a document as a smart object whose quad starts at the document's own size, corner at the
 * origin.
 */
#include "model/smart_object.h"

#include <utility>

namespace orvane {

Quad unit_quad(float w, float h) { return Quad{Point2f{0.f, 0.f}, Point2f{w, 0.f}, Point2f{w, h}, Point2f{0.f, h}}; }

SmartObject SmartObject::from_document(Document doc) {
    SmartObject smart;
    smart.quad = unit_quad(float(doc.width), float(doc.height));
    smart.document = std::move(doc);
    return smart;
}

}  // namespace orvane
