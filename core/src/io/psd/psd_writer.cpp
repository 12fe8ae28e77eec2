/*
 * Builds a complete PSD or PSB file in memory and then writes it out atomically. save_psd_document
 * picks the format from the file extension, check_psd_size refuses sides that are too long, and
 * write_psd_body emits the sections in file order. The merged image is flattened first although it
 * is written last, because its opacity helps decide the plane count and whether layer records are
 * needed. Lengths not known in advance are written as zero and patched once their content is in
 * the buffer. PSB widens the layer section lengths to 8 bytes and the merged row counts to 4.
 */
#include "io/psd/psd_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "base/byte_writer.h"
#include "base/parallel.h"
#include "composite/compositor.h"
#include "composite/flatten_documents.h"
#include "io/atomic_file.h"
#include "io/icc/icc_working_space.h"
#include "io/icc/icc_writer.h"
#include "io/pat/pat_writer.h"
#include "io/psd/psd_layer_record_writer.h"
#include "io/psd/psd_writer_compress.h"
#include "io/psd/psd_writer_layer_channels.h"
#include "io/psd/psd_writer_tree.h"
#include "io/raster_export.h"
#include "ops/layer_style/style_effect_list.h"

namespace orvane {
namespace {

constexpr uint64_t kPsdLengthLimit = std::numeric_limits<uint32_t>::max();

CoreError psd_error(std::string text) { return CoreError::format("PSD: " + std::move(text)); }

CoreError needs_psb_error() { return psd_error("files larger than 4 GiB need PSB (Large Document Format)"); }

// Rounded half away from zero into the i32 range; NaN is 0.
int32_t round_i32(double v) {
    // NaN fails both range tests below and would reach the integer cast, which is undefined for
    // it.
    if (std::isnan(v)) return 0;
    const double r = std::round(v);
    // Both limits are tested before the cast, because converting an out-of-range double to int32_t
    // is undefined.
    if (r <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (r >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return int32_t(r);
}

// The four merged planes, flattened a band of rows at a time: 8-bit planes compressed
// band by band (PackBits rows stand alone), 16-bit planes kept raw.
struct MergedImage {
    std::array<PsdChannelData, 4> packed;
    std::array<std::vector<uint8_t>, 4> raw;
    bool opaque = true;
};

// Composites the visible layers band by band, so a float buffer for the whole document is never
// needed. Only one array of the result is filled: raw for 16-bit, packed for 8-bit.
MergedImage flatten_merged(const Document& doc, const Rect& doc_rect, bool sixteen) {
    MergedImage m;
    const size_t width = size_t(doc_rect.width), bps = sixteen ? 2 : 1;
    if (sixteen)
        for (auto& plane : m.raw) plane.resize(width * size_t(doc_rect.height) * 2);
    std::array<std::vector<uint8_t>, 4> band_planes;
    for (int32_t top = 0; top < doc_rect.height; top += kFlattenBandRows) {
        const int32_t rows = std::min(kFlattenBandRows, doc_rect.height - top);
        const DenseBuffer band = composite_visible_layers(doc, Rect{0, top, doc_rect.width, rows});
        // 16-bit planes take the band at its place; 8-bit ones are packed band by band.
        const size_t base = sixteen ? size_t(top) * width * 2 : 0;
        if (!sixteen)
            for (auto& plane : band_planes) plane.resize(width * size_t(rows));
        std::array<std::vector<uint8_t>, 4>& planes = sixteen ? m.raw : band_planes;
        // Each chunk writes only the samples of its own rows, and the planes already have their
        // size, so the chunks share no bytes.
        parallel_row_chunks(rows, 16, [&](int32_t y0, int32_t y1) {
            for (size_t i = size_t(y0) * width; i < size_t(y1) * width; ++i) {
                const Rgba& p = band.pixels[i];
                const size_t at = base + i * bps;
                store_psd_sample(planes[0].data() + at, p.r, sixteen);
                store_psd_sample(planes[1].data() + at, p.g, sixteen);
                store_psd_sample(planes[2].data() + at, p.b, sixteen);
                store_psd_sample(planes[3].data() + at, p.a, sixteen);
            }
        });
        if (sixteen) continue;
        m.opaque = m.opaque && std::all_of(band_planes[3].begin(), band_planes[3].end(), [](uint8_t a) { return a == 0xFF; });
        for (size_t c = 0; c < 4; ++c) {
            PsdChannelData piece = compress_psd_plane(band_planes[c], uint32_t(width), uint32_t(rows), false);
            // Row counts and data are gathered apart because put_merged_image writes the counts of
            // all planes before any row data.
            m.packed[c].row_counts.insert(m.packed[c].row_counts.end(), piece.row_counts.begin(), piece.row_counts.end());
            m.packed[c].data.insert(m.packed[c].data.end(), piece.data.begin(), piece.data.end());
        }
    }
    // Both bytes of a sample must be 0xFF, so an alpha of 0xFFFE already makes the image count as
    // not opaque.
    if (sixteen) m.opaque = std::all_of(m.raw[3].begin(), m.raw[3].end(), [](uint8_t b) { return b == 0xFF; });
    return m;
}

// True only when no property would be lost by dropping the layer record. Of channels only the low
// three bits matter: 15 passes, 6 does not.
bool props_at_background_defaults(const LayerProps& p) {
    return p.visible && p.opacity >= 1.f && p.fill >= 1.f && p.blend_mode == BlendMode::Normal && !p.clipped &&
           !p.blend_if && p.knockout == 0 && (p.channels & 7) == 7 && !p.blend_interior && p.blend_clipped &&
           p.transparency_shapes && !p.mask_hides_effects && !p.vector_mask_hides_effects;
}

// A lone untouched "Background" over an opaque merged image needs no layer records.
bool background_only(const Document& doc, const Rect& doc_rect, bool opaque) {
    if (!opaque || doc.layers.size() != 1) return false;
    const Layer& l = doc.layers[0];
    if (!l.is_raster() || l.props.name != "Background") return false;
    // Pixels outside the canvas exist only in a layer record, so a layer reaching to x = -5 must
    // keep its record. A layer without alpha bounds passes this test.
    if (const std::optional<Rect> b = l.tiles()->alpha_bounds())
        if (Rect::intersection(*b, doc_rect) != *b) return false;
    return props_at_background_defaults(l.props) && !l.mask && !l.vector_mask && !l.adjustment && !l.fill &&
           !l.text && !l.smart && (!l.style || style_is_empty(*l.style));
}

// Writes a block's header only; the caller must follow with exactly `size` bytes, plus a zero byte
// when the size is odd.
void begin_resource(ByteWriter& w, uint16_t id, uint32_t size) {
    w.put_text("8BIM");
    w.put_u16_be(id);
    // An empty name: its zero length byte and one pad byte.
    w.put_u16_be(0);
    w.put_u32_be(size);
}

void put_resource(ByteWriter& w, uint16_t id, std::span<const uint8_t> data) {
    begin_resource(w, id, uint32_t(data.size()));
    w.put_bytes(data);
    // The pad byte is not counted in the size field: 3 bytes of data give size 3 and take 4 bytes.
    // walk_resource_blocks skips it in the same way.
    if (data.size() % 2) w.put_u8(0);
}

void put_resolution(ByteWriter& w, const Document& doc) {
    const double dpi = document_export_dpi(doc);
    // 16.16 fixed point: 300 becomes 19660800. NaN falls back to 0x00480000, which is 72.
    const double fixed = std::round(dpi * 65536.0);
    const uint32_t v = std::isnan(fixed) ? 0x00480000u
                                         : uint32_t(std::clamp(fixed, 0.0, double(std::numeric_limits<uint32_t>::max())));
    begin_resource(w, 1005, 16);
    // Both axes get the same value; each entry takes 4 + 2 + 2 bytes, which makes the 16 announced
    // above.
    for (int axis = 0; axis < 2; ++axis) {
        w.put_u32_be(v);
        w.put_u16_be(1);
        w.put_u16_be(1);
    }
}

void put_guides(ByteWriter& w, const std::vector<Guide>& guides) {
    const uint32_t n = uint32_t(guides.size());
    const bool odd = n % 2 == 1;
    // Here the pad byte is counted in the size: 3 guides give 16 + 15 + 1 = 32. read_psd_guides
    // stops at the guide count, so it does not take the pad for a guide.
    begin_resource(w, 1032, 16 + 5 * n + (odd ? 1 : 0));
    w.put_u32_be(1);
    w.put_u32_be(576);
    w.put_u32_be(576);
    w.put_u32_be(n);
    for (const Guide& g : guides) {
        // The inverse of read_psd_guides: 10.5 is stored as 336, and positions between steps of
        // 1/32 are rounded.
        w.put_i32_be(round_i32(double(g.pos) * 32.0));
        w.put_u8(g.vertical ? 0 : 1);
    }
    if (odd) w.put_u8(0);
}

void put_image_resources(ByteWriter& w, const Document& doc) {
    const size_t length_at = w.position();
    w.put_u32_be(0);
    const GlobalLight light = lookup_global_light(doc.info);
    // The light values must be 4 bytes each, since read_psd_global_light ignores 1037 and 1049
    // blocks of other sizes.
    begin_resource(w, 1037, 4);
    w.put_i32_be(round_i32(light.angle));
    begin_resource(w, 1049, 4);
    w.put_i32_be(round_i32(light.altitude));
    put_resolution(w, doc);
    const WorkingSpace space = document_working_space(doc);
    // An sRGB document carries no profile block.
    if (space != WorkingSpace::Srgb) put_resource(w, 1039, build_rgb_icc_profile(space));
    if (doc.exif) put_resource(w, 1058, *doc.exif);
    if (!doc.guides.empty()) put_guides(w, doc.guides);
    // The length leaves out its own 4 bytes.
    w.patch_u32_be(length_at, uint32_t(w.position() - length_at - 4));
}

// The first pattern of a name wins; a later one with the same name is dropped even if its content
// differs.
void add_unique(std::vector<Pattern>& list, Pattern pattern) {
    for (const Pattern& p : list)
        if (p.name == pattern.name) return;
    list.push_back(std::move(pattern));
}

// Walks the tree depth first, with a layer's own patterns before those of its children, so the
// order of the list follows the layer order.
void collect_document_patterns(const LayerChildren& layers, std::vector<Pattern>& list) {
    for (const Layer& layer : layers) {
        if (layer.style && !style_is_empty(*layer.style)) {
            std::vector<std::optional<Pattern>> found = collect_style_patterns(*layer.style);
            // A style adds either all its patterns or none: one missing pattern keeps the whole
            // style's patterns out of the file.
            if (std::all_of(found.begin(), found.end(), [](const auto& p) { return p.has_value(); }))
                for (auto& p : found) add_unique(list, std::move(*p));
        }
        if (layer.fill && layer.fill->kind == "pattern")
            if (std::optional<Pattern> p = psd_fill_pattern(*layer.fill)) add_unique(list, std::move(*p));
        if (const LayerChildren* children = layer.children()) collect_document_patterns(*children, list);
    }
}

void put_patterns_block(ByteWriter& w, const std::vector<Pattern>& patterns) {
    w.put_text("8BIM");
    w.put_text("Patt");
    const size_t length_at = w.position();
    w.put_u32_be(0);
    for (const Pattern& p : patterns) {
        const std::vector<uint8_t> record = encode_psd_pattern_record(p);
        w.put_u32_be(uint32_t(record.size()));
        w.put_bytes(record);
        // Pads each record to a multiple of 4 counted from the end of the block's length field. A
        // 10-byte record with its length takes 14 bytes and gets 2 zeros, which count in the block
        // length but not in the record's.
        w.put_zeros((4 - (w.position() - length_at - 4) % 4) % 4);
    }
    w.patch_u32_be(length_at, uint32_t(w.position() - length_at - 4));
}

void put_length(ByteWriter& w, bool psb) {
    if (psb) w.put_u64_be(0);
    else w.put_u32_be(0);
}

// Patches a length field written by put_length; false when a PSD length passes 32 bits.
bool patch_length(ByteWriter& w, size_t at, bool psb) {
    // The subtracted field width must match what put_length wrote, so both calls need the same psb
    // value.
    const uint64_t length = w.position() - at - (psb ? 8 : 4);
    if (psb) {
        w.patch_u64_be(at, length);
        return true;
    }
    if (length > kPsdLengthLimit) return false;
    w.patch_u32_be(at, uint32_t(length));
    return true;
}

Status put_layer_and_mask_section(std::vector<uint8_t>& out, const Document& doc, const Rect& doc_rect, bool psb) {
    ByteWriter w(out);
    std::vector<PsdWriterRecord> records;
    write_psd_layer_tree(doc.layers, doc_rect, records);
    // Checked before anything is written to the buffer.
    if (records.size() > kPsdMaxLayerRecords) return psd_error("too many layers");
    // Each channel must fit a 32-bit length in a PSD, so an oversized one is refused before the
    // records are written.
    if (!psb)
        for (const PsdWriterRecord& r : records)
            for (const auto& channel : r.channels)
                if (psd_channel_length(channel.second, false) > kPsdLengthLimit) return needs_psb_error();
    const size_t section_at = w.position();
    put_length(w, psb);
    const size_t info_at = w.position();
    put_length(w, psb);
    write_psd_layer_records(out, records, psb);
    // The records' channel data is already in `out`, so it is released before the patterns are
    // gathered.
    records = {};
    // The layer info's own length, counted from after its field, is a multiple of 4.
    w.put_zeros((4 - (w.position() - info_at - (psb ? 8 : 4)) % 4) % 4);
    if (!patch_length(w, info_at, psb)) return needs_psb_error();
    // An empty global layer mask info, which has to stand between the layer info and the tagged
    // blocks.
    w.put_u32_be(0);
    std::vector<Pattern> patterns;
    collect_document_patterns(doc.layers, patterns);
    if (!patterns.empty()) put_patterns_block(w, patterns);
    // Patched last, because this outer length also covers the layer info, the mask info and the
    // patterns.
    if (!patch_length(w, section_at, psb)) return needs_psb_error();
    return {};
}

void put_merged_image(ByteWriter& w, const MergedImage& m, size_t planes, bool sixteen, bool psb) {
    if (sixteen) {
        w.put_u16_be(kPsdRaw);
        for (size_t c = 0; c < planes; ++c) w.put_bytes(m.raw[c]);
        return;
    }
    w.put_u16_be(kPsdPackBits);
    // All row counts come first, plane by plane, and only then the packed rows, so a reader can
    // find any row by adding up counts.
    for (size_t c = 0; c < planes; ++c)
        for (uint32_t n : m.packed[c].row_counts) {
            if (psb) w.put_u32_be(n);
            else w.put_u16_be(uint16_t(n));
        }
    for (size_t c = 0; c < planes; ++c) w.put_bytes(m.packed[c].data);
}

}  // namespace

bool psd_path_is_psb(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    const size_t dot = name.rfind('.');
    // A name that only starts with a dot has no extension: ".psb" is written as PSD, while "a.PSB"
    // is PSB.
    if (dot == std::string::npos || dot == 0) return false;
    std::string ext = name.substr(dot + 1);
    // The unsigned char parameter matters: tolower is undefined for negative char values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == "psb";
}

Result<std::vector<uint8_t>> write_psd_body(const Document& doc, bool psb) {
    const Rect doc_rect{0, 0, int32_t(doc.width), int32_t(doc.height)};
    const bool sixteen = psd_write_16bit();
    const MergedImage merged = flatten_merged(doc, doc_rect, sixteen);
    const bool bare = background_only(doc, doc_rect, merged.opaque);
    // The bare form drops the alpha plane, which background_only allows only when the merged image
    // is opaque.
    const size_t planes = bare ? 3 : 4;

    std::vector<uint8_t> out;
    ByteWriter w(out);
    w.put_text("8BPS");
    w.put_u16_be(psb ? 2 : 1);
    w.put_zeros(6);
    w.put_u16_be(uint16_t(planes));
    // Height comes before width in the header.
    w.put_u32_be(doc.height);
    w.put_u32_be(doc.width);
    w.put_u16_be(sixteen ? 16 : 8);
    w.put_u16_be(3);
    w.put_u32_be(0);
    put_image_resources(w, doc);
    if (bare) {
        // The zero length stays unpatched and marks a section without layers.
        put_length(w, psb);
    } else {
        // An error returns here, and the partly filled buffer is discarded.
        ORVANE_TRY(put_layer_and_mask_section(out, doc, doc_rect, psb));
    }
    put_merged_image(w, merged, planes, sixteen, psb);
    return out;
}

Result<std::vector<uint8_t>> check_psd_size(const Document& doc, bool psb) {
    // A side exactly at the limit still passes; width and height are tested separately.
    if (psb && (doc.width > kPsbMaxSide || doc.height > kPsbMaxSide))
        return psd_error("documents larger than 300000 px are not supported");
    if (!psb && (doc.width > kPsdMaxSide || doc.height > kPsdMaxSide))
        return psd_error("documents larger than 30000 px need PSB (Large Document Format)");
    // Must stay a named local: it has to live until write_psd_body has returned, while a temporary
    // would end at once.
    const PsdDepthGuard depth(doc.bit_depth == 16);
    return write_psd_body(doc, psb);
}

Status save_psd_atomically(const std::filesystem::path& target, std::span<const uint8_t> bytes) {
    return write_file_atomically(target, bytes);
}

Status save_psd_document(const Document& doc, const std::filesystem::path& target) {
    Result<std::vector<uint8_t>> bytes = check_psd_size(doc, psd_path_is_psb(target));
    // An encoding error returns before the target path is touched.
    if (!bytes) return std::move(bytes).error();
    return save_psd_atomically(target, *bytes);
}

}  // namespace orvane
