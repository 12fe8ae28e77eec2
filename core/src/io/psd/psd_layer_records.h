#pragma once
// One layer record of a PSD layer info section, still shaped as the file has it: its
// rectangle and channel list, mask data, blending ranges, name and the tagged blocks the
// reader understands. Pixels are added later by the document reader.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/rect.h"
#include "base/result.h"
#include "io/asl/adjustment_blocks.h"
#include "io/descriptor/descriptor.h"
#include "io/psd/psd_cursor.h"
#include "model/fill_source.h"
#include "model/layer.h"
#include "pixels/tile_map.h"

namespace orvane {

// A record holds at most this many channels.
inline constexpr uint16_t kPsdMaxChannels = 56;

struct PsdChannelInfo {
    int16_t id = 0;
    uint64_t length = 0;  // compression code included
};

enum class PsdSectionKey { None, WithoutKey, WithKey };
enum class PsdMaskState { None, Enabled, Disabled };

// The record's blending flags and channel restrictions.
struct PsdLayerFlags {
    bool blend_interior = false;
    bool blend_clipped = true;
    bool transparency_shapes = true;
    bool mask_hides_effects = false;
    bool vector_mask_hides_effects = false;
    uint8_t blend_channels = 0b111;
};

struct PsdLayerRecord {
    std::string name;
    Rect rect;
    std::vector<PsdChannelInfo> channels;
    std::vector<uint8_t> vector_mask;
    std::optional<std::pair<std::string, AdjustmentBlockRead>> adjustment;
    std::optional<FillSource> fill;
    std::optional<Result<Descriptor>> effects;
    std::optional<BlendIf> blending;
    bool several_ranges = false;
    uint32_t section_type = 0;
    PsdSectionKey section_key = PsdSectionKey::None;
    std::array<uint8_t, 4> section_blend_key{};
    Rect mask_rect;
    uint8_t mask_default = 0;
    PsdMaskState mask_state = PsdMaskState::None;
    float mask_density = 1.f;
    float mask_feather = 0.f;
    std::array<uint8_t, 4> blend_key{};
    uint32_t protection = 0;
    PsdLayerFlags flags;
    bool hidden = false;
    uint8_t opacity = 255;
    uint8_t clipping = 0;
    uint8_t fill_opacity = 255;
    uint8_t knockout = 0;
    uint8_t sheet_color = 0;

    // Filled by the document reader once the channels are decoded: the layer's pixels and
    // the user mask's pixels (grey, opaque where the mask differs from its default).
    TileMap pixels;
    TileMap mask_pixels;
};

// Reads one record; the cursor ends at the end of its extra data. A failure is left in
// the cursor.
PsdLayerRecord read_psd_layer_info(PsdCursor& cursor, bool psb);

void read_psd_layer_flag_block(PsdLayerFlags& flags, std::string_view key, std::span<const uint8_t> data);

struct PsdBlendingRanges {
    std::optional<BlendIf> blend_if;
    bool several_ranges = false;
};
PsdBlendingRanges read_psd_blending_ranges(std::span<const uint8_t> bytes);

// Whether a tagged block's length is 8 bytes in PSB.
bool psd_key_has_long_length(std::string_view key);

}  // namespace orvane
