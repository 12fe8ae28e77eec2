#pragma once
// A snapshot's picture read back for tests that look at what the frame drew where:
// the colour of a pixel, and the pixels of one colour counted in a box.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "io/core_file_services.h"
#include "io/flat/png_file.h"
#include "support/test_support.h"

namespace orvane::test {

struct FramePixels {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;

    // 0xRRGGBB; 0xFF000000 outside the picture.
    uint32_t at(uint32_t x, uint32_t y) const {
        if (x >= width || y >= height) return 0xFF000000u;
        const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    // How many pixels of exactly `colour` the box [x0, x1) × [y0, y1) holds.
    size_t count(uint32_t colour, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) const {
        size_t n = 0;
        for (uint32_t y = y0; y < y1 && y < height; ++y)
            for (uint32_t x = x0; x < x1 && x < width; ++x) n += at(x, y) == colour;
        return n;
    }
    // How many pixels of the box are brighter than `level` in every channel (text and
    // strokes, whose edges are blended into the background).
    size_t count_brighter(uint8_t level, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) const {
        size_t n = 0;
        for (uint32_t y = y0; y < y1 && y < height; ++y)
            for (uint32_t x = x0; x < x1 && x < width; ++x) {
                const uint32_t c = at(x, y);
                n += (c >> 16 & 0xFF) > level && (c >> 8 & 0xFF) > level && (c & 0xFF) > level;
            }
        return n;
    }
};

// The picture at `path` as 8-bit RGBA, whatever layout the file has (a screenshot by
// `import` is RGB, grey or a palette as the screen's colours allow); empty (0 × 0) when
// it cannot be read.
inline FramePixels read_frame_pixels(const std::filesystem::path& path) {
    const std::string bytes = read_text(path);
    auto img = decode_png(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    if (!img.ok()) return {};
    ThumbnailImage rgba = decoded_image_to_rgba8(*img);
    if (rgba.rgba.size() != size_t(rgba.width) * rgba.height * 4) return {};
    return {rgba.width, rgba.height, std::move(rgba.rgba)};
}

// A w × h picture of 8-bit RGBA rows written as PNG at `path`: the input of a snapshot
// run; false when it could not be written.
inline bool write_rgba_png(const std::filesystem::path& path, uint32_t w, uint32_t h, const std::vector<uint8_t>& rgba) {
    PngEncodeInput in;
    in.width = w;
    in.height = h;
    in.samples8 = rgba;
    auto png = encode_png(in);
    if (!png.ok()) return false;
    write_text(path, std::string(png->begin(), png->end()));
    return true;
}

// A w × h picture of one opaque colour written as PNG at `path`.
inline bool write_solid_png(const std::filesystem::path& path, uint32_t w, uint32_t h, uint32_t rgb) {
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = uint8_t(rgb >> 16);
        rgba[i + 1] = uint8_t(rgb >> 8);
        rgba[i + 2] = uint8_t(rgb);
        rgba[i + 3] = 255;
    }
    return write_rgba_png(path, w, h, rgba);
}

}  // namespace orvane::test
