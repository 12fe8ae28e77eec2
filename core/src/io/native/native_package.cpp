/*
 * Writes a document as a zip package and reads it back. Public functions differ only in the sink
 * or source they supply; write_package and read_package do the work at each nesting level. A save
 * checks the document, serializes the manifest, then writes manifest, layers, EXIF, thumbnail,
 * channels and selection in that order. A load validates the manifest and claims its cost from the
 * budget before it reads pixels, then rebuilds the parts and settles ids and vector masks.
 * Embedded documents pass through the same two functions, sharing the budget on reading and
 * carrying a nesting count both ways.
 */
#include "io/native/native_package.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <limits>
#include <optional>
#include <unordered_set>
#include <utility>

#include "base/parallel.h"
#include "io/atomic_file.h"
#include "io/native/native_layer_members.h"
#include "model/file_names.h"
#include "model/smart_object.h"
#include "composite/thumbnails.h"

namespace orvane {

namespace {

constexpr size_t kFileBufferBytes = 8192;
// The highest 64-bit value is kept out of use so that "largest id + 1", computed after loading,
// can't wrap round to 0.
constexpr uint64_t kLastUsableLayerId = std::numeric_limits<uint64_t>::max() - 1;

// ---- Output ----

// The temporary file of a save behind an 8 KiB buffer; a member's header and data leave
// in one write with what the buffer holds.
class BufferedAtomicSink final : public ZipSink {
public:
    // Keeps a reference, so the file writer must outlive the sink. Nothing is flushed on
    // destruction: the owner has to call flush() before committing.
    explicit BufferedAtomicSink(AtomicFileWriter& file) : file_(file) { buffer_.reserve(kFileBufferBytes); }
    Status write(std::span<const uint8_t> bytes) override {
        // With 8000 bytes held, a 500-byte write flushes first and is then buffered. Flushing
        // first also keeps the bytes in order when a large write bypasses the buffer.
        if (buffer_.size() + bytes.size() > kFileBufferBytes) {
            ORVANE_TRY(flush());
            if (bytes.size() >= kFileBufferBytes) return file_.write(bytes);
        }
        buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
        return {};
    }
    // Pieces that do not fit in the buffer go out with it in one write.
    Status write_pieces(std::span<const std::span<const uint8_t>> pieces) override {
        size_t total = 0;
        for (const std::span<const uint8_t>& p : pieces) total += p.size();
        if (buffer_.size() + total <= kFileBufferBytes) {
            for (const std::span<const uint8_t>& p : pieces) buffer_.insert(buffer_.end(), p.begin(), p.end());
            return {};
        }
        std::vector<std::span<const uint8_t>> all;
        all.reserve(pieces.size() + 1);
        // This span borrows the buffer's storage, so the buffer may be cleared only after the
        // gathered write has returned. Held bytes go first because they were written earlier.
        all.push_back(buffer_);
        all.insert(all.end(), pieces.begin(), pieces.end());
        Status s = file_.write_gathered(all);
        buffer_.clear();
        return s;
    }
    // The buffer is emptied even when the write fails, so a failed flush can't be retried; callers
    // must give up the save.
    Status flush() {
        if (buffer_.empty()) return {};
        Status s = file_.write(buffer_);
        buffer_.clear();
        return s;
    }

private:
    AtomicFileWriter& file_;
    std::vector<uint8_t> buffer_;
};

// The write callback of the encoder: the io pointer is the output vector that encode_png_rgba8
// registered, and each chunk is appended to it.
void png_append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    try {
        out->insert(out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        // An exception must not cross libpng's C frames; the error leaves by its longjmp.
        png_error(png, "not enough memory");
    }
}
// The output is a vector in memory, so there is nothing to flush.
void png_no_flush(png_structp) {}
// libpng requires that an error handler doesn't return. The message is copied out first, because
// the code after the jump builds its error from that string.
[[noreturn]] void png_fail(png_structp png, png_const_charp message) {
    auto* text = static_cast<std::string*>(png_get_error_ptr(png));
    if (text) *text = message ? message : "PNG encoding failed";
    png_longjmp(png, 1);
}
// Warnings are dropped, so they neither fail the encoding nor reach the user.
void png_ignore_warning(png_structp, png_const_charp) {}

// 8-bit RGBA rows as a PNG file in memory. Only plain data crosses the longjmp.
Status encode_png_rgba8(const ThumbnailImage& image, std::vector<uint8_t>& out) {
    // Declared before setjmp, as is everything the error branch uses, so it is still alive when a
    // longjmp lands there.
    std::string error;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, png_fail, png_ignore_warning);
    if (!png) return CoreError::image("cannot start the PNG encoder");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return CoreError::image("cannot start the PNG encoder");
    }
    // Four bytes per pixel with no padding between rows: a width of 256 gives 1024 bytes.
    const size_t stride = size_t(image.width) * 4;
    // Returns 0 when first called and non-zero when png_fail jumps back. The error branch frees
    // both structs; `out` may by then hold part of a file, so the caller must not use it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return CoreError::image(error.empty() ? std::string("PNG encoding failed") : error);
    }
    png_set_write_fn(png, &out, png_append, png_no_flush);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (uint32_t y = 0; y < image.height; ++y)
        png_write_row(png, const_cast<png_bytep>(image.rgba.data() + size_t(y) * stride));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return {};
}

// ---- Checks shared by the writer and the reader ----

Status check_canvas(uint32_t width, uint32_t height, uint32_t bit_depth) {
    // The sides are unsigned, so zero is the only value below the range.
    if (width < 1 || width > kNativeMaxSide || height < 1 || height > kNativeMaxSide)
        return CoreError::format("canvas size " + std::to_string(width) + " x " + std::to_string(height) +
                                 " is outside 1 to " + std::to_string(kNativeMaxSide) + " pixels");
    if (bit_depth != 8 && bit_depth != 16 && bit_depth != 32)
        return CoreError::format("bit depth " + std::to_string(bit_depth) + " is not 8, 16 or 32");
    return {};
}

// The outermost document is level 0, so sixteen nested levels pass and the seventeenth is refused.
// Both directions call this before any other work on a package.
Status check_nesting(int nesting) {
    if (nesting > kMaxNativePackageNesting)
        return CoreError::format("smart objects are nested more than " + std::to_string(kMaxNativePackageNesting) +
                                 " levels deep");
    return {};
}

// Works for colour and mask stores alike. It applies the limits that check_tile_pair enforces on
// loading, so out-of-range tiles are caught while the document can still be edited.
template <class Tiles>
Status check_tile_range(const Tiles& tiles) {
    for (const auto& entry : tiles.tiles()) {
        const TileCoord c = entry.first;
        if (c.tx < kMinNativeTileCoord || c.tx > kMaxNativeTileCoord || c.ty < kMinNativeTileCoord ||
            c.ty > kMaxNativeTileCoord)
            return CoreError::format("tile coordinates (" + std::to_string(c.tx) + ", " + std::to_string(c.ty) +
                                     ") are out of range");
    }
    return {};
}

// Every id of the saved tree (mask layers included) once; the largest one.
Status collect_layer_ids(const Layer& layer, std::unordered_set<uint64_t>& seen, uint64_t& largest) {
    // insert() reports false for an id already present. Two layers with one id would write their
    // tiles under the same member names.
    if (!seen.insert(layer.id.value).second) return CoreError::message("duplicate layer id " + layer.id.text());
    if (layer.id.value > kLastUsableLayerId)
        return CoreError::format("layer id " + std::to_string(layer.id.value) + " is out of range");
    largest = std::max(largest, layer.id.value);
    if (const LayerChildren* children = layer.children())
        for (const Layer& child : *children) ORVANE_TRY(collect_layer_ids(child, seen, largest));
    // Mask layers share the id space, because their tiles are stored under their own ids in the
    // same folder.
    if (layer.mask && layer.mask->layer) ORVANE_TRY(collect_layer_ids(*layer.mask->layer, seen, largest));
    return {};
}

// `seen` and `largest` are carried across all the roots, so a duplicate is found even between
// separate top-level groups.
Status collect_tree_ids(const LayerChildren& list, std::unordered_set<uint64_t>& seen, uint64_t& largest) {
    for (const Layer& l : list) ORVANE_TRY(collect_layer_ids(l, seen, largest));
    return {};
}

// What the reader would refuse is refused before anything is written.
Status check_savable_tree(const LayerChildren& list) {
    for (const Layer& l : list) {
        if (const TileMap* tiles = l.tiles()) ORVANE_TRY(check_tile_range(*tiles));
        if (const LayerChildren* children = l.children()) ORVANE_TRY(check_savable_tree(*children));
        if (l.mask) {
            // The writing code skips a mask that has no layer, so without this error the mask
            // would vanish from the saved file unnoticed.
            if (!l.mask->layer) return CoreError::message("the layer mask of " + l.id.text() + " has no mask layer");
            if (const TileMap* tiles = l.mask->layer->tiles()) ORVANE_TRY(check_tile_range(*tiles));
            if (const LayerChildren* children = l.mask->layer->children()) ORVANE_TRY(check_savable_tree(*children));
        }
        if (l.smart && l.smart->filter_mask) ORVANE_TRY(check_tile_range(*l.smart->filter_mask));
    }
    return {};
}

// Looks at this document only. The document inside a smart object is checked by its own
// write_package call, when the nested package is built.
Status check_savable(const Document& doc, int nesting) {
    ORVANE_TRY(check_nesting(nesting));
    ORVANE_TRY(check_canvas(doc.width, doc.height, doc.bit_depth));
    std::unordered_set<uint64_t> seen;
    uint64_t largest = 0;
    ORVANE_TRY(collect_tree_ids(doc.layers, seen, largest));
    ORVANE_TRY(check_savable_tree(doc.layers));
    for (const AlphaChannel& c : doc.channels) ORVANE_TRY(check_tile_range(c.mask));
    if (doc.selection) ORVANE_TRY(check_tile_range(*doc.selection));
    return {};
}

// ---- Writing ----

Status write_package(const Document& doc, ZipSink& sink, int nesting) {
    // A save that the reader would refuse fails here, before the first byte.
    if (Status ok = check_savable(doc, nesting); !ok.ok()) {
        const CoreError& e = ok.error();
        // A format error would read as if a file were damaged, so it is reworded as a failed save.
        // Other kinds keep their text.
        if (e.kind() == CoreError::Kind::Format) return CoreError::message("cannot save: " + e.text());
        return ok;
    }
    // Manifest and JSON are finished before the ZipWriter exists, so a value that can't be
    // serialized fails with nothing written.
    const Manifest manifest = build_native_manifest(doc);
    auto json = Manifest::serialize(manifest);
    if (!json.ok()) return std::move(json).error();

    ZipWriter zip(sink);
    const auto* text = reinterpret_cast<const uint8_t*>(json->data());
    ORVANE_TRY(zip.add_member("manifest.json", std::span<const uint8_t>(text, json->size()), ZipMethod::Deflate, 6));
    // Depths of 16 and 32 store layer tiles as 32-bit floats. Channel and selection masks don't
    // depend on this flag.
    const bool deep = doc.bit_depth > 8;
    // The layers are encoded and written on the pool while this thread renders and
    // encodes the thumbnail that follows them in the archive; the members keep their order.
    const auto write_layers = [&]() -> Status {
        // Top-level layers are written one after another; the parallel work is inside each tile
        // run. The first error ends the loop and skips the EXIF member.
        for (const Layer& layer : doc.layers) ORVANE_TRY(write_native_layer_tree(zip, layer, deep, nesting));
        if (doc.exif) ORVANE_TRY(zip.add_member("exif.bin", *doc.exif, ZipMethod::Deflate, 6));
        return {};
    };
    Status layers_written;
    PoolTaskGroup layer_writes;
    // From here until wait(), the task owns `zip` and `layers_written`; this thread must not touch
    // either. It may only read `doc`, which the task reads too.
    layer_writes.run([&] { layers_written = write_layers(); });
    auto thumb = render_document_thumbnail_rgba8(doc, kNativeThumbnailSide);
    std::optional<std::vector<uint8_t>> png;
    Status png_encoded;
    // A failed render or an image with too few bytes just leaves the thumbnail out. The size test
    // also keeps the PNG encoder from reading past the pixels.
    if (thumb.ok() && thumb->width > 0 && thumb->height > 0 &&
        thumb->rgba.size() >= size_t(thumb->width) * thumb->height * 4) {
        png.emplace();
        png_encoded = encode_png_rgba8(*thumb, *png);
    }
    // Must come before any return, since the task refers to locals of this function, and before
    // the next use of `zip`.
    layer_writes.wait();
    ORVANE_TRY(layers_written);
    // Unlike a failed render, a failed PNG encoding fails the save. A layer error is reported
    // ahead of it.
    ORVANE_TRY(png_encoded);
    if (png) ORVANE_TRY(zip.add_member("thumbnail.png", *png, ZipMethod::Stored));

    // Channels are addressed by list position, not by name, so two channels with the same name
    // don't collide. build_native_manifest lists them in the same order.
    for (size_t i = 0; i < doc.channels.size(); ++i)
        ORVANE_TRY(write_mask_tile_run(zip, doc.channels[i].mask, "channels/" + std::to_string(i) + "/"));
    if (doc.selection) ORVANE_TRY(write_mask_tile_run(zip, *doc.selection, "selection/"));
    return zip.finish();
}

// ---- Reading ----

Result<Document> read_package(const ZipReader& zip, int nesting, NativeDecodeBudget& budget) {
    // Checked before the manifest is parsed, so a chain of packages nested too deeply stops
    // without further decoding.
    ORVANE_TRY(check_nesting(nesting));
    auto manifest_bytes = read_native_member(zip, "manifest.json", kNativeMaxManifestBytes);
    if (!manifest_bytes.ok()) return std::move(manifest_bytes).error();
    auto parsed = Manifest::deserialize(*manifest_bytes);
    if (!parsed.ok()) return std::move(parsed).error();
    Manifest& m = *parsed;
    // Format and version come before the other checks, so a foreign or newer file gets an error
    // that says so.
    if (m.format != kNativeFormatName) return CoreError::format("not an orvane document");
    if (m.version > kNativeNewestVersion)
        return CoreError::format("document version " + std::to_string(m.version) + " is newer than supported " +
                                 std::to_string(kNativeNewestVersion));
    ORVANE_TRY(check_canvas(m.width, m.height, m.bit_depth));
    // Counted before any tile is read: a small file cannot make the reader claim more.
    ORVANE_TRY(budget.claim(native_manifest_claim(m, zip)));

    // Filled in as a local, so any error below discards the partly built document.
    Document doc;
    doc.name = m.name;
    doc.width = m.width;
    doc.height = m.height;
    doc.bit_depth = m.bit_depth;
    doc.guides = std::move(m.guides);
    doc.paths = std::move(m.paths);
    doc.comps = std::move(m.comps);
    doc.info = std::move(m.info);
    // A counter of 0 is raised to 1, so a document without layers also starts with a non-zero id.
    doc.next_id = m.next_id == 0 ? 1 : m.next_id;

    if (m.exif) {
        auto exif = read_native_member(zip, "exif.bin", kNativeMaxExifBytes);
        if (!exif.ok()) return std::move(exif).error();
        doc.exif = std::move(exif).value();
    }
    for (const LayerManifest& record : m.layers) {
        auto layer = read_native_layer_tree(zip, record, budget, nesting);
        if (!layer.ok()) return std::move(layer).error();
        // The index is the current number of layers, so each record is appended and the saved
        // order is kept.
        ORVANE_TRY(doc.insert_layer(LayerPlace{std::nullopt, doc.layers.size()}, std::move(layer).value()));
    }
    if (m.selection) {
        auto sel = read_mask_tile_run(zip, *m.selection, "selection/", "bad selection tile");
        if (!sel.ok()) return std::move(sel).error();
        doc.selection = std::move(sel).value();
    }
    // The position in the manifest names the member folder, so channel 0 is read from
    // "channels/0/"; the channel's name comes from the record.
    for (size_t i = 0; i < m.channels.size(); ++i) {
        auto mask = read_mask_tile_run(zip, m.channels[i].second, "channels/" + std::to_string(i) + "/",
                                       "bad channel tile");
        if (!mask.ok()) return std::move(mask).error();
        doc.channels.push_back(AlphaChannel{m.channels[i].first, std::move(mask).value()});
    }

    // Ids must be unique over the whole tree, masks included, and the counter must give
    // out none that is already used.
    std::unordered_set<uint64_t> seen;
    uint64_t largest = 0;
    ORVANE_TRY(collect_tree_ids(doc.layers, seen, largest));
    // With layer ids 3 and 9, a mask layer 12 and a stored counter of 5, the counter becomes 13.
    // collect_layer_ids has refused the highest 64-bit value, so the addition can't overflow.
    if (!doc.layers.empty() && doc.next_id <= largest) doc.next_id = largest + 1;

    // Comes last because it needs the finished layer list and canvas size. Embedded documents had
    // this done with their own canvas when they were read.
    refresh_opened_vector_masks(doc.layers, Rect{0, 0, int32_t(doc.width), int32_t(doc.height)});
    return doc;
}

// Opens the file as a zip source and hands the source over to the reader; a failure to open the
// file is returned before any zip parsing.
Result<ZipReader> open_package_file(const std::filesystem::path& path) {
    auto source = ZipFileSource::open(path);
    if (!source.ok()) return std::move(source).error();
    return ZipReader::open(std::shared_ptr<const ZipSource>(std::move(source).value()));
}

}  // namespace

// Describes the document without its pixels. Every list made here has to agree with the members
// that write_package adds afterwards.
Manifest build_native_manifest(const Document& doc) {
    Manifest m;
    m.format = std::string(kNativeFormatName);
    // Documents of at most 8 bits are marked version 1 and deeper ones version 2, so the version
    // tells the reader whether deep tiles are to be expected.
    m.version = doc.bit_depth <= 8 ? 1 : 2;
    m.name = doc.name;
    m.width = doc.width;
    m.height = doc.height;
    m.next_id = doc.next_id;
    m.layers = build_layer_manifests(doc.layers);
    if (doc.selection) m.selection = sorted_tile_list(*doc.selection);
    m.guides = doc.guides;
    m.paths = doc.paths;
    m.comps = doc.comps;
    m.bit_depth = doc.bit_depth;
    m.info = doc.info;
    // Only a flag: the data itself is in "exif.bin", and the reader treats that member as required
    // when the flag is set.
    m.exif = doc.exif.has_value();
    for (const AlphaChannel& c : doc.channels) m.channels.emplace_back(c.name, sorted_tile_list(c.mask));
    return m;
}

Status write_native_file(const Document& doc, ZipSink& out) { return write_package(doc, out, 0); }

Status write_native_bytes(const Document& doc, std::vector<uint8_t>& out) {
    return write_native_bytes_nested(doc, out, 0);
}

// Called directly for smart objects, with the level they sit at; write_native_bytes is the same at
// level 0.
Status write_native_bytes_nested(const Document& doc, std::vector<uint8_t>& out, int nesting) {
    ZipMemorySink sink(out);
    return write_package(doc, sink, nesting);
}

// Everything goes to a temporary file, and only commit() puts it in place. Each earlier failure
// discards it, so an aborted save leaves the previous file as it was.
Status save_native_document(const Document& doc, const std::filesystem::path& path) {
    auto file = AtomicFileWriter::begin(path);
    if (!file.ok()) return std::move(file).error();
    BufferedAtomicSink sink(*file);
    if (Status s = write_package(doc, sink, 0); !s.ok()) {
        file->discard();
        return s;
    }
    // The end of the archive is usually still in the buffer at this point; committing without this
    // step would cut the file short.
    if (Status s = sink.flush(); !s.ok()) {
        file->discard();
        return s;
    }
    return file->commit();
}

Result<Document> read_native_bytes(std::span<const uint8_t> bytes) {
    return read_native_bytes(bytes, default_native_decode_budget());
}

// Creates the single budget for the outer document and everything embedded in it. The overload
// without a size uses the default one.
Result<Document> read_native_bytes(std::span<const uint8_t> bytes, uint64_t budget_bytes) {
    NativeDecodeBudget budget(budget_bytes);
    return read_native_bytes_nested(bytes, 0, budget);
}

// Doesn't create a budget but draws on the caller's, which is why nested packages come in here and
// not through read_native_bytes.
Result<Document> read_native_bytes_nested(std::span<const uint8_t> bytes, int nesting, NativeDecodeBudget& budget) {
    auto zip = ZipReader::open(std::make_shared<ZipMemorySource>(bytes));
    if (!zip.ok()) return std::move(zip).error();
    return read_package(*zip, nesting, budget);
}

Result<Document> open_native_document(const std::filesystem::path& path) {
    return open_native_document(path, default_native_decode_budget());
}

Result<Document> open_native_document(const std::filesystem::path& path, uint64_t budget_bytes) {
    auto zip = open_package_file(path);
    if (!zip.ok()) return std::move(zip).error();
    NativeDecodeBudget budget(budget_bytes);
    auto doc = read_package(*zip, 0, budget);
    if (!doc.ok()) return doc;
    // Empty for a path that ends in a separator; then, as for "." and "..", the name stored in the
    // manifest stays.
    const std::string last = path.filename().string();
    // The file's name wins over the stored one, so a renamed file opens under its new name.
    if (!last.empty() && last != "." && last != "..") doc->name = smart_object_name_for_path(path);
    return doc;
}

namespace {

// Finds the thumbnail without parsing the manifest, so it also works for a package whose version
// the full reader would refuse. An error from opening the package is passed on.
Result<std::optional<std::vector<uint8_t>>> stored_thumbnail(Result<ZipReader> zip) {
    if (!zip.ok()) return std::move(zip).error();
    const ZipMember* member = zip->find("thumbnail.png");
    // An empty optional means "no thumbnail" and isn't an error; packages are saved without one
    // when rendering fails.
    if (!member) return std::optional<std::vector<uint8_t>>();
    // A thumbnail is at most 256 × 256 pixels; anything far larger is not one.
    auto bytes = zip->read(*member, uint64_t(64) << 20);
    if (!bytes.ok()) {
        // Only a read failure of the file itself is reported. A damaged or oversized thumbnail
        // counts as absent, so a preview list can fall back quietly.
        if (bytes.error().kind() == CoreError::Kind::Io) return std::move(bytes).error();
        return std::optional<std::vector<uint8_t>>();
    }
    return std::optional<std::vector<uint8_t>>(std::move(bytes).value());
}

}  // namespace

// Returns the PNG bytes as stored, undecoded, as does the in-memory variant below.
Result<std::optional<std::vector<uint8_t>>> read_native_thumbnail(const std::filesystem::path& path) {
    return stored_thumbnail(open_package_file(path));
}

Result<std::optional<std::vector<uint8_t>>> read_native_thumbnail_bytes(std::span<const uint8_t> bytes) {
    return stored_thumbnail(ZipReader::open(std::make_shared<ZipMemorySource>(bytes)));
}

}  // namespace orvane
