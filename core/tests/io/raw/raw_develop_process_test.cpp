// A developing process that goes wrong: each way it can fail (the core driver stands in
// for it, doing that on purpose) refuses the file with an error naming it, and this
// program carries on.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "io/raw/raw_develop_process.h"
#include "io/raster_test_support.h"
#include "support/driver_program.h"

namespace orvane {
namespace {

using namespace orvane::test;
using namespace std::chrono_literals;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressChecks = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressChecks = true;
#else
constexpr bool kAddressChecks = false;
#endif
#else
constexpr bool kAddressChecks = false;
#endif

struct FaultCase {
    const char* mode;
    std::string why;
};

TEST(RawDevelopProcess, EachFailureOfTheProcessRefusesTheFileNamingIt) {
    // Under the address checks a fault or a refused allocation is reported and the
    // process exits with 1 instead of ending on a signal.
    const std::vector<FaultCase> cases = {
        {"crash", kAddressChecks ? "its process failed (exit code 1)" : "its process ended on signal 11 (Segmentation fault)"},
        {"hang", "it took longer than 2 s and was stopped"},
        {"hog", kAddressChecks ? "its process failed (exit code 1)" : "its process failed (exit code 7)"},
        {"oversize", "its process gave back no complete picture"},
        {"short", "its process gave back no complete picture"},
        {"trailing", "its process gave back no complete picture"},
        {"exit", "its process failed (exit code 3)"},
        {"silent", "its process gave back no complete picture"},
        {"error", "its process gave back no complete picture"},
    };
    TempDir dir;
    const fs::path raw = dir.file("IMG_7.CR2");
    write_bytes(raw, {1, 2, 3});
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.mode);
        const auto started = std::chrono::steady_clock::now();
        const Result<CameraRawImage> r =
            develop_raw_in_child({test::core_driver_program(), "--faulty-raw-developer", c.mode}, "libraw.so.20", raw, 2s);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().fmt(), "invalid file format: camera RAW: LibRaw could not develop IMG_7.CR2: " + c.why);
        // Only the process that never answers is waited for that long.
        if (std::string(c.mode) != "hang") {
            EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
        }
    }
}

TEST(RawDevelopProcess, AProgramThatDoesNotStartIsAnError) {
    TempDir dir;
    const Result<CameraRawImage> r =
        develop_raw_in_child({dir.file("no-such-program").string()}, "libraw.so.20", dir.file("a.nef"));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text(), "camera RAW: LibRaw could not develop a.nef: its process did not start (No such file or directory)");
    const Result<CameraRawImage> nul = develop_raw_in_child({test::core_driver_program()}, "libraw.so.20", std::string("a\0b.cr2", 7));
    ASSERT_FALSE(nul.ok());
    EXPECT_EQ(nul.error().text(), "bad path");
}

}  // namespace
}  // namespace orvane
