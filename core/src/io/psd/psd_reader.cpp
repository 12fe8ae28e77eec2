/*
 * Reads a whole PSD or PSB from memory into a Document. read_psd takes one cursor through header,
 * mode data, resources and layer section in file order, since each length tells where the next
 * part begins. The colour conversion is chosen before any pixels are decoded, and claimed sizes
 * are checked against the file and the memory limit before planes are allocated. Records are
 * decoded to tiles one at a time and then built into the layer tree; the merged image is read only
 * when that tree is empty.
 */
#include "io/psd/psd_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/memory_limits.h"
#include "base/parallel.h"
#include "io/icc/icc_reader.h"
#include "io/icc/icc_working_space.h"
#include "io/pat/pat_reader.h"
#include "io/psd/packbits.h"
#include "io/psd/psd_channels.h"
#include "io/psd/psd_header.h"
#include "io/psd/psd_keys.h"
#include "io/psd/psd_layer_records.h"
#include "io/psd/psd_layer_tree.h"
#include "io/psd/psd_pixels.h"
#include "io/psd/psd_resources.h"

namespace orvane {
namespace {

using Kind = PsdConversion::Kind;

constexpr std::string_view kModeText = "only RGB, grey, CMYK, Lab, Indexed and Bitmap documents are supported";

// Refuses a document whose planes and tiles cannot be held, before anything is decoded.
Status check_memory(uint64_t planes_peak, uint64_t tile_bytes) {
    // The sum saturates at the largest value: a wrapped one would come out small and slip under
    // the limit.
    const uint64_t need = planes_peak > UINT64_MAX - tile_bytes ? UINT64_MAX : planes_peak + tile_bytes;
    // Half of what the process may use, as the other readers allow, leaving room for the
    // program itself and for the work around the open.
    const uint64_t limit = usable_memory_bytes() / 2;
    if (need > limit) return psd_error(document_memory_refusal(need, limit));
    return {};
}

// Every decoded channel must fit what its bytes can hold, and a layer with pixels must
// carry a channel for them (missing ones read as opaque): a damaged record cannot make the
// reader allocate planes or tiles the file never had. Channels past the end are left to
// the cursor.
Status check_channel_claims(const std::vector<PsdLayerRecord>& records, std::span<const uint8_t> file, uint64_t at,
                            uint32_t depth) {
    // Channel data lies back to back for all records in record order, so one offset runs through
    // the whole list. The caller must pass the position right after the last record.
    for (const PsdLayerRecord& r : records) {
        uint64_t claimed = 0;
        bool outruns = false, layer_channel = false;
        for (const PsdChannelInfo& ch : r.channels) {
            // Compares by subtraction, since adding a huge length to the offset could wrap.
            // Success here is not a verdict on the file: the same channel fails when the cursor
            // tries to read it.
            if (at > file.size() || ch.length > file.size() - at) return {};
            const std::span<const uint8_t> bytes = file.subspan(size_t(at), size_t(ch.length));
            // The offset advances before unused channels are skipped. Otherwise each later channel
            // would be measured against the wrong bytes.
            at += ch.length;
            // Same id range, and on the next line the same choice of rectangle, as in
            // decode_record_channels. The two must stay alike, or the check would judge planes
            // other than those decoded.
            if (ch.id < -2 || ch.id > 3) continue;
            const bool mask = ch.id == -2 && r.mask_state != PsdMaskState::None;
            layer_channel |= !mask;
            const Rect& rect = mask ? r.mask_rect : r.rect;
            if (rect.empty()) continue;
            const uint64_t plane = psd_row_bytes(uint64_t(rect.width), depth) * uint64_t(rect.height);
            claimed += plane;
            if (plane > psd_channel_capacity(bytes)) outruns = true;
        }
        // A record with an area but no channel of its own would turn into a full rectangle of
        // opaque tiles backed by no data. One plane is added to the claim so that the message has
        // a size to show.
        if (!layer_channel && !r.rect.empty()) {
            claimed += psd_row_bytes(uint64_t(r.rect.width), depth) * uint64_t(r.rect.height);
            outruns = true;
        }
        // Tested after the record's channels have been added up, so that the message gives the
        // record's total and not just the first bad channel.
        if (outruns)
            return psd_error("the layer '" + r.name + "' claims " + byte_size_text(claimed) +
                             " of channel data; the file holds " + byte_size_text(file.size()));
    }
    return {};
}

// Planes live only while their record is decoded, so the largest record counts; tiles stay until
// the end, so they add up. Records needing 10 MB and 30 MB of planes give a peak of 30 MB, not 40
// MB.
Status check_layers_memory(const std::vector<PsdLayerRecord>& records, uint32_t depth) {
    uint64_t peak = 0;
    uint64_t tiles = 0;  // bytes
    for (const PsdLayerRecord& r : records) {
        uint64_t planes = 0;
        for (const PsdChannelInfo& ch : r.channels) {
            // Channels that decoding later skips are counted as well, so the estimate errs on the
            // high side.
            const Rect& rect = ch.id == -2 && r.mask_state != PsdMaskState::None ? r.mask_rect : r.rect;
            planes += psd_plane_memory(uint32_t(rect.width), uint32_t(rect.height), depth);
        }
        peak = std::max(peak, planes);
        tiles += psd_tile_memory(r.rect);
        if (r.mask_state != PsdMaskState::None) tiles += psd_tile_memory(r.mask_rect);
    }
    return check_memory(peak, tiles);
}

// Sets the conversion for the whole document from the header's colour mode number. Layers and
// merged image both use it, so a mode refused here fails the read before any pixel is decoded.
Status choose_conversion(uint16_t mode, const std::vector<uint8_t>& mode_data, const PsdResources& resources,
                         PsdConversion& out, Document& doc, std::vector<std::string>& warnings) {
    std::optional<IccTransform> parsed;
    if (resources.icc_profile) parsed = parse_icc_profile(*resources.icc_profile);
    switch (mode) {
    case 0: out.kind = Kind::Grey; return {};
    case 1:
    // Mode 8 is duotone, whose single channel is treated as grey. A profile that is not a grey one
    // cannot take a single channel and is left aside.
    case 8:
        if (parsed && std::holds_alternative<IccGrayTransform>(*parsed)) {
            out.kind = Kind::GreyProfile;
            out.profile = std::move(parsed);
        } else {
            out.kind = Kind::Grey;
        }
        return {};
    case 2:
        // The indexed route in psd_pixels.cpp reads up to entry 767 without a check of its own, so
        // a shorter table must be refused here.
        if (mode_data.size() < 768) return psd_error(kModeText);
        out.kind = Kind::Indexed;
        out.table = mode_data;
        return {};
    case 3:
        out.kind = Kind::Rgb;
        if (!resources.icc_profile) return {};
        // Tested before the parsed profile: the pixels of a recognized working space are kept as
        // they are and its name is noted in the document. Only an unrecognized profile leads to a
        // conversion, and sRGB needs no note.
        if (std::optional<WorkingSpace> ws = recognize_working_space(*resources.icc_profile)) {
            if (*ws != WorkingSpace::Srgb) doc.info["profile"] = std::string(working_space_name(*ws));
        } else if (parsed) {
            out.kind = Kind::RgbProfile;
            out.profile = std::move(parsed);
        } else {
            warnings.push_back("the embedded colour profile is not supported; the colours are treated as sRGB");
        }
        return {};
    case 4:
        out.kind = Kind::Cmyk;
        // May stay empty when there is no profile or it could not be parsed; psd_color_to_rgb then
        // mixes the inks without one.
        out.profile = std::move(parsed);
        warnings.push_back("a CMYK document, converted to RGB");
        if (!out.profile) warnings.push_back("no usable colour profile: the inks are mixed plainly");
        return {};
    case 9:
        out.kind = Kind::Lab;
        warnings.push_back("a Lab document, converted to RGB");
        return {};
    default: return psd_error(kModeText);
    }
}

// Decodes every channel of one record (on the pool) and turns its planes into tiles at
// once; the first failure in channel order is the record's.
Status decode_record_channels(PsdCursor& cur, PsdLayerRecord& r, const PsdHeader& h, const PsdConversion& conversion) {
    // A job only points at the channel's bytes in the file, so the file's memory must outlive the
    // decoding.
    struct Job {
        int16_t id = 0;
        Rect rect;
        std::span<const uint8_t> bytes;
    };
    std::vector<Job> jobs;
    for (const PsdChannelInfo& ch : r.channels) {
        // The cursor is moved in this loop alone, on one thread. Channels that are skipped are
        // still read past, so that the next one starts at the right byte.
        const std::span<const uint8_t> bytes = cur.read_bytes(ch.length);
        ORVANE_TRY(cur.status());
        // Other channels (the real user mask −3 has a rectangle of its own) are not used:
        // decoding them at the layer's size could only fail on sound data.
        if (ch.id < -2 || ch.id > 3) continue;
        const bool mask = ch.id == -2 && r.mask_state != PsdMaskState::None;
        jobs.push_back({ch.id, mask ? r.mask_rect : r.rect, bytes});
    }
    struct Decoded {
        std::optional<CoreError> error;
        std::vector<uint8_t> plane;
        std::vector<uint8_t> low;
    };
    // A failure is stored in the result instead of ending the work, so the error reported below
    // does not depend on which worker finished first.
    std::vector<Decoded> decoded = parallel_collect(jobs.size(), [&](size_t i) {
        const Job& job = jobs[i];
        Decoded d;
        Result<std::vector<uint8_t>> plane =
            read_psd_channel_data(job.bytes, uint32_t(job.rect.width), uint32_t(job.rect.height), h.depth, h.psb);
        if (!plane) {
            d.error = std::move(plane).error();
            return d;
        }
        // The low bytes have to be taken before the next statement moves the plane away.
        if (h.depth == 16) d.low = psd_low_bytes(*plane);
        d.plane = psd_samples_to_8bit(std::move(plane).value(), uint32_t(job.rect.width), h.depth);
        return d;
    });
    PsdPlanes planes;
    PsdPlanes low;
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (decoded[i].error) return *decoded[i].error;
        if (h.depth == 16) low.emplace_back(jobs[i].id, std::move(decoded[i].low));
        planes.emplace_back(jobs[i].id, std::move(decoded[i].plane));
    }
    // Both plane lists are freed on return, which is what lets check_layers_memory count only the
    // largest record.
    r.pixels = psd_channels_to_tiles(r.rect, planes, low, conversion);
    if (r.mask_state != PsdMaskState::None) r.mask_pixels = psd_mask_pixels(r.mask_rect, planes, r.mask_default);
    return {};
}

Status read_layer_section(PsdCursor& cur, uint64_t section_end, const PsdHeader& h, const PsdConversion& conversion,
                          std::vector<PsdLayerRecord>& records, std::vector<PatternRecord>& patterns) {
    const uint64_t info_length = cur.read_length(h.psb);
    ORVANE_TRY(cur.status());
    // An absolute end, so the cursor can be put there afterwards however many bytes the records
    // used.
    const uint64_t info_end = cur.position() + info_length;
    // A shorter block cannot hold the 16-bit layer count and is treated as having no layers.
    if (info_length >= 2) {
        const int16_t signed_count = cur.read_i16();
        // Only the size of the number counts the records: -3 means three. Widening to 32 bits
        // first lets -32768 become 32768 without overflow.
        const uint32_t count = uint32_t(std::abs(int32_t(signed_count)));
        for (uint32_t i = 0; i < count; ++i) {
            records.push_back(read_psd_layer_info(cur, h.psb));
            ORVANE_TRY(cur.status());
        }
        // The cursor now stands at the first channel's bytes, as this check requires. It runs
        // before the memory check so that a false size is reported as the file's fault and not as
        // a lack of memory.
        ORVANE_TRY(check_channel_claims(records, cur.data(), cur.position(), h.depth));
        ORVANE_TRY(check_layers_memory(records, h.depth));
        for (PsdLayerRecord& r : records) ORVANE_TRY(decode_record_channels(cur, r, h, conversion));
    }
    // Passes over padding and, when the block had no count, over whatever it held. The mask
    // information that follows must be read from exactly here.
    cur.set_position(info_end);
    patterns = read_psd_global_patterns(cur, section_end, h.psb);
    return {};
}

// Expects the cursor at the end of the layer section. Channels are stored one after the other, and
// only the first n, those the conversion needs, are decoded; extra channels are ignored.
Status read_merged_image(PsdCursor& cur, const PsdHeader& h, const PsdConversion& conversion, Document& doc) {
    const uint16_t code = cur.read_u16();
    ORVANE_TRY(cur.status());
    const uint32_t n = psd_conversion_channels(conversion);
    const uint64_t row_bytes = psd_row_bytes(h.width, h.depth);
    const Rect rect{0, 0, int32_t(h.width), int32_t(h.height)};
    if (code != 0 && code != 1) return psd_error("ZIP-compressed image data is not supported");
    ORVANE_TRY(check_memory(psd_plane_memory(h.width, h.height, h.depth) * n, psd_tile_memory(rect)));
    std::vector<std::vector<uint8_t>> raw(n);
    // Compared with what is left in the file before the raw planes are filled, so a damaged height
    // cannot cause a large allocation.
    if (code == 0 && uint64_t(n) * row_bytes * h.height > cur.remaining())
        return psd_error("the merged image claims " + byte_size_text(uint64_t(n) * row_bytes * h.height) +
                         " of pixel data; the file holds " + byte_size_text(cur.size()));
    if (code == 0) {
        for (uint32_t c = 0; c < n; ++c) {
            const std::span<const uint8_t> bytes = cur.read_bytes(row_bytes * h.height);
            ORVANE_TRY(cur.status());
            raw[c].assign(bytes.begin(), bytes.end());
        }
    } else {
        // Each row's packed length takes 4 bytes in a PSB and 2 in a PSD.
        const uint64_t entry = h.psb ? 4 : 2;
        const uint64_t rows = uint64_t(n) * h.height;
        // The length table must fit in the rest of the file before a vector of that many entries
        // is made.
        if (rows * entry > cur.remaining())
            return psd_error("the merged image claims " + byte_size_text(rows * entry) +
                             " of RLE counts; the file holds " + byte_size_text(cur.size()));
        std::vector<uint64_t> counts(static_cast<size_t>(rows));
        uint64_t runs = 0;
        for (uint64_t i = 0; i < rows; ++i) {
            counts[size_t(i)] = h.psb ? cur.read_u32() : cur.read_u16();
            runs += counts[size_t(i)];
        }
        ORVANE_TRY(cur.status());
        // PackBits gives at most 128 bytes for every 2.
        if (rows * row_bytes > runs * 64 + kPsdShortChannelAllowance || runs > cur.remaining())
            return psd_error("the merged image claims " + byte_size_text(rows * row_bytes) +
                             " of pixel data; the file holds " + byte_size_text(cur.size()));
        // The table lists the rows of every channel in the file, but only n channels were read
        // from it. With 4 channels, n = 3 and height 100, another 100 entries (200 bytes in a PSD)
        // are skipped, so that the cursor lands on the first run.
        const uint64_t table_rows = uint64_t(h.channels) * h.height;
        if (table_rows > rows) cur.set_position(cur.position() + (table_rows - rows) * entry);
        for (uint32_t c = 0; c < n; ++c) {
            raw[c].assign(size_t(row_bytes * h.height), 0);
            for (uint32_t r = 0; r < h.height; ++r) {
                // Lengths are ordered by channel and then by row: row 5 of channel 2 at height 100
                // is entry 205.
                const std::span<const uint8_t> bytes = cur.read_bytes(counts[size_t(uint64_t(c) * h.height + r)]);
                ORVANE_TRY(cur.status());
                if (!unpack_bits_sampled(bytes, 1, size_t(row_bytes), raw[c].data() + uint64_t(r) * row_bytes))
                    return psd_error("truncated RLE run");
            }
        }
    }
    // No plane with id -1 is added, so the pixels of the merged image come out opaque.
    PsdPlanes planes;
    PsdPlanes low;
    for (uint32_t c = 0; c < n; ++c) {
        if (h.depth == 16) low.emplace_back(int16_t(c), psd_low_bytes(raw[c]));
        planes.emplace_back(int16_t(c), psd_samples_to_8bit(std::move(raw[c]), h.width, h.depth));
    }
    Layer background = doc.new_raster_layer("Background");
    background.content = psd_channels_to_tiles(rect, planes, low, conversion);
    doc.layers.push_back(std::move(background));
    return {};
}

}  // namespace

std::string psd_resolution_text(float ppi) {
    const float rounded = std::round(ppi * 100.f) / 100.f;
    char text[64];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, double(rounded));
        if (std::strtof(text, nullptr) == rounded) break;
    }
    std::string out = text;
    // Few digits can bring out an exponent: 300 already matches as "3e+02". It is written again as
    // "300.00" and trimmed to "300"; trimming stops at the point, so the zeros of the whole number
    // stay.
    if (out.find('e') != std::string::npos) {
        std::snprintf(text, sizeof text, "%.2f", double(rounded));
        out = text;
        while (!out.empty() && out.back() == '0') out.pop_back();
        if (!out.empty() && out.back() == '.') out.pop_back();
    }
    return out;
}

// Expects the cursor right behind the layer info, where the length-prefixed global mask block
// comes first. A failure here just ends the search with the patterns found so far, since the
// document can be opened without them. The cursor is left behind the mask block, so the caller has
// to set it anew.
std::vector<PatternRecord> read_psd_global_patterns(PsdCursor& cur, uint64_t end, bool psb) {
    std::vector<PatternRecord> out;
    const uint32_t mask_info = cur.read_u32();
    cur.read_bytes(mask_info);
    if (!cur.ok()) return out;
    const std::span<const uint8_t> data = cur.data();
    // The section's length comes from the file, so its end is cut to the data really there.
    const uint64_t stop = std::min<uint64_t>(end, data.size());
    uint64_t at = cur.position();
    const auto signature_at = [&](uint64_t p) {
        return p + 4 <= data.size() && data[p] == '8' && data[p + 1] == 'B' &&
               ((data[p + 2] == 'I' && data[p + 3] == 'M') || (data[p + 2] == '6' && data[p + 3] == '4'));
    };
    // A block needs at least 12 bytes: signature, key and a 4-byte length. Testing at < stop first
    // keeps the unsigned subtraction from wrapping.
    while (at < stop && stop - at >= 12) {
        if (!signature_at(at)) break;
        const std::string key(data.begin() + at + 4, data.begin() + at + 8);
        PsdCursor block(data);
        block.set_position(at + 8);
        // In a PSB only certain keys have an 8-byte length. Taking the wrong width would misplace
        // the payload and each block after it.
        const uint64_t length = block.read_length(psb && psd_key_has_long_length(key));
        const std::span<const uint8_t> payload = block.read_bytes(length);
        if (!block.ok()) break;
        if (key == "Patt" || key == "Pat2" || key == "Pat3") {
            // A pattern block that cannot be parsed is passed over, and the scan goes on with the
            // next one.
            if (Result<std::vector<PatternRecord>> found = parse_pat_patterns(payload)) {
                for (PatternRecord& p : *found) out.push_back(std::move(p));
            }
        }
        at = block.position();
        // Payloads may be padded, so up to three bytes are skipped in search of the next
        // signature. If none turns up, the test at the top of the loop ends the scan.
        for (int pad = 0; pad < 3 && !signature_at(at); ++pad) ++at;
    }
    return out;
}

Result<PsdRead> read_psd(std::span<const uint8_t> bytes, const std::string& name) {
    PsdCursor cur(bytes);
    Result<PsdHeader> header = read_psd_header(cur);
    if (!header) return std::move(header).error();
    const PsdHeader h = *header;
    const uint32_t mode_length = cur.read_u32();
    const std::span<const uint8_t> mode_bytes = cur.read_bytes(mode_length);
    const uint32_t resources_length = cur.read_u32();
    const std::span<const uint8_t> resources_bytes = cur.read_bytes(resources_length);
    // Checked after the length and byte reads above and before their results are used for
    // anything.
    ORVANE_TRY(cur.status());

    PsdRead out;
    Document& doc = out.document;
    doc.name = name;
    doc.width = h.width;
    doc.height = h.height;
    // The document knows only 8 and 16 bits, so a 1-bit bitmap is held as 8.
    doc.bit_depth = h.depth >= 16 ? 16 : 8;
    doc.guides = read_psd_guides(resources_bytes);
    const uint64_t section_length = cur.read_length(h.psb);
    ORVANE_TRY(cur.status());
    const uint64_t section_end = cur.position() + section_length;

    if (std::optional<std::pair<int32_t, int32_t>> light = read_psd_global_light(resources_bytes)) {
        doc.info["global_light"] = std::to_string(light->first) + "," + std::to_string(light->second);
    }
    const PsdResources resources = read_psd_image_resources(resources_bytes);
    if (resources.exif) doc.exif = *resources.exif;
    // 72 is taken as the usual value and not recorded; the tolerance absorbs rounding in the
    // stored number.
    if (resources.resolution && std::fabs(*resources.resolution - 72.f) > 0.01f) {
        doc.info["resolution"] = psd_resolution_text(*resources.resolution);
    }
    PsdConversion conversion;
    const std::vector<uint8_t> mode_data(mode_bytes.begin(), mode_bytes.end());
    ORVANE_TRY(choose_conversion(h.mode, mode_data, resources, conversion, doc, out.warnings));

    std::vector<PsdLayerRecord> records;
    // A shorter section cannot even hold the length field of the layer info, so there are no
    // records to read.
    if (section_length >= 4) ORVANE_TRY(read_layer_section(cur, section_end, h, conversion, records, out.patterns));
    // The layer section reader stops wherever its pattern search began, so the cursor is put at
    // the section's end, where the merged image starts.
    cur.set_position(section_end);
    // Needs the patterns read above, because layer effects refer to them, and it empties the
    // records' pixels.
    doc.layers = build_psd_layer_tree(records, doc, out.patterns, out.warnings);
    // Reached for a flat file, which has no layer records; its picture exists only as the merged
    // image.
    if (doc.layers.empty()) ORVANE_TRY(read_merged_image(cur, h, conversion, doc));
    return out;
}

}  // namespace orvane
