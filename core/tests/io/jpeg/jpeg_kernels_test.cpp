// The codec's vector kernels against the scalar ones on every compiled instruction set (the
// portable one included), and whole decodes and encodes of fixtures at pool sizes 1 and all
// threads against the scalar path at one thread: the same bytes everywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <jpeglib.h>

#include "base/parallel.h"
#include "io/jpeg/jpeg_decode.h"
#include "io/jpeg/jpeg_encode.h"
#include "io/jpeg/jpeg_kernels.h"
#include "support/byte_hash.h"
#include "support/vector_targets.h"

namespace orvane {
namespace {

// Steps modulo 2^32 and hands out the upper 24 bits, because the lowest bits of such a state
// repeat quickly (with these odd constants bit 0 just alternates) and callers take % 2 and % 8.
// The sequence depends on the seed alone; other constants would change the pictures and with them
// the pinned hashes below.
struct Lcg {
    uint32_t state;
    uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
};

// Photo-like pixels: gradients, texture, hard edges and saturated corners.
std::vector<uint8_t> photo(uint32_t w, uint32_t h, uint32_t seed) {
    std::vector<uint8_t> px(size_t(w) * h * 3);
    Lcg rng{seed};
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            // One draw per pixel in row order, from -5 to 5, shared by the three channels.
            const int noise = int(rng.next() % 11) - 5;
            // Marks tiles of 13 by 7 pixels along diagonals. Both sizes are coprime to 8 and 16,
            // so the edges fall at changing places within the blocks.
            const bool edge = ((x / 13) + (y / 7)) % 4 == 0;
            uint8_t* p = &px[(size_t(y) * w + x) * 3];
            // With w = 333 the last column ramps to 332 * 255 / 333 = 254, and the 90 of a marked
            // tile pushes it past 255, where it clamps. Green clamps at 0 in the top rows in the
            // same way.
            p[0] = uint8_t(std::clamp(int(x * 255 / std::max(1u, w)) + noise + (edge ? 90 : 0), 0, 255));
            p[1] = uint8_t(std::clamp(int(y * 255 / std::max(1u, h)) + noise - (edge ? 70 : 0), 0, 255));
            p[2] = uint8_t(std::clamp(int((x ^ y) & 255) + noise, 0, 255));
        }
    return px;
}

// Coefficient blocks as entropy decoding leaves them: a DC term, few AC terms, whole zero
// rows and columns, terms in the first row or the first column only, and now and then
// extremes and dense blocks.
std::vector<int16_t> coefficient_blocks(size_t count, uint32_t seed) {
    std::vector<int16_t> c(count * 64, 0);
    Lcg rng{seed};
    for (size_t b = 0; b < count; ++b) {
        int16_t* blk = c.data() + 64 * b;
        // Kind 0 is empty, 4 has extreme values, 5 fills all 64 places, 6 keeps to the first row
        // and 7 to the first column; 1 to 3 scatter small terms anywhere.
        const uint32_t kind = rng.next() % 8;
        if (kind == 0) continue;  // an empty block
        // From -1023 to 1023. A later term may land on position 0 and replace it, and terms that
        // hit the same place overwrite each other, so a block can hold fewer than were drawn.
        blk[0] = int16_t(int(rng.next() % 2047) - 1023);
        const size_t terms = kind == 5 ? 64 : rng.next() % 12;
        for (size_t t = 0; t < terms; ++t) {
            const size_t at = kind == 5 ? t : kind == 6 ? rng.next() % 8 : kind == 7 ? 8 * (rng.next() % 8) : rng.next() % 64;
            blk[at] = kind == 4 ? int16_t(rng.next() % 2 ? 32767 : -32768) : int16_t(int(rng.next() % 201) - 100);
        }
    }
    return c;
}

// The same seed gives the same bytes. Callers give each plane its own seed, so that planes taken
// in the wrong order would show.
std::vector<uint8_t> random_bytes(size_t n, uint32_t seed) {
    std::vector<uint8_t> v(n);
    Lcg rng{seed};
    for (uint8_t& b : v) b = uint8_t(rng.next());
    return v;
}

// Compares bit patterns: unlike == on floats, this tells -0.0 from 0.0 and accepts a NaN that has
// the same bits. The size check comes first so that memcmp stays within both vectors.
bool same_floats(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(JpegKernelsTest, EveryTargetGivesTheScalarBytes) {
    const JpegKernels& scalar = jpeg_scalar_kernels();
    // Fetched once and used under each target in turn, so a call through it has to follow the
    // target set at that moment.
    const JpegKernels& vector = jpeg_vector_kernels();
    EXPECT_TRUE(test::has_portable_target(jpeg_kernels_compiled_targets()));
    // Quantisation tables: a fine one, a coarse one and one holding zeros and 65535.
    std::vector<std::array<uint16_t, 64>> quants(3);
    for (size_t i = 0; i < 64; ++i) {
        quants[0][i] = uint16_t(1 + i % 3);
        quants[1][i] = uint16_t(16 + 3 * i);
        // Zero wins where both conditions hold, as at i = 35. The largest product with a
        // coefficient, -32768 × 65535 = -2147450880, still fits a signed 32-bit integer.
        quants[2][i] = i % 5 == 0 ? 0 : (i % 7 == 0 ? 65535 : uint16_t(i));
    }
    // A kernel that takes two, four or eight blocks at a time has one left over from 97. The 5
    // spare bytes at the end of a row start as 7 in both outputs, so a write past the last block
    // by one kernel alone shows as a difference.
    const size_t blocks = 97, stride = blocks * 8 + 5;
    const std::vector<int16_t> coefficients = coefficient_blocks(blocks, 7);
    // Widths around the vector lengths, so that every tail length occurs.
    const size_t widths[] = {1, 2, 3, 7, 8, 9, 15, 16, 17, 31, 33, 63, 64, 65, 1001};
    // Luma, Cb and Cr weights of the JFIF conversion. The chroma weights sum to 0, so a grey pixel
    // lands on the 128 in fourth place.
    const float weights[3][4] = {{0.299f, 0.587f, 0.114f, 0.f},
                                 {-0.168736f, -0.331264f, 0.5f, 128.f},
                                 {0.5f, -0.418688f, -0.081312f, 128.f}};
    test::for_each_vector_target(jpeg_kernels_compiled_targets(), [&](int64_t target) {
        // Makes sure the switch took effect; otherwise the loop could test one target several
        // times and still pass. An ASSERT in here leaves the lambda, not the test.
        ASSERT_EQ(jpeg_kernels_vector_target(), target);
        for (const auto& quant : quants) {
            std::vector<uint8_t> a(stride * 8, 7), b(stride * 8, 7);
            scalar.idct_blocks(coefficients.data(), blocks, quant.data(), a.data(), stride);
            vector.idct_blocks(coefficients.data(), blocks, quant.data(), b.data(), stride);
            EXPECT_EQ(a, b);
            // The clearing form: the same samples, and no coefficient left behind.
            for (const JpegKernels* k : {&scalar, &vector}) {
                // A fresh copy for each kernel, since this form writes to its input and the
                // coefficients are needed again for the next table and target.
                std::vector<int16_t> work = coefficients;
                std::vector<uint8_t> samples(stride * 8, 7);
                k->idct_blocks_clearing(work.data(), blocks, quant.data(), samples.data(), stride);
                EXPECT_EQ(samples, a);
                EXPECT_EQ(std::count(work.begin(), work.end(), int16_t(0)), std::ptrdiff_t(work.size()));
            }
        }
        for (size_t w : widths) {
            SCOPED_TRACE("width " + std::to_string(w));
            const std::vector<uint8_t> y = random_bytes(w, 1), cb = random_bytes(w, 2), cr = random_bytes(w, 3);
            std::vector<uint8_t> a(3 * w), b(3 * w);
            scalar.ycbcr_to_rgb(y.data(), cb.data(), cr.data(), w, a.data());
            vector.ycbcr_to_rgb(y.data(), cb.data(), cr.data(), w, b.data());
            EXPECT_EQ(a, b);
            std::vector<uint8_t> da(w), db(w);
            // w counts output pixels, so about half as many chroma samples are needed; the full
            // row of cb serves the undoubled case below.
            scalar.double_row(cb.data(), w, da.data());
            vector.double_row(cb.data(), w, db.data());
            EXPECT_EQ(da, db);
            // Two lines on one chroma line, chroma as it is and halved across: what
            // ycbcr_to_rgb gives each line from the (doubled) chroma rows.
            const std::vector<uint8_t> y2 = random_bytes(w, 5);
            std::vector<uint8_t> dr(w);
            scalar.double_row(cr.data(), w, dr.data());
            for (bool doubled : {false, true}) {
                // The reference comes from the single-line scalar kernel, so the scalar pair
                // kernel is put to the test here too.
                std::vector<uint8_t> want0(3 * w), want1(3 * w);
                scalar.ycbcr_to_rgb(y.data(), doubled ? da.data() : cb.data(), doubled ? dr.data() : cr.data(), w,
                                    want0.data());
                scalar.ycbcr_to_rgb(y2.data(), doubled ? da.data() : cb.data(), doubled ? dr.data() : cr.data(), w,
                                    want1.data());
                for (const JpegKernels* k : {&scalar, &vector}) {
                    std::vector<uint8_t> got0(3 * w), got1(3 * w), alone(3 * w);
                    k->ycbcr_pair_to_rgb(y.data(), y2.data(), cb.data(), cr.data(), w, doubled, got0.data(),
                                         got1.data());
                    // Null for the second luma row and its output asks for one line alone. y2 goes
                    // in as the first line here and must give what it gave as the second, so the
                    // result may not depend on the place in the pair.
                    k->ycbcr_pair_to_rgb(y2.data(), nullptr, cb.data(), cr.data(), w, doubled, alone.data(), nullptr);
                    EXPECT_EQ(got0, want0) << doubled;
                    EXPECT_EQ(got1, want1) << doubled;
                    EXPECT_EQ(alone, want1) << doubled;
                }
            }

            // Rows of 2w pixels, because box_row makes w values out of two rows of that length.
            const std::vector<uint8_t> rgb = random_bytes(3 * 2 * w, 4);
            for (const auto& wt : weights)
                for (bool round : {false, true}) {
                    std::vector<float> fa(2 * w), fb(2 * w);
                    scalar.weigh_row(rgb.data(), 2 * w, wt, round, fa.data());
                    vector.weigh_row(rgb.data(), 2 * w, wt, round, fb.data());
                    EXPECT_TRUE(same_floats(fa, fb));
                    std::vector<float> sa(w), sb(w), ba(w), bb(w);
                    // Both kernels read the same weighed rows from here on, so a difference in
                    // weigh_row shows in its own check and does not spread to these.
                    scalar.shift_row(fa.data(), w, sa.data());
                    vector.shift_row(fa.data(), w, sb.data());
                    EXPECT_TRUE(same_floats(sa, sb));
                    scalar.box_row(fa.data(), fb.data(), w, ba.data());
                    vector.box_row(fa.data(), fb.data(), w, bb.data());
                    EXPECT_TRUE(same_floats(ba, bb));
                }
        }
        // Forward transform of level-shifted samples, flat, noisy and extreme blocks.
        std::vector<float> samples(stride * 8);
        Lcg rng{9};
        for (size_t i = 0; i < samples.size(); ++i) {
            // The column picks the block, and the blocks take turns at being flat, noisy and at
            // the two extremes. The 0.25 gives fractions such as a mean of four pixels has, so the
            // input is not whole numbers only.
            const size_t block = (i % stride) / 8;
            samples[i] = block % 3 == 0 ? 17.f : block % 3 == 1 ? float(int(rng.next() % 256) - 128) + 0.25f
                                                                : (rng.next() % 2 ? 127.f : -128.f);
        }
        for (int quality : {0, 5, 10, 12})
            for (bool chroma : {false, true}) {
                // The transform quantises as well (it takes the tables and gives int16_t), so a
                // tiny float difference at a rounding limit would show as a whole step.
                const JpegQuantTables t = jpeg_quant_tables(quality, chroma, false);
                std::vector<std::array<int16_t, 64>> qa(blocks), qb(blocks);
                scalar.fdct_blocks(samples.data(), stride, blocks, t, qa.data());
                vector.fdct_blocks(samples.data(), stride, blocks, t, qb.data());
                EXPECT_EQ(qa, qb) << "quality " << quality;
            }
    });
}

// The colour conversion on every luma and chroma value: the vector kernels work red and
// blue out in integers, which must meet the scalar floats at every one of the 2^24
// inputs, ties included. Rows of 65536 pixels take every luma value (the low byte of the
// position) with every Cb (the high byte), one row per Cr; the second line of a pair takes
// the luma values reversed, and halved chroma serves 256 pixels per Cb value.
TEST(JpegKernelsTest, EveryLumaAndChromaValueConvertsAsTheScalarKernel) {
    const JpegKernels& scalar = jpeg_scalar_kernels();
    const JpegKernels& vector = jpeg_vector_kernels();
    constexpr size_t kWidth = 65536;
    std::vector<uint8_t> y(kWidth), y2(kWidth), cb(kWidth), cb_half(kWidth / 2), cr(kWidth);
    for (size_t x = 0; x < kWidth; ++x) {
        y[x] = uint8_t(x);
        y2[x] = uint8_t(255 - (x & 255));
        cb[x] = uint8_t(x >> 8);
    }
    // Shifted by 7 and not 8 because each entry serves two pixels: pixel 256 reads i = 128, which
    // gives 1, the same as cb[256].
    for (size_t i = 0; i < kWidth / 2; ++i) cb_half[i] = uint8_t(i >> 7);
    std::vector<uint8_t> want(3 * kWidth), want2(3 * kWidth), want_half(3 * kWidth), want_half2(3 * kWidth);
    std::vector<uint8_t> got(3 * kWidth), got2(3 * kWidth);
    for (int v = 0; v < 256; ++v) {
        // One value along the whole row, so the same buffer serves as full and as halved chroma.
        std::fill(cr.begin(), cr.end(), uint8_t(v));
        // Worked out once per Cr, outside the target loop, so that the targets are all held
        // against the same rows.
        scalar.ycbcr_pair_to_rgb(y.data(), y2.data(), cb.data(), cr.data(), kWidth, false, want.data(), want2.data());
        scalar.ycbcr_pair_to_rgb(y.data(), y2.data(), cb_half.data(), cr.data(), kWidth, true, want_half.data(),
                                 want_half2.data());
        test::for_each_vector_target(jpeg_kernels_compiled_targets(), [&](int64_t) {
            SCOPED_TRACE("Cr " + std::to_string(v));
            // want is the first line of the scalar pair; a line converted alone must equal it, so
            // it serves as the reference here too.
            vector.ycbcr_to_rgb(y.data(), cb.data(), cr.data(), kWidth, got.data());
            ASSERT_EQ(got, want);
            vector.ycbcr_pair_to_rgb(y.data(), y2.data(), cb.data(), cr.data(), kWidth, false, got.data(), got2.data());
            ASSERT_EQ(got, want);
            ASSERT_EQ(got2, want2);
            vector.ycbcr_pair_to_rgb(y.data(), y2.data(), cb_half.data(), cr.data(), kWidth, true, got.data(),
                                     got2.data());
            ASSERT_EQ(got, want_half);
            ASSERT_EQ(got2, want_half2);
        });
    }
}

// A baseline file from libjpeg: sampling of the luma component, restart interval in MCUs
// (0: none) and, optionally, one scan per component.
std::vector<uint8_t> libjpeg_file(const std::vector<uint8_t>& px, uint32_t w, uint32_t h, int h_samp, int v_samp,
                                  unsigned restart, bool scan_per_component) {
    jpeg_compress_struct c{};
    // The standard handler ends the process on a fatal libjpeg error, so there is no error return
    // to check. c keeps a pointer to err, which therefore has to live as long as c.
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    // Null and 0 let libjpeg allocate the buffer and grow it. Both variables hold their final
    // values only after jpeg_finish_compress, and freeing the buffer is left to this function.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = w;
    c.image_height = h;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // Needs in_color_space to be set. It also resets the restart interval, the scan script and the
    // sampling factors, so the lines that change those have to come after it.
    jpeg_set_defaults(&c);
    // TRUE limits the quantiser steps to 255, as baseline requires.
    jpeg_set_quality(&c, 85, TRUE);
    c.restart_interval = restart;
    c.comp_info[0].h_samp_factor = h_samp;
    c.comp_info[0].v_samp_factor = v_samp;
    // Declared outside the if because c only points to the array, which is read while the file is
    // written.
    jpeg_scan_info scans[3];
    if (scan_per_component) {
        // One component with coefficients 0 to 63 at full precision, which makes a complete
        // sequential scan. Without a script the three components share one interleaved scan.
        for (int i = 0; i < 3; ++i) scans[i] = {1, {i, 0, 0, 0}, 0, 63, 0, 0};
        c.scan_info = scans;
        c.num_scans = 3;
    }
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        // libjpeg's row type is not const, though the compressor only reads the samples.
        JSAMPROW row = const_cast<JSAMPROW>(px.data() + size_t(c.next_scanline) * w * 3);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    // Copied before the buffer is freed; jpeg_destroy_compress does not release it.
    std::vector<uint8_t> file(out, out + size);
    jpeg_destroy_compress(&c);
    free(out);
    return file;
}

// hardware_concurrency may return 0 when the count is unknown. The minimum of 2 keeps this case
// different from the run with one worker.
size_t all_threads() { return std::max<size_t>(2, std::thread::hardware_concurrency()); }

TEST(JpegKernelsTest, DecodesMatchTheScalarPathOnEveryTargetAndPoolSize) {
    struct Fixture {
        const char* name;
        std::vector<uint8_t> file;
    };
    // In MCUs of 16 pixels that is 20 columns and 13 pixels over, and 13 rows and 3 over. A luma
    // scan of its own then has 27 block rows (211 / 8 rounded up), while interleaved MCUs fill 14
    // × 2 = 28.
    const uint32_t w = 333, h = 211;  // not a multiple of any MCU size
    const std::vector<uint8_t> px = photo(w, h, 5);
    // In our own files the chroma sampling follows from the quality, 10 or 5 here. The restart
    // interval counts MCUs, and in a scan of one component an MCU is a single block, so the 5 in
    // the last row means five blocks.
    const std::vector<Fixture> fixtures = {
        {"own baseline 4:4:4", *encode_jpeg(px, w, h, 10, 1, 0, std::nullopt, false, false)},
        {"own baseline 4:2:0", *encode_jpeg(px, w, h, 5, 1, 0, std::nullopt, false, false)},
        {"own fixed tables", *encode_jpeg(px, w, h, 8, 0, 0, std::nullopt, false, false)},
        {"own progressive", *encode_jpeg(px, w, h, 5, 2, 5, std::nullopt, false, false)},
        {"4:4:4 without restarts", libjpeg_file(px, w, h, 1, 1, 0, false)},
        {"4:2:0 without restarts", libjpeg_file(px, w, h, 2, 2, 0, false)},
        {"2x1 every 7 MCUs", libjpeg_file(px, w, h, 2, 1, 7, false)},
        {"1x2 every MCU", libjpeg_file(px, w, h, 1, 2, 1, false)},
        {"4:2:0 one scan per component", libjpeg_file(px, w, h, 2, 2, 0, true)},
        {"4:2:0 one scan per component, restarts", libjpeg_file(px, w, h, 2, 2, 5, true)},
    };
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.name);
        std::vector<uint8_t> reference;
        {
            // The inner scope ends the one-thread setting before the loop below sets pool sizes of
            // its own.
            ScopedPoolSize pool(1);
            auto r = decode_jpeg_rgb8(f.file, kJpegDecodeMaxWorkingBytes, jpeg_scalar_kernels());
            // The result can be an error or, without one, hold no picture; both are ruled out
            // before it is read.
            ASSERT_TRUE(r.ok() && r->has_value());
            reference = (*r)->rgb;
        }
        ASSERT_EQ(reference.size(), size_t(w) * h * 3);
        test::for_each_vector_target(jpeg_kernels_compiled_targets(), [&](int64_t) {
            for (size_t workers : {size_t(1), all_threads()}) {
                ScopedPoolSize pool(workers);
                // No kernels are named, so the decode takes the default ones under the target that
                // the loop has set.
                auto r = decode_jpeg_rgb8(f.file);
                ASSERT_TRUE(r.ok() && r->has_value());
                EXPECT_EQ((*r)->rgb, reference) << workers << " workers";
            }
        });
    }
}

TEST(JpegKernelsTest, EncodesMatchTheScalarPathOnEveryTargetAndPoolSize) {
    struct Case {
        uint32_t w, h;
        uint8_t quality, format, scans;
        bool grey;
    };
    // 17 × 9 goes one pixel past a 16 by 8 area in both directions, and 1 × 1 leaves 63 of the 64
    // samples of a block to padding.
    const Case cases[] = {
        {333, 211, 10, 1, 0, false}, {333, 211, 5, 1, 0, false}, {333, 211, 8, 0, 0, false},
        {333, 211, 5, 2, 5, false},  {333, 211, 12, 2, 4, false}, {333, 211, 10, 1, 0, true},
        {17, 9, 3, 1, 0, false},     {1, 1, 6, 1, 0, false},      {1001, 35, 8, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "×" + std::to_string(c.h) + " quality " + std::to_string(c.quality) +
                     " format " + std::to_string(c.format));
        const std::vector<uint8_t> px = photo(c.w, c.h, 11);
        std::vector<uint8_t> reference;
        {
            ScopedPoolSize pool(1);
            // The same arguments as in the loop below, plus the scalar kernels, so a difference
            // can only come from the kernels, the target or the pool.
            auto r = encode_jpeg(px, c.w, c.h, c.quality, c.format, c.scans, std::nullopt, c.grey, false,
                                 jpeg_scalar_kernels());
            ASSERT_TRUE(r.ok());
            reference = *r;
        }
        test::for_each_vector_target(jpeg_kernels_compiled_targets(), [&](int64_t) {
            for (size_t workers : {size_t(1), all_threads()}) {
                ScopedPoolSize pool(workers);
                auto r = encode_jpeg(px, c.w, c.h, c.quality, c.format, c.scans, std::nullopt, c.grey, false);
                ASSERT_TRUE(r.ok());
                EXPECT_EQ(*r, reference) << workers << " workers";
            }
        });
    }
}

// The codec's bytes pinned: encodes of fixtures and the own decodes of those files, as the
// codec gave them before its transforms became vector code and its stages ran on the pool
// (hashes of the files, their sizes and the decoded RGB; grey files decode elsewhere).
TEST(JpegKernelsTest, EncodesAndDecodesKeepTheirPinnedBytes) {
    struct Pinned {
        uint32_t w, h;
        uint8_t quality, format, scans;
        bool grey;
        uint64_t file_hash;
        size_t file_size;
        uint64_t rgb_hash;
    };
    // The rows at quality 5 with formats 1 and 2 share one rgb_hash: progressive coding spreads
    // the same coefficients over several scans, so the files differ while the pixels agree.
    const Pinned cases[] = {
        {333, 211, 10, 1, 0, false, 0x837c5d06790fa832ull, 46919, 0x366a29375a646b79ull},
        {333, 211, 5, 1, 0, false, 0x726ddccbcd4d054dull, 11163, 0xfc8112d3e4f33f65ull},
        {333, 211, 8, 0, 0, false, 0xdd62fbbba2d20122ull, 27352, 0xb7aa65b5a38833e5ull},
        {333, 211, 5, 2, 5, false, 0x5ed6c8a731ace6f2ull, 11184, 0xfc8112d3e4f33f65ull},
        {333, 211, 12, 2, 4, false, 0x9a5e364ad44e6b9aull, 80048, 0xe8e3bfbd0216a9d6ull},
        {333, 211, 10, 1, 0, true, 0x0eada20dd9b658b4ull, 23558, 0x0000000000000000ull},
        {17, 9, 3, 1, 0, false, 0xe02f8235a6ccc303ull, 338, 0x3859650a75793268ull},
        {1, 1, 6, 1, 0, false, 0x9891009d24e2ace5ull, 277, 0xa3868d50ea51dd49ull},
        {1001, 35, 8, 1, 0, false, 0x024a2753c21d2d1dull, 12949, 0x940b018dbf697133ull},
        {640, 16, 5, 1, 0, false, 0x80d88c1bf5147471ull, 2132, 0x0cfd56dfe9692c05ull},
        {333, 211, 3, 2, 3, false, 0x7c32b79a43178ef2ull, 7041, 0xc2b211a6d9027f3full},
        {333, 211, 7, 1, 0, false, 0x536e4f3c1029e3f9ull, 15509, 0x5dce48662ba926c9ull},
    };
    // One list of hashes serves both pool sizes, so the number of threads may not change a byte.
    // No target is chosen here; the two tests before this one tie the targets to the scalar path.
    for (size_t workers : {size_t(1), all_threads()}) {
        ScopedPoolSize pool(workers);
        for (const Pinned& c : cases) {
            SCOPED_TRACE(std::to_string(c.w) + "×" + std::to_string(c.h) + " quality " + std::to_string(c.quality) +
                         " format " + std::to_string(c.format) + ", " + std::to_string(workers) + " workers");
            // The hashes belong to this very picture: a change to photo, to Lcg or to the seed 11
            // would call for new ones even if the codec stayed the same.
            const std::vector<uint8_t> px = photo(c.w, c.h, 11);
            auto file = encode_jpeg(px, c.w, c.h, c.quality, c.format, c.scans, std::nullopt, c.grey, false);
            ASSERT_TRUE(file.ok());
            EXPECT_EQ(file->size(), c.file_size);
            EXPECT_EQ(test::fnv1a(file->data(), file->size()), c.file_hash);
            // For a grey row only the file is pinned; the loop moves on before its rgb_hash is
            // compared.
            if (c.grey) continue;
            auto decoded = decode_jpeg_rgb8(*file);
            ASSERT_TRUE(decoded.ok() && decoded->has_value());
            EXPECT_EQ(test::fnv1a((*decoded)->rgb.data(), (*decoded)->rgb.size()), c.rgb_hash);
        }
    }
}

}  // namespace
}  // namespace orvane
