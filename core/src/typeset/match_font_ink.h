#pragma once
// Match Font's ink isolation: the lettering of a picture (8-bit RGBA) separated from its
// background as soft coverage, cropped to the text and at most 48 pixels high, with its
// ink bounds. The background is a fitted plane per colour channel (gradients stay
// background), the ink colour the dominant residual (light text on dark works as dark on
// light). The small image operations are shared with the candidate scoring.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orvane {

struct CoverageImage {
    uint64_t width = 0, height = 0;
    std::vector<float> values;  // 0 no ink … 1 full ink, rows top to bottom
};

struct InkBounds {
    double top = 0.0, bottom = 0.0, left = 0.0, right = 0.0;  // fractional pixels
};

struct BackgroundPlane {
    // a + b·x + c·y per red, green, blue.
    std::array<std::array<double, 3>, 3> channel{};
};

struct InkTarget {
    CoverageImage coverage;
    InkBounds bounds;
};

struct TextBox {
    double x = 0.0, y = 0.0, width = 0.0, height = 0.0;  // picture pixels
};

// None when the picture is too small, holds no ink or no dominant ink colour.
std::optional<InkTarget> isolate_text_ink(std::span<const uint8_t> rgba, uint64_t width, uint64_t height,
                                          std::optional<TextBox> box);

// The rectangle, which the caller keeps inside the image.
CoverageImage crop_coverage(const CoverageImage& image, uint64_t x, uint64_t y, uint64_t width, uint64_t height);
// The ink's extent with 0.3 % of its mass trimmed at each end; none for an image without ink.
std::optional<InkBounds> trimmed_ink_bounds(const CoverageImage& image);
// A box filter to the new size, rows first.
CoverageImage resample_area(const CoverageImage& image, uint64_t new_width, uint64_t new_height);
// The least-squares plane of each channel over the listed pixels of an RGB image (three
// doubles a pixel, 0 … 255).
BackgroundPlane fit_background_plane(std::span<const double> rgb, uint64_t width, std::span<const uint64_t> pixels);

// The background of the border pixels: the plane fitted to them all, then twice more to
// those of them within max(3 × the median residual, 8) of the plane before, with the noise
// the median residual of the last pass kept (0 when none was).
struct BorderBackground {
    BackgroundPlane plane;
    double noise = 0.0;
};
BorderBackground fit_border_background(std::span<const double> rgb, uint64_t width, std::span<const uint64_t> border);

}  // namespace orvane
