// The OpenGL host's mip chains: after whole, aligned, edge-reaching and unaligned partial
// updates, and after a blank texture filled in bands, every level the driver holds is
// byte for byte the chain the windowless store's rule makes from the texels of level 0.
// The test runs itself again under xvfb-run for a GL context.
#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "peer_required.h"
#include "platform/mip_halving.h"
#include "platform/window_textures.h"
#include "support/gl_child.h"

namespace orvane {
namespace {

constexpr const char* kTest = "WindowTexturesMip.EveryLevelFollowsEveryUpdate";
constexpr const char* kOutVariable = "ORVANE_WINDOW_MIP_OUT";
constexpr uint32_t kW = 203, kH = 130;  // odd sides: the last column of level 0 is left out

struct Level {
    uint32_t w, h;
    std::vector<uint8_t> rgba;
};

std::vector<uint8_t> noise(uint32_t w, uint32_t h, uint32_t seed) {
    std::vector<uint8_t> out(size_t(w) * h * 4);
    uint32_t s = seed;
    for (uint8_t& b : out) {
        s = s * 1664525u + 1013904223u;
        b = uint8_t(s >> 24);
    }
    return out;
}

// The whole chain from level 0, by the rule the windowless store follows.
std::vector<Level> expected_chain(const std::vector<uint8_t>& level0) {
    std::vector<Level> chain{{kW, kH, level0}};
    while (chain.back().w > 1 || chain.back().h > 1) {
        const Level& above = chain.back();
        Level below{std::max(1u, above.w / 2), std::max(1u, above.h / 2), {}};
        below.rgba.resize(size_t(below.w) * below.h * 4);
        platform::halve_texel_rect(above.rgba.data(), above.w, above.h, below.rgba.data(), below.w, 0, 0, below.w,
                                   below.h);
        chain.push_back(std::move(below));
    }
    return chain;
}

// Every level of the texture as the driver holds it.
std::vector<Level> driver_chain(platform::TextureHandle t) {
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<uintptr_t>(t)));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<Level> chain;
    for (GLint level = 0;; ++level) {
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
        if (w <= 0 || h <= 0) break;
        Level l{uint32_t(w), uint32_t(h), std::vector<uint8_t>(size_t(w) * size_t(h) * 4)};
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, l.rgba.data());
        chain.push_back(std::move(l));
        if (w == 1 && h == 1) break;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return chain;
}

void expect_same_chain(platform::TextureHandle t, const std::vector<uint8_t>& level0, const std::string& after) {
    SCOPED_TRACE(after);
    const std::vector<Level> want = expected_chain(level0), got = driver_chain(t);
    ASSERT_EQ(got.size(), want.size());
    for (size_t n = 0; n < want.size(); ++n) {
        ASSERT_EQ(got[n].w, want[n].w) << "level " << n;
        ASSERT_EQ(got[n].h, want[n].h) << "level " << n;
        size_t wrong = 0;
        for (size_t i = 0; i < want[n].rgba.size(); ++i) wrong += got[n].rgba[i] != want[n].rgba[i];
        EXPECT_EQ(wrong, 0u) << "bytes differing at level " << n;
    }
}

// Writes a w × h patch (rows `stride` texels apart) into the CPU copy as the host clips it.
void write_patch(std::vector<uint8_t>& level0, uint32_t x, uint32_t y, uint32_t w, uint32_t h,
                 const std::vector<uint8_t>& patch) {
    for (uint32_t r = 0; r < h && y + r < kH; ++r)
        for (uint32_t c = 0; c < w && x + c < kW; ++c)
            std::copy_n(patch.data() + (size_t(r) * w + c) * 4, 4, level0.data() + (size_t(y + r) * kW + x + c) * 4);
}

void check_chains() {
    test::GlWindow window("mip chains", 64, 64);
    ASSERT_TRUE(window.ready()) << SDL_GetError();
    const auto host = platform::make_gl_texture_host();
    platform::TextureSampling sampling;
    sampling.nearest_magnify = true;
    sampling.mipmaps = true;

    std::vector<uint8_t> level0 = noise(kW, kH, 1);
    platform::OwnedTexture made(host, host->create(kW, kH, level0.data(), sampling));
    ASSERT_TRUE(made);
    expect_same_chain(made.handle(), level0, "creation");
    struct Patch {
        const char* name;
        uint32_t x, y, w, h;
    };
    const Patch patches[] = {
        {"an update on the 4-texel grid", 8, 4, 40, 20},
        {"an update reaching the right and bottom edges", 200, 128, 3, 2},
        {"an update sticking out past the edges", 196, 120, 30, 30},
        {"an update off the grid", 5, 7, 9, 3},
        {"a one-texel update", 101, 65, 1, 1},
    };
    uint32_t seed = 2;
    for (const Patch& p : patches) {
        const std::vector<uint8_t> patch = noise(p.w, p.h, seed++);
        host->update(made.handle(), p.x, p.y, p.w, p.h, patch.data());
        write_patch(level0, p.x, p.y, p.w, p.h, patch);
        expect_same_chain(made.handle(), level0, p.name);
    }

    // A blank texture filled in bands gets its chain from the last band; updates follow.
    std::vector<uint8_t> banded0 = noise(kW, kH, 40);
    platform::OwnedTexture banded(host, host->create_blank(kW, kH, sampling));
    ASSERT_TRUE(banded);
    for (uint32_t y = 0; y < kH; y += 32) {
        const uint32_t h = std::min(32u, kH - y);
        host->fill(banded.handle(), 0, y, kW, h, banded0.data() + size_t(y) * kW * 4, y + h >= kH);
    }
    expect_same_chain(banded.handle(), banded0, "the last band");
    const std::vector<uint8_t> patch = noise(12, 16, 41);
    host->update(banded.handle(), 64, 32, 12, 16, patch.data());
    write_patch(banded0, 64, 32, 12, 16, patch);
    expect_same_chain(banded.handle(), banded0, "an update after the bands");
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    made.reset();
    banded.reset();
    host->close();
}

TEST(WindowTexturesMip, EveryLevelFollowsEveryUpdate) {
    if (std::getenv(kOutVariable)) {
        check_chains();
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    const auto dir = test::scratch_folder("window-mip");
    const test::ChildRun run = test::run_self_under_xvfb(kTest, kOutVariable, dir);
    ASSERT_EQ(run.spawn_error, 0) << "xvfb-run could not be started";
    std::cout << run.output;
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.output;
    EXPECT_NE(run.output.find(std::string("[       OK ] ") + kTest), std::string::npos) << run.output;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orvane
