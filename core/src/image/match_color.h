#pragma once
// Match Color: the active layer's colour statistics moved onto a source's (luma and two
// colour differences), or, without a source, corrected against its own statistics in a
// logarithmic cone-response space, which removes a colour cast.
#include <array>
#include <cstdint>
#include <vector>

#include "base/layer_id.h"
#include "base/result.h"
#include "model/edit_session.h"
#include "pixels/dense_buffer.h"
#include "pixels/rgb.h"

namespace orvane {

// The source choice that means "no source".
inline constexpr uint32_t kMatchColorNoSource = 3;

struct MatchColorParams {
    uint32_t source = kMatchColorNoSource;  // ImageSource, or 3 for none
    LayerId source_id;                      // a source layer when not 0
    float luminance = 100.f;                // 1 … 200 percent
    float intensity = 100.f;                // 1 … 200 percent
    float fade = 0.f;                       // 0 … 100 percent
    bool neutralize = false;
};

using Sample3 = std::array<float, 3>;

struct ChannelStats {
    Sample3 mean{};
    Sample3 deviation{};  // population standard deviation
    uint64_t count = 0;   // samples
};

// (Y, Cb, Cr) = (luma, B − Y, R − Y) of every pixel with alpha above 0.5, in buffer order.
std::vector<Sample3> collect_luma_chroma_samples(const DenseBuffer& buffer);

// Per component the mean and the population standard deviation (zeros for no samples).
// Sums run in double precision in list order.
ChannelStats channel_stats(const std::vector<Sample3>& samples);

// Gamma-encoded RGB in 0 … 1 of a colour given as natural logarithms of cone responses;
// out-of-gamut colours are pulled in through XYZ.
Rgb log_lms_to_rgb(float l, float m, float s);

// Recolours the active layer as one step "Match Color". Fails with "no active layer",
// the group error, the source's errors or "nothing to match"; nothing is recorded then.
Status match_color(EditSession& session, const MatchColorParams& params);

}  // namespace orvane
