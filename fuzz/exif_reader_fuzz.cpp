// libFuzzer entry point for the EXIF block reader and the export rebuild:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Icore/src
//     fuzz/exif_reader_fuzz.cpp core/src/io/exif_*.cpp core/src/model/core_error.cpp
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "io/exif/exif_lens.h"
#include "io/exif/exif_reader.h"
#include "io/exif/exif_segment.h"
#include "io/exif/exif_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> block(data, size);
    (void)orvane::parse_exif_for_lens_profile(block);
    auto rebuilt = orvane::rewrite_exif_for_export(block, 640, 480, size % 2 == 0);
    if (!rebuilt) return 0;
    if (rebuilt->size() > orvane::kMaxExifBlockBytes) __builtin_trap();
    // The rebuilt block must read back: IFD0 with Orientation 1 and the Exif pointer.
    auto dirs = orvane::read_exif_directories(*rebuilt);
    if (!dirs.ok()) __builtin_trap();
    bool orientation = false, pointer = false;
    for (const orvane::IfdEntry& e : dirs->ifd0) {
        orientation |= e.tag == 274;
        pointer |= e.tag == orvane::kExifIfdPointerTag;
    }
    if (!orientation || !pointer || dirs->exif.size() < 3) __builtin_trap();
    const std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x02, 0xFF, 0xD9};
    if (orvane::insert_exif_segment(jpeg, *rebuilt).size() != jpeg.size() + 10 + rebuilt->size()) __builtin_trap();
    return 0;
}
