// Camera raw through a LibRaw loaded at run time. LibRaw itself is not installed here, so
// the development steps run against a stand-in library compiled at test time that
// answers LibRaw's C entry points with a known picture and logs the calls it gets.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "io/raw/camera_raw.h"
#include "io/raw/raw_develop_child.h"
#include "io/raw/raw_develop_process.h"
#include "io/flat/raster_open.h"
#include "io/raster_test_support.h"
#include "model/core_services.h"
#include "support/driver_program.h"

namespace orvane {
namespace {

using namespace orvane::test;

constexpr const char* kStubSource = R"(
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
typedef struct { int type; unsigned short height, width, colors, bits; unsigned int data_size; unsigned char data[1]; } img_t;
static void log_line(const char* text) {
    const char* p = getenv("STUB_LOG");
    if (!p) return;
    FILE* f = fopen(p, "a");
    if (f) { fputs(text, f); fputc('\n', f); fclose(f); }
}
static int env_int(const char* name, int fallback) { const char* v = getenv(name); return v ? atoi(v) : fallback; }
void* libraw_init(unsigned flags) { return calloc(1, 16); }
int libraw_open_file(void* h, const char* path) { FILE* f = fopen(path, "rb"); if (!f) return -9; fclose(f); return 0; }
int libraw_unpack(void* h) { return env_int("STUB_UNPACK", 0); }
int libraw_dcraw_process(void* h) { return 0; }
void* libraw_dcraw_make_mem_image(void* h, int* status) {
    int bits = env_int("STUB_BITS", 16), colors = env_int("STUB_COLORS", 3), w = 5, ht = 3;
    int bytes = bits == 16 ? 2 : 1;
    unsigned size = (unsigned)(w * ht * colors * bytes) - (unsigned)env_int("STUB_SHORT", 0);
    img_t* img = malloc(sizeof(img_t) + size);
    img->type = 2; img->width = w; img->height = ht; img->colors = colors; img->bits = bits; img->data_size = size;
    for (int i = 0; i < w * ht * colors; ++i) {
        if (bytes == 2) { unsigned short v = (unsigned short)(i * 1000); if ((unsigned)(i * 2 + 2) <= size) memcpy(img->data + i * 2, &v, 2); }
        else if ((unsigned)i < size) img->data[i] = (unsigned char)(i * 17);
    }
    *status = 0;
    return img;
}
void libraw_dcraw_clear_mem(void* img) { free(img); log_line("clear"); }
void libraw_close(void* h) { free(h); log_line("close"); }
const char* libraw_strerror(int e) { return e == -9 ? "Input/output error" : "Unsupported file format or not RAW file"; }
void libraw_set_output_bps(void* h, int v) { char b[64]; sprintf(b, "bps %d", v); log_line(b); }
void libraw_set_output_color(void* h, int v) { char b[64]; sprintf(b, "color %d", v); log_line(b); }
void libraw_set_no_auto_bright(void* h, int v) { char b[64]; sprintf(b, "bright %d", v); log_line(b); }
void libraw_set_user_mul(void* h, int i, float v) { char b[64]; sprintf(b, "mul %d %.2f", i, v); log_line(b); }
float libraw_get_cam_mul(void* h, int i) { return 1.5f + i; }
#ifndef NO_GAMMA
void libraw_set_gamma(void* h, int i, float v) { char b[64]; sprintf(b, "gamma %d %.5f", i, v); log_line(b); }
#endif
)";

class CameraRawStub : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(tool_present("cc", "gcc"));
        const fs::path src = dir.file("stub.c");
        write_bytes(src, std::vector<uint8_t>(kStubSource, kStubSource + std::strlen(kStubSource)));
        // The same source is built twice; the second build leaves out libraw_set_gamma. The extra
        // argument is appended only when it is not empty, because cc would take an empty argument
        // as a file name.
        for (auto [name, extra] : {std::pair{"libraw-stub.so", ""}, std::pair{"libraw-nogamma.so", "-DNO_GAMMA"}}) {
            std::vector<std::string> argv = {"cc", "-shared", "-fPIC", "-o", dir.file(name).string(), src.string()};
            if (*extra) argv.push_back(extra);
            const ToolRun r = run_tool(argv);
            ASSERT_EQ(r.exit_code, 0) << r.err;
        }
        raw = dir.file("IMG_1.CR2");
        write_bytes(raw, {1, 2, 3});
        // The log is opened for appending on each call, so several developments in one test add up
        // in one file.
        setenv("STUB_LOG", dir.file("calls.log").c_str(), 1);
    }
    // Runs even when a test stops early on a failed ASSERT, so variables set in the middle of a
    // test do not reach the next one.
    void TearDown() override {
        for (const char* v : {"STUB_LOG", "STUB_BITS", "STUB_COLORS", "STUB_SHORT", "STUB_UNPACK"}) unsetenv(v);
    }
    // Passes no fallback names, so an empty result means that this very library was refused, and a
    // system LibRaw cannot take its place.
    std::optional<LibRawApi> load(const char* name) {
        return load_libraw_from(dir.file(name).string(), std::span<const char* const>());
    }
    TempDir dir;
    fs::path raw;
};

TEST(CameraRaw, WithoutLibRawTheOpenerSaysSo) {
    // Neither the configured path nor the fallback name exists, so the outcome does not depend on
    // whether this machine has LibRaw.
    const auto api = load_libraw_from(std::string("/nonexistent/libraw.so"),
                                      std::vector<const char*>{"libraw-not-installed.so.20"});
    EXPECT_FALSE(api.has_value());
    auto r = decode_raw_file_using(api, "/x/IMG_1.CR2");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().fmt(),
              "invalid file format: camera RAW files need LibRaw, which is not installed with this copy of Orvane");
}

TEST_F(CameraRawStub, DevelopsSixteenBitRgbWithTheFixedSettings) {
    const auto api = load("libraw-stub.so");
    ASSERT_TRUE(api.has_value());
    auto img = decode_raw_file_with(*api, raw);
    ASSERT_TRUE(img.ok()) << img.error().fmt();
    EXPECT_EQ(img->width, 5u);
    EXPECT_EQ(img->height, 3u);
    // 5 * 3 pixels with three channels each.
    ASSERT_EQ(img->samples.size(), 45u);
    EXPECT_EQ(img->samples[0], 0);
    EXPECT_EQ(img->samples[44], 44000);
    const std::string log = read_text(dir.file("calls.log"));
    // One unbroken run of lines is searched for, so the order counts too. The camera multipliers
    // 1.5 + i come back as user multipliers 0 to 3, followed by the output settings; 0.41667 is 1
    // / 2.4, which with the slope 12.92 gives the sRGB curve.
    EXPECT_NE(log.find("mul 0 1.50\nmul 1 2.50\nmul 2 3.50\nmul 3 4.50\nbps 16\ncolor 1\nbright 1\n"
                       "gamma 0 0.41667\ngamma 1 12.92000\n"),
              std::string::npos)
        << log;
    // The picture is released before the handle that made it is closed.
    EXPECT_NE(log.find("clear\nclose\n"), std::string::npos) << log;
}

TEST_F(CameraRawStub, EightBitAndMonochromeOutputsWiden) {
    const auto api = load("libraw-stub.so");
    ASSERT_TRUE(api.has_value());
    setenv("STUB_BITS", "8", 1);
    setenv("STUB_COLORS", "1", 1);
    auto img = decode_raw_file_with(*api, raw);
    ASSERT_TRUE(img.ok()) << img.error().fmt();
    // An 8-bit value v widens to v * 257, so 255 would reach exactly 65535. Pixel 1 starts at
    // sample 3.
    EXPECT_EQ(img->samples[3], 17 * 257);  // pixel 1: grey 17 in all three channels
    EXPECT_EQ(img->samples[4], 17 * 257);
    EXPECT_EQ(img->samples[5], 17 * 257);
    // Sample 44 belongs to the last pixel, 14, whose grey is 14 * 17 = 238.
    EXPECT_EQ(img->samples[44], (14 * 17) * 257);
}

TEST_F(CameraRawStub, FailuresCloseTheHandleAndSayWhy) {
    const auto api = load("libraw-stub.so");
    ASSERT_TRUE(api.has_value());
    auto missing = decode_raw_file_with(*api, dir.file("missing.nef"));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().fmt(), "invalid file format: camera RAW: Input/output error");
    setenv("STUB_UNPACK", "-2", 1);
    auto unpack = decode_raw_file_with(*api, raw);
    ASSERT_FALSE(unpack.ok());
    EXPECT_EQ(unpack.error().text(), "camera RAW: Unsupported file format or not RAW file");
    // Cleared first, as the unpack error would otherwise end the run before the picture is made.
    unsetenv("STUB_UNPACK");
    // Leaves 88 of the 90 bytes that the picture's dimensions call for.
    setenv("STUB_SHORT", "2", 1);
    auto short_data = decode_raw_file_with(*api, raw);
    ASSERT_FALSE(short_data.ok());
    EXPECT_EQ(short_data.error().text(), "camera RAW: bad image size");
    const std::string log = read_text(dir.file("calls.log"));
    size_t closes = 0;
    for (size_t p = log.find("close"); p != std::string::npos; p = log.find("close", p + 1)) ++closes;
    // One close for each of the three failures, the failed open included, since the handle exists
    // before the file is opened.
    EXPECT_EQ(closes, 3u) << log;
    // The explicit length 7 keeps the NUL and what follows it in the path; without it the string
    // would end at "a".
    EXPECT_EQ(decode_raw_file_with(*api, std::string("a\0b.cr2", 7)).error().text(), "bad path");
}

TEST_F(CameraRawStub, ALibraryWithoutOneEntryPointIsAbsent) {
    EXPECT_FALSE(load("libraw-nogamma.so").has_value());
    // The fallback names are not tried once the configured library has loaded.
    const std::vector<const char*> fallback = {strdup(dir.file("libraw-stub.so").c_str())};
    EXPECT_FALSE(load_libraw_from(dir.file("libraw-nogamma.so").string(), fallback).has_value());
    // A configured path that does not load falls back to the names.
    EXPECT_TRUE(load_libraw_from(dir.file("nothing-here.so").string(), fallback).has_value());
    // The list holds bare pointers, so the name was duplicated to outlive the temporary path it
    // came from, and is released here after its last use.
    free(const_cast<char*>(fallback[0]));
}

TEST_F(CameraRawStub, RawFileOpensAsSixteenBitDocument) {
    // The library path has to be in place before the first question about LibRaw, because the
    // process-wide library is loaded only once.
    CoreServices services;
    services.libraw_path = dir.file("libraw-stub.so").string();
    set_core_services(std::move(services));
    ASSERT_TRUE(libraw_available()) << "LibRaw was loaded earlier in this process from elsewhere";
    auto doc = open_raster_image(raw);
    ASSERT_TRUE(doc.ok()) << doc.error().fmt();
    EXPECT_EQ(doc->width, 5u);
    EXPECT_EQ(doc->height, 3u);
    EXPECT_EQ(doc->bit_depth, 16);
    EXPECT_EQ(doc->name, "IMG_1");
    EXPECT_TRUE(doc->info.empty());
    EXPECT_FALSE(doc->exif.has_value());
    EXPECT_EQ(doc->layers.at(0).tiles()->read_pixel(0, 0).g, 1000.f / 65535.f);
}

// Developed in a process of its own (the core driver, started with the develop switch),
// every outcome is the one this process gives: the same samples, or the same error.
TEST_F(CameraRawStub, ADevelopingProcessGivesWhatThisProcessGives) {
    const auto api = load("libraw-stub.so");
    ASSERT_TRUE(api.has_value());
    // The location is what the developing process is given to load, so it must name the same
    // library as the one used here.
    ASSERT_EQ(api->location, dir.file("libraw-stub.so").string());
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> environment;
        fs::path file;
    };
    const std::vector<Case> cases = {
        {"sixteen-bit RGB", {}, raw},
        {"eight-bit grey", {{"STUB_BITS", "8"}, {"STUB_COLORS", "1"}}, raw},
        {"missing file", {}, dir.file("missing.nef")},
        {"unpack fails", {{"STUB_UNPACK", "-2"}}, raw},
        {"short picture", {{"STUB_SHORT", "2"}}, raw},
    };
    const std::vector<std::string> developer = {test::core_driver_program(), kRawDevelopSwitch};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before both developments and removed after them, so that both see the same settings
        // and the next case starts without them.
        for (auto [name, value] : c.environment) setenv(name, value, 1);
        const Result<CameraRawImage> here = decode_raw_file_with(*api, c.file);
        const Result<CameraRawImage> there = develop_raw_in_child(developer, api->location, c.file);
        for (auto [name, value] : c.environment) unsetenv(name);
        // When the outcomes differ, the message takes the error from the side that failed, as the
        // other side has none.
        ASSERT_EQ(there.ok(), here.ok()) << (there.ok() ? here.error().fmt() : there.error().fmt());
        if (!here.ok()) {
            // Compares the whole errors, not just their texts.
            EXPECT_EQ(there.error(), here.error());
            continue;
        }
        EXPECT_EQ(there->width, here->width);
        EXPECT_EQ(there->height, here->height);
        EXPECT_EQ(there->samples, here->samples);
    }
}

}  // namespace
}  // namespace orvane
