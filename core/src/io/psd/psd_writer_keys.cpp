/*
 * Finds a blend mode's file key by using the mode's number as an array index.
 */
#include "io/psd/psd_writer_keys.h"

#include <array>

namespace orvane {
namespace {

// Entries must stand in BlendMode's numeric order; shorter keys are padded with a space to four
// characters.
constexpr std::array<std::string_view, kBlendModeCount> kPsdBlendKeys = {
    "norm", "pass", "diss", "dark", "mul ", "idiv", "lbrn", "dkCl", "lite", "scrn",
    "div ", "lddg", "lgCl", "over", "sLit", "hLit", "vLit", "lLit", "pLit", "hMix",
    "diff", "smud", "fsub", "fdiv", "hue ", "sat ", "colr", "lum ",
};

}  // namespace

std::string_view psd_blend_key(BlendMode mode) {
    const size_t code = size_t(mode);
    return code < kPsdBlendKeys.size() ? kPsdBlendKeys[code] : kPsdBlendKeys[0];
}

}  // namespace orvane
