// Packages made to claim more than they hold: central-directory names that are not
// their local headers', members sharing bytes, and manifests whose decoded contents pass
// the memory an open may claim.
#include <gtest/gtest.h>

#include <chrono>

#include "base/memory_limits.h"
#include "io/native/native_package.h"
#include "io/native/tile_entry.h"
#include "native_fixture.h"
#include "support/hostile_packages.h"

namespace orvane::native_test {
namespace {

using namespace std::chrono;
using test::amplifying_package;
using test::honest_large_package;

constexpr uint64_t kMiB = uint64_t(1) << 20;

// Both arguments are pasted in as raw JSON: layers holds the comma-separated elements of the
// array, and extra must begin with its own comma, since it follows the closing bracket.
std::string manifest_with(const std::string& layers, const std::string& extra = "") {
    return R"({"format":"orvane","version":1,"name":"x","width":100,"height":100,"next_id":5,"layers":[)" + layers +
           "]" + extra + "}";
}

// One encoded mask tile with all samples at 0.5. Decoded it counts 256 KiB, a quarter of a color
// tile.
std::vector<uint8_t> mask_entry() { return encode_half_float_tile(std::vector<float>(kMaskTileFloats, 0.5f)); }

// Two adjacent members of 100 bytes each. They are Stored, so the packed and plain sizes are
// equal, and the cases below can work out how far a changed size reaches.
std::vector<uint8_t> two_member_archive() {
    std::vector<uint8_t> out;
    ZipMemorySink sink(out);
    ZipWriter zip(sink);
    EXPECT_TRUE(zip.add_member("first", std::vector<uint8_t>(100, 'a'), ZipMethod::Stored).ok());
    EXPECT_TRUE(zip.add_member("second", std::vector<uint8_t>(100, 'b'), ZipMethod::Stored).ok());
    EXPECT_TRUE(zip.finish().ok());
    return out;
}

// Offset of the central record of the member named `name`.
size_t central_record(const std::vector<uint8_t>& zip, const std::string& name) {
    // The fixed part of a central record is 46 bytes and the name follows it. Adding on the left
    // of the comparison keeps the unsigned arithmetic from wrapping for a short archive.
    for (size_t at = 0; at + 46 + name.size() <= zip.size(); ++at) {
        // Looks for the record signature and then the name. Only as many bytes as name holds are
        // compared, so no member's name should begin with another's.
        if (zip[at] == 0x50 && zip[at + 1] == 0x4b && zip[at + 2] == 1 && zip[at + 3] == 2 &&
            std::equal(name.begin(), name.end(), zip.begin() + std::ptrdiff_t(at + 46)))
            return at;
    }
    ADD_FAILURE() << "no central record for " << name;
    return 0;
}

// ZIP numbers are little-endian: 120 is written as 78 00 00 00 in hex. The caller makes sure that
// four bytes exist from at onwards.
void put_u32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

Result<ZipReader> open_archive(const std::vector<uint8_t>& bytes) {
    return ZipReader::open(std::make_shared<ZipMemorySource>(bytes));
}

TEST(HostilePackage, CentralDirectoryMustAgreeWithTheLocalHeaders) {
    // The undamaged archive must open, or the refusals below would prove nothing about the damage.
    ASSERT_TRUE(open_archive(two_member_archive()).ok());
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        std::string error;
    };
    // Each case edits only the central directory and leaves the local headers as written. Within a
    // record, offset 20 is the packed size, 24 the plain size, 42 the position of the local header
    // and 46 the name.
    const std::vector<Case> cases = {
        {"a name that is not its local header's",
         [](std::vector<uint8_t>& b) { b[central_record(b, "second") + 46 + 5] = 'X'; },
         "archive error: member name differs from its local header: seconX"},
        {"a record pointing at another member's header",
         [](std::vector<uint8_t>& b) { put_u32(b, central_record(b, "second") + 42, 0); },
         "archive error: member name differs from its local header: second"},
        {"data running into the next member",
         [](std::vector<uint8_t>& b) {
             const size_t r = central_record(b, "first");
             // Both sizes rise together, as a Stored member has the same size packed and plain.
             // The 20 extra bytes reach into the second member.
             put_u32(b, r + 20, 120);
             put_u32(b, r + 24, 120);
         },
         "archive error: members overlap: first and second"},
        {"data running into the central directory",
         [](std::vector<uint8_t>& b) {
             const size_t r = central_record(b, "second");
             // The second member is the last one, so the 100 extra bytes run into the central
             // directory that follows it.
             put_u32(b, r + 20, 200);
             put_u32(b, r + 24, 200);
         },
         "archive error: member outside the archive: second"},
        {"a header offset beyond the archive",
         [](std::vector<uint8_t>& b) { put_u32(b, central_record(b, "second") + 42, 0x7fffffff); },
         "archive error: member outside the archive: second"},
    };
    for (const Case& c : cases) {
        // A fresh archive for each case, so that damage does not add up.
        std::vector<uint8_t> bytes = two_member_archive();
        c.damage(bytes);
        auto zip = open_archive(bytes);
        ASSERT_FALSE(zip.ok()) << c.what;
        // The exact text is compared, since a refusal for another reason would otherwise pass as
        // well.
        EXPECT_EQ(zip.error().fmt(), c.error) << c.what;
    }
}

TEST(HostilePackage, ManyNamesOfOneStoredTileAreRefusedAtOnce) {
    // Under 1 MB on disk, 13,924 tiles (13.6 GiB) once decoded.
    const std::vector<uint8_t> bytes = amplifying_package(13924);
    EXPECT_LT(bytes.size(), size_t(1) << 20);
    // Decoding gigabytes of tiles would not fit in the second allowed below, so the time limit
    // shows that the refusal comes first.
    const auto start = steady_clock::now();
    auto doc = read_native_bytes(bytes, uint64_t(64) << 30);  // even with memory to spare
    ASSERT_FALSE(doc.ok());
    EXPECT_EQ(doc.error().fmt(), "archive error: member name differs from its local header: tiles/1/0_1");
    EXPECT_LT(steady_clock::now() - start, seconds(1));
}

TEST(HostilePackage, ContentsBeyondTheBudgetFailBeforeAnyTileIsRead) {
    // 100 listed tiles of 1 MiB each; the stored entries are tiny.
    const std::vector<uint8_t> package = honest_large_package(100);
    // The tiles count at their decoded size, 100 × 1 MiB, twice what this budget allows.
    auto refused = read_native_bytes(package, 50 * kMiB);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind(), CoreError::Kind::Message);
    EXPECT_EQ(refused.error().user_message(),
              "Not enough memory to open this document: its contents need 100.0 MiB, and at most 50.0 MiB may be "
              "used for them");
    // A budget equal to the need is enough: the limit is inclusive.
    auto opened = read_native_bytes(package, 100 * kMiB);
    ASSERT_TRUE(opened.ok()) << opened.error().fmt();
    EXPECT_EQ(opened->layers[0].tiles()->tile_count(), 100u);

    // Mask-like tiles count a quarter each; a nested package counts its bytes and then
    // its own contents, from the same budget.
    const std::string with_selection = manifest_with("", R"(,"selection":[[0,0],[0,1],[1,0],[1,1]])");
    const std::vector<uint8_t> selection_only = make_package(
        with_selection, {{"selection/0_0", mask_entry()}, {"selection/0_1", mask_entry()},
                         {"selection/1_0", mask_entry()}, {"selection/1_1", mask_entry()}});
    // Four mask tiles of 256 KiB make exactly 1 MiB, so one byte less must fail.
    EXPECT_TRUE(read_native_bytes(selection_only, kMiB).ok());
    EXPECT_FALSE(read_native_bytes(selection_only, kMiB - 1).ok());

    // The holder lists no tiles of its own, so what it needs comes from the nested package. Its
    // layer id, 1, is also the number in the member name smart/1.orvane.
    const std::string holder = manifest_with(R"({"id":1,"name":"S","visible":true,"locked":false,"opacity":1,)"
                                             R"("blend_mode":"normal","kind":"raster","smart":{"quad":[[0,0],[1,0],)"
                                             R"([1,1],[0,1]]}})");
    const std::vector<uint8_t> nested = make_package(holder, {{"smart/1.orvane", package}});
    // The same 100 MiB opened the package by itself; nested, its own bytes are charged too and
    // push the total over.
    auto too_deep = read_native_bytes(nested, 100 * kMiB);
    ASSERT_FALSE(too_deep.ok());
    EXPECT_EQ(too_deep.error().kind(), CoreError::Kind::Message) << too_deep.error().fmt();
    // Twice the package's size on top of the tiles covers the charge for the nested bytes.
    auto fits = read_native_bytes(nested, 100 * kMiB + 2 * package.size());
    EXPECT_TRUE(fits.ok()) << fits.error().fmt();
}

TEST(HostilePackage, TheHonestTwinOfTheAmplifierFailsFastWithTheMemoryMessage) {
    // The same 13,924 tiles, but this package gets past the archive checks, so the budget must
    // stop it: 13,924 MiB / 1024 is 13.6 GiB against 8 GiB.
    const std::vector<uint8_t> bytes = honest_large_package(13924);
    const auto start = steady_clock::now();
    auto doc = read_native_bytes(bytes, uint64_t(8) << 30);
    ASSERT_FALSE(doc.ok());
    EXPECT_EQ(doc.error().user_message(),
              "Not enough memory to open this document: its contents need 13.6 GiB, and at most 8.0 GiB may be used "
              "for them");
    EXPECT_LT(steady_clock::now() - start, seconds(1));
}

TEST(HostilePackage, TheDefaultBudgetIsHalfOfWhatTheProcessMayUse) {
    // Holds only while usable_memory_bytes gives the same answer from one call to the next.
    EXPECT_EQ(default_native_decode_budget(), usable_memory_bytes() / 2);
    EXPECT_GE(usable_memory_bytes(), uint64_t(64) << 20);
}

}  // namespace
}  // namespace orvane::native_test
