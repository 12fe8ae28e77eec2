// Camera raw through the real LibRaw of the system (Debian package libraw20): a small
// Bayer DNG written by the test is developed by the library itself, once through the
// development function and once through the program's own opener.
#include <gtest/gtest.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "camera_raw_dng_fixture.h"
#include "io/raw/camera_raw.h"
#include "io/raw/raw_develop_child.h"
#include "io/raw/raw_develop_process.h"
#include "io/core_file_services.h"
#include "io/flat/raster_open.h"
#include "model/document_open.h"
#include "io/raster_test_support.h"
#include "support/fresh_run.h"
#include "model/core_services.h"
#include "support/driver_program.h"

namespace orvane {
namespace {

using namespace orvane::test;

constexpr uint32_t kWidth = 64, kHeight = 48;
constexpr uint16_t kRampStep = 60;  // raw units per column above black
constexpr const char* kChildVariable = "ORVANE_TEST_LIBRAW_DNG";

// A neutral horizontal ramp from just above black to about 94 % of white.
DngMosaic ramp_mosaic() {
    DngMosaic m;
    m.width = kWidth;
    m.height = kHeight;
    m.value = [black = m.black_level](uint32_t x, uint32_t) { return uint16_t(black + x * kRampStep); };
    return m;
}

fs::path write_ramp_dng(const TempDir& dir) {
    const fs::path path = dir.file("ramp.dng");
    write_bytes(path, make_bayer_dng(ramp_mosaic()));
    return path;
}

// Why the system's LibRaw does not load, for the failure message.
std::string system_libraw_load_error() {
    std::string why;
    for (const char* name : kLibRawFallbackNames) {
        if (void* lib = dlopen(name, RTLD_NOW | RTLD_LOCAL)) {
            dlclose(lib);
            return std::string(name) + " loads but lacks one of LibRaw's entry points";
        }
        const char* e = dlerror();
        why += std::string(e ? e : name) + "; ";
    }
    return why;
}

::testing::AssertionResult system_libraw_present(const std::optional<LibRawApi>& api) {
    if (api) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the system's LibRaw (libraw.so.20 or libraw_r.so.20) cannot be used: "
                                         << system_libraw_load_error()
                                         << " Install the Debian package libraw20 (the install script does).";
}

// Mean of one channel over a band of columns, all rows.
double band_mean(const std::vector<uint16_t>& rgb, uint32_t width, uint32_t height, uint32_t x0, uint32_t x1,
                 int channel) {
    double sum = 0;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = x0; x < x1; ++x) sum += rgb[(size_t(y) * width + x) * 3 + size_t(channel)];
    return sum / (double(height) * (x1 - x0));
}

// The sRGB curve undone: linear light 0 … 1.
double srgb_to_linear(uint16_t sample) {
    const double v = sample / 65535.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// The development of the ramp: LibRaw's size, pixels that are not all black, every
// channel brighter band by band from left to right; away from the demosaicing border the
// neutral mosaic stays grey (as-shot white balance applied), and undoing the sRGB curve
// gives light proportional to the raw values above black (the curve set, no brightening
// that bends it).
void expect_developed_ramp(const CameraRawImage& img) {
    ASSERT_EQ(img.samples.size(), size_t(img.width) * img.height * 3);
    // The file declares no crop: LibRaw reports the mosaic's whole size.
    EXPECT_EQ(img.width, kWidth);
    EXPECT_EQ(img.height, kHeight);
    const uint16_t peak = *std::max_element(img.samples.begin(), img.samples.end());
    EXPECT_GT(peak, 0);
    const uint32_t band = img.width / 8;
    for (int c = 0; c < 3; ++c) {
        double previous = -1;
        for (uint32_t x0 = 0; x0 + band <= img.width; x0 += band) {
            const double mean = band_mean(img.samples, img.width, img.height, x0, x0 + band, c);
            EXPECT_GT(mean, previous) << "channel " << c << ", columns " << x0 << " to " << x0 + band - 1;
            previous = mean;
        }
    }
    constexpr uint32_t kBorder = 4, kReference = 32;
    for (uint32_t y = kBorder; y + kBorder < img.height; ++y)
        for (uint32_t x = kBorder; x + kBorder < img.width; ++x) {
            const uint16_t* s = &img.samples[(size_t(y) * img.width + x) * 3];
            ASSERT_NEAR(s[0], s[1], 64) << "red and green differ at " << x << ", " << y;
            ASSERT_NEAR(s[2], s[1], 64) << "blue and green differ at " << x << ", " << y;
        }
    const uint32_t row = img.height / 2;
    const double reference = srgb_to_linear(img.samples[(size_t(row) * img.width + kReference) * 3 + 1]);
    for (uint32_t x = kBorder; x + kBorder < img.width; ++x) {
        const double light = srgb_to_linear(img.samples[(size_t(row) * img.width + x) * 3 + 1]);
        EXPECT_NEAR(light / reference, double(x) / kReference, 0.005) << "column " << x;
    }
}

TEST(CameraRawLibRaw, SystemLibraryDevelopsABayerDng) {
    const std::optional<LibRawApi> api = load_libraw_from(std::nullopt, kLibRawFallbackNames);
    ORVANE_REQUIRE_PEER(system_libraw_present(api));
    TempDir dir;
    const fs::path dng = write_ramp_dng(dir);
    auto img = decode_raw_file_with(*api, dng);
    ASSERT_TRUE(img.ok()) << img.error().fmt();
    expect_developed_ramp(*img);
    // The same bytes through the memory open develop to the same picture.
    ASSERT_NE(api->open_buffer, nullptr);
    const std::vector<uint8_t> bytes = make_bayer_dng(ramp_mosaic());
    auto from_memory = decode_raw_bytes_with(*api, bytes);
    ASSERT_TRUE(from_memory.ok()) << from_memory.error().fmt();
    EXPECT_EQ(from_memory->samples, img->samples);
}

TEST(CameraRawLibRaw, LibRawRefusesAFileThatIsNotRaw) {
    const std::optional<LibRawApi> api = load_libraw_from(std::nullopt, kLibRawFallbackNames);
    ORVANE_REQUIRE_PEER(system_libraw_present(api));
    TempDir dir;
    const fs::path fake = dir.file("fake.nef");
    write_bytes(fake, std::vector<uint8_t>(4096, 0x5A));
    auto img = decode_raw_file_with(*api, fake);
    ASSERT_FALSE(img.ok());
    EXPECT_EQ(img.error().fmt(), "invalid file format: camera RAW: Unsupported file format or not RAW file");
}

// The process-wide LibRaw cell is filled once, so the opener runs in a fresh copy of this
// test program: the loader then finds the system's library by itself (ORVANE_LIBRAW unset,
// nothing beside the program), as the application does.
void open_through_the_program(const fs::path& dng) {
    ASSERT_EQ(std::getenv("ORVANE_LIBRAW"), nullptr);
    ASSERT_TRUE(libraw_available()) << "the loader did not find the system's LibRaw (Debian package libraw20)";
    auto raw = decode_raw_file(dng);
    ASSERT_TRUE(raw.ok()) << raw.error().fmt();
    expect_developed_ramp(*raw);

    clear_file_formats();
    install_core_file_services();
    auto doc = open_document_by_extension(dng);
    ASSERT_TRUE(doc.ok()) << doc.error().fmt();
    EXPECT_EQ(doc->width, raw->width);
    EXPECT_EQ(doc->height, raw->height);
    EXPECT_EQ(doc->bit_depth, 16);
    EXPECT_EQ(doc->info.count("mode"), 0u) << "an RGB document has no other mode";
    EXPECT_EQ(doc->name, "ramp");
    ASSERT_EQ(doc->layers.size(), 1u);
    const Layer& layer = doc->layers.at(0);
    EXPECT_EQ(layer.props.name, "Background");
    ASSERT_TRUE(layer.is_raster());
    // Every pixel is LibRaw's 16-bit sample over 65535, opaque.
    size_t mismatches = 0;
    for (uint32_t y = 0; y < raw->height; ++y)
        for (uint32_t x = 0; x < raw->width; ++x) {
            const Rgba px = layer.tiles()->read_pixel(int32_t(x), int32_t(y));
            const uint16_t* s = &raw->samples[(size_t(y) * raw->width + x) * 3];
            if (px.r != float(s[0]) / 65535.f || px.g != float(s[1]) / 65535.f || px.b != float(s[2]) / 65535.f ||
                px.a != 1.f)
                ++mismatches;
        }
    EXPECT_EQ(mismatches, 0u);
}

TEST(CameraRawLibRaw, DngOpensAsDocumentThroughTheInstalledReaders) {
    if (const char* dng = std::getenv(kChildVariable)) {
        open_through_the_program(dng);
        return;
    }
    ORVANE_REQUIRE_PEER(system_libraw_present(load_libraw_from(std::nullopt, kLibRawFallbackNames)));
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    ASSERT_FALSE(ec) << ec.message();
    ASSERT_FALSE(fs::exists(self.parent_path() / "libraw.so"))
        << "a libraw.so beside the test program would be loaded instead of the system's";
    TempDir dir;
    const fs::path dng = write_ramp_dng(dir);
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    const std::string filter = std::string("--gtest_filter=") + unit.current_test_suite()->name() + "." +
                               unit.current_test_info()->name();
    // The copy runs this one test by itself, whatever sharding or output file this run was
    // given, and with nothing pointing the loader at another library.
    ToolOptions options;
    options.environment = environment_with({"ORVANE_LIBRAW", "GTEST_FILTER", "GTEST_OUTPUT", "GTEST_SHARD_INDEX",
                                            "GTEST_TOTAL_SHARDS", "GTEST_SHARD_STATUS_FILE", "GTEST_REPEAT"},
                                           {std::string(kChildVariable) + "=" + dng.string()});
    const ToolRun child = run_tool({self.string(), filter}, options);
    EXPECT_EQ(child.exit_code, 0) << child.out << child.err;
    EXPECT_NE(child.out.find("[  PASSED  ] 1 test"), std::string::npos) << child.out << child.err;
}

// The same development in a process of its own (the core driver with the develop switch)
// gives the same samples.
TEST(CameraRawLibRaw, ADevelopingProcessGivesTheSamePicture) {
    const std::optional<LibRawApi> api = load_libraw_from(std::nullopt, kLibRawFallbackNames);
    ORVANE_REQUIRE_PEER(system_libraw_present(api));
    TempDir dir;
    const fs::path dng = write_ramp_dng(dir);
    auto here = decode_raw_file_with(*api, dng);
    ASSERT_TRUE(here.ok()) << here.error().fmt();
    auto there = develop_raw_in_child({test::core_driver_program(), kRawDevelopSwitch}, api->location, dng);
    ASSERT_TRUE(there.ok()) << there.error().fmt();
    EXPECT_EQ(there->width, here->width);
    EXPECT_EQ(there->height, here->height);
    EXPECT_EQ(there->samples, here->samples);
}

// Every file of the fuzz corpus, among them one that faults LibRaw's memory open, goes
// through the opener with a developing process named, as the editor's open does: each
// opens as a document or is refused with an error, and this process goes on.
TEST(CameraRawLibRaw, EveryCorpusFileOpensOrIsRefusedThroughTheOpener) {
    ORVANE_REQUIRE_PEER(system_libraw_present(load_libraw_from(std::nullopt, kLibRawFallbackNames)));
    if (!in_fresh_run()) {
        expect_passes_in_fresh_run();
        return;
    }
    CoreServices services;
    services.raw_developer = {test::core_driver_program(), kRawDevelopSwitch};
    set_core_services(std::move(services));
    clear_file_formats();
    install_core_file_services();
    TempDir dir;
    size_t opened = 0;
    bool fault_seen = false;
    for (const auto& entry : fs::directory_iterator(fs::path(ORVANE_FUZZ_CORPUS_DIR) / "camera_raw")) {
        SCOPED_TRACE(entry.path().filename().string());
        const fs::path copy = dir.file(entry.path().filename().string());
        fs::copy_file(entry.path(), copy);
        fault_seen |= entry.path().filename() == "bayer64x48_bad_ifd.dng";
        auto doc = open_document_by_extension(copy);
        if (!doc) {
            EXPECT_FALSE(doc.error().text().empty());
            continue;
        }
        ++opened;
        EXPECT_GT(doc->width, 0u);
        EXPECT_GT(doc->height, 0u);
        EXPECT_EQ(doc->bit_depth, 16);
    }
    EXPECT_TRUE(fault_seen) << "the corpus lacks the file that faults LibRaw";
    EXPECT_GE(opened, 1u) << "the seed picture opens";
}

}  // namespace
}  // namespace orvane
