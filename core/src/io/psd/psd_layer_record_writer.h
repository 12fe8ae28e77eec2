#pragma once
// The layer records of a PSD or PSB file being written: one record per layer, group
// start and group end marker, bottom first, and their serialisation into the layer
// information (count, records with their tagged blocks, then every channel's data).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/rect.h"
#include "io/psd/psd_block.h"
#include "io/psd/psd_writer_compress.h"

namespace orvane {

// Channel ids of layer records.
inline constexpr int16_t kPsdTransparencyChannel = -1;
inline constexpr int16_t kPsdUserMaskChannel = -2;
// Section divider types.
inline constexpr uint32_t kPsdOpenGroup = 1;
inline constexpr uint32_t kPsdGroupEnd = 3;
// The most records a layer count field holds.
inline constexpr size_t kPsdMaxLayerRecords = 32767;

struct PsdWriterBlendIf {
    std::array<float, 4> this_range{0.f, 0.f, 1.f, 1.f};
    std::array<float, 4> under{0.f, 0.f, 1.f, 1.f};
    uint8_t channel = 0;
};

struct PsdWriterMask {
    Rect rect;
    uint8_t default_color = 0;
    bool disabled = false;
};

struct PsdWriterRecord {
    std::string name;
    std::vector<std::pair<int16_t, PsdChannelData>> channels;
    std::vector<PsdBlock> extra_blocks;
    std::optional<std::vector<uint8_t>> effects;
    bool effects_multi = false;
    std::optional<uint32_t> section_type;
    std::optional<PsdWriterBlendIf> blend_if;
    Rect rect;
    std::optional<PsdWriterMask> mask;
    std::string blend_key = "norm";
    uint32_t protection = 0;
    std::optional<uint8_t> fill_opacity;
    bool blend_interior = false;
    bool blend_clipped = true;
    bool transparency_shapes = true;
    bool mask_hides_effects = false;
    bool vector_mask_hides_effects = false;
    uint8_t channel_mask = 7;
    bool hidden = false;
    uint8_t clipping = 0;
    uint8_t opacity = 255;
    uint8_t knockout = 0;
    uint8_t color_label = 0;
};

// A 0 … 1 property as a byte: trunc(min(255, clamp(v, 0, 1) × 255 + 0.5)).
uint8_t psd_property_byte(float v);

// The record of a group end marker, and the start of every other record: the name,
// four empty channels (−1, 0, 1, 2) at the current output depth, section type 3.
PsdWriterRecord empty_psd_layer_record(std::string_view name);

// UTF-16 code units of UTF-8 text (supplementary characters as surrogate pairs).
std::vector<uint16_t> psd_unicode_units(std::string_view text);

// The bytes of one channel's image data in the file: its code, its row counts (16-bit
// in PSD, 32-bit in PSB), its data.
uint64_t psd_channel_length(const PsdChannelData& channel, bool psb);

// Appends the layer count (negated), every record and then every record's channel data.
// The caller has checked that there are at most kPsdMaxLayerRecords records.
void write_psd_layer_records(std::vector<uint8_t>& out, const std::vector<PsdWriterRecord>& records, bool psb);

}  // namespace orvane
