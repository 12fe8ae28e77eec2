#include "model/document_open.h"

#include <memory>
#include <mutex>
#include <utility>

#include "base/utf8.h"
#include "model/core_services.h"
#include "model/smart_object.h"

namespace orvane {

namespace {

struct Readers {
    PsdDocumentReader psd;
    DocumentReader native;
    DocumentReader raster;
};

std::mutex& readers_mutex() {
    static std::mutex m;
    return m;
}

Readers& readers_slot() {
    static Readers r;
    return r;
}

Readers readers_copy() {
    std::lock_guard lock(readers_mutex());
    return readers_slot();
}

// The last component of the path's bytes, trailing separators ignored.
std::string last_component(const std::filesystem::path& path) {
    std::string s = path.string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    const size_t slash = s.rfind('/');
    std::string name = slash == std::string::npos ? s : s.substr(slash + 1);
    if (name == "/" || name == ".") return {};
    return name;
}

CoreError no_reader(const std::filesystem::path& path) {
    return CoreError::format("unsupported file extension: " + path.string());
}

}  // namespace

void register_psd_reader(PsdDocumentReader reader) {
    std::lock_guard lock(readers_mutex());
    readers_slot().psd = std::move(reader);
}

void register_native_reader(DocumentReader reader) {
    std::lock_guard lock(readers_mutex());
    readers_slot().native = std::move(reader);
}

void register_raster_reader(DocumentReader reader) {
    std::lock_guard lock(readers_mutex());
    readers_slot().raster = std::move(reader);
}

void clear_document_readers() {
    std::lock_guard lock(readers_mutex());
    readers_slot() = Readers{};
}

std::optional<std::string> path_extension(const std::filesystem::path& path) {
    const std::string name = last_component(path);
    if (name.empty() || name == "..") return std::nullopt;
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return std::nullopt;
    std::string ext = lossy_utf8(name.substr(dot + 1));
    for (char& c : ext) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return ext;
}

DocumentReaderKind reader_kind_for_path(const std::filesystem::path& path) {
    const std::optional<std::string> ext = path_extension(path);
    if (ext && (*ext == "psd" || *ext == "psb")) return DocumentReaderKind::Psd;
    if (ext && *ext == "orvane") return DocumentReaderKind::Native;
    return DocumentReaderKind::Raster;
}

std::string smart_object_name_for_path(const std::filesystem::path& path) {
    const std::string name = last_component(path);
    if (name.empty() || name == "..") return "Smart Object";
    const size_t dot = name.rfind('.');
    const std::string stem = (dot == std::string::npos || dot == 0) ? name : name.substr(0, dot);
    return lossy_utf8(stem);
}

Result<Document> open_document_by_extension(const std::filesystem::path& path) {
    const Readers readers = readers_copy();
    switch (reader_kind_for_path(path)) {
        case DocumentReaderKind::Psd: {
            if (!readers.psd) return no_reader(path);
            Result<PsdOpenResult> opened = readers.psd(path);
            if (!opened.ok()) return std::move(opened).error();
            return std::move(opened.value().document);  // the import warnings are dropped here
        }
        case DocumentReaderKind::Native:
            if (!readers.native) return no_reader(path);
            return readers.native(path);
        case DocumentReaderKind::Raster:
            if (!readers.raster) return no_reader(path);
            return readers.raster(path);
    }
    return no_reader(path);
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
    outer.info = inner.info;
    outer.exif = inner.exif;

    Layer layer = outer.new_raster_layer(outer.name);
    const Rect canvas{0, 0, int32_t(std::min<uint32_t>(inner.width, INT32_MAX)),
                      int32_t(std::min<uint32_t>(inner.height, INT32_MAX))};
    layer.smart = std::make_unique<SmartObject>(SmartObject::from_document(std::move(inner)));
    if (const LayerServices& services = core_services().layers; services.smart_render_filtered) {
        *layer.tiles() = services.smart_render_filtered(*layer.smart, canvas);
    }
    ORVANE_TRY(outer.insert_layer(LayerPlace{}, std::move(layer)));
    return outer;
}

}  // namespace orvane
