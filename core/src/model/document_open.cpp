/*
 * Opens files in three stages, each built on the one before: the format row's reader gives a
 * document with notes, the next keeps the document alone, and the last wraps it in a new document
 * as a smart object. Errors pass up unchanged.
 */
#include "model/document_open.h"

#include <memory>
#include <utility>

#include "base/utf8.h"
#include "model/core_services.h"
#include "model/smart_object.h"

namespace orvane {

Result<OpenedFile> open_document_file(const std::filesystem::path& path) {
    Result<FormatForOpening> found = format_for_opening(path);
    if (!found) return std::move(found).error();
    return found->format->read(path, found->content);
}

Result<Document> open_document_by_extension(const std::filesystem::path& path) {
    Result<OpenedFile> opened = open_document_file(path);
    if (!opened) return std::move(opened).error();
    return std::move(opened->document);  // the import notes are dropped here
}

Result<Document> open_file_as_smart_object(const std::filesystem::path& path) {
    Result<Document> opened = open_document_by_extension(path);
    if (!opened.ok()) return std::move(opened).error();
    Document inner = std::move(opened.value());

    Document outer;
    outer.name = smart_object_name_for_path(path);
    outer.width = inner.width;
    outer.height = inner.height;
    outer.bit_depth = 8;
    outer.next_id = 1;
    // Copied here because `inner` is moved into the smart object below.
    outer.info = inner.info;
    outer.exif = inner.exif;

    Layer layer = outer.new_raster_layer(outer.name);
    // Rect takes signed 32-bit values, so larger unsigned sizes are capped at INT32_MAX.
    const Rect canvas{0, 0, int32_t(std::min<uint32_t>(inner.width, INT32_MAX)),
                      int32_t(std::min<uint32_t>(inner.height, INT32_MAX))};
    layer.smart = std::make_unique<SmartObject>(SmartObject::from_document(std::move(inner)));
    // Without a renderer the layer keeps its smart object but its tiles stay empty. This has to
    // come before the layer is moved into the tree.
    if (const LayerServices& services = core_services().layers; services.smart_render_filtered) {
        *layer.tiles() = services.smart_render_filtered(*layer.smart, canvas);
    }
    ORVANE_TRY(outer.insert_layer(LayerPlace{}, std::move(layer)));
    return outer;
}

}  // namespace orvane
