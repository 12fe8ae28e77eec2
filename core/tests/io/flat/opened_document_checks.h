#pragma once
// Shared by the tests of the openers that put a file's rows straight in the tiles: a
// profile the open must apply to the tiles, and the check that two opened documents are
// the same, tile bytes included.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "base/result.h"
#include "io/icc/icc_writer.h"
#include "model/document.h"
#include "pixels/tile_map.h"

namespace orvane::test {

// A profile of the Adobe RGB colourants with red moved off them: parsed and applied, not
// recognised as a working space.
inline std::vector<uint8_t> unrecognised_profile() {
    std::vector<uint8_t> p = build_rgb_icc_profile(WorkingSpace::AdobeRgb);
    const uint32_t tags = uint32_t(p[128]) << 24 | uint32_t(p[129]) << 16 | uint32_t(p[130]) << 8 | p[131];
    for (uint32_t t = 0; t < tags; ++t) {
        const uint8_t* e = &p[132 + 12 * t];
        if (std::memcmp(e, "rXYZ", 4) != 0) continue;
        const uint32_t at = uint32_t(e[4]) << 24 | uint32_t(e[5]) << 16 | uint32_t(e[6]) << 8 | e[7];
        p[at + 9] = uint8_t(p[at + 9] + 20);  // X up by about 0.08
    }
    return p;
}

// The first layer's tiles in grid order, each after its coordinates.
inline std::vector<float> layer_floats(const Document& doc) {
    std::vector<float> out;
    const TileMap& tiles = *doc.layers.at(0).tiles();
    for (const TileCoord& c : tiles.sorted_coords()) {
        out.push_back(float(c.tx));
        out.push_back(float(c.ty));
        const float* f = tiles.tile(c.tx, c.ty);
        out.insert(out.end(), f, f + kColorTileFloats);
    }
    return out;
}

inline void expect_same_document(const Result<Document>& got, const Result<Document>& want) {
    ASSERT_EQ(got.ok(), want.ok());
    if (!want.ok()) {
        EXPECT_EQ(got.error().fmt(), want.error().fmt());
        return;
    }
    EXPECT_EQ(got->name, want->name);
    EXPECT_EQ(got->width, want->width);
    EXPECT_EQ(got->height, want->height);
    EXPECT_EQ(got->bit_depth, want->bit_depth);
    EXPECT_EQ(got->info, want->info);
    EXPECT_EQ(got->exif, want->exif);
    ASSERT_EQ(got->layers.size(), want->layers.size());
    const std::vector<float> a = layer_floats(*got), b = layer_floats(*want);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

}  // namespace orvane::test
