// libFuzzer entry point for the own JPEG decoder, whole and with its rows handed to a
// sink: the same outcome and the same rows either way. Built with the fuzz lane (cmake
// -DORVANE_FUZZ=ON with clang), or alone from the tree's root:
//   clang++ -std=c++20 -g -O1 -ffp-contract=off -fsanitize=fuzzer,address,undefined -Icore/src
//     fuzz/jpeg_decode_fuzz.cpp core/src/io/jpeg/jpeg_*.cpp core/src/base/core_error*.cpp
//     core/src/base/byte_*.cpp core/src/base/prefault_pages.cpp core/src/base/utf8.cpp
//     core/src/base/text/text_lookup.cpp core/src/base/text/text_table.cpp
//     core/src/base/text/unicode_case.cpp -ltbb -lhwy -o fuzz_jpeg_decode
// By hand: ./fuzz_jpeg_decode -rss_limit_mb=2560 fuzz/corpus/jpeg_decode
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "io/jpeg/jpeg_decode.h"

namespace {

// Keeps the rows a decode hands over, trapping on any row outside the frame.
class RowsKept final : public orvane::JpegRowSink {
public:
    void start(uint32_t width, uint32_t height) override {
        if (started_) __builtin_trap();
        started_ = true;
        width_ = width;
        height_ = height;
        rgb.assign(size_t(width) * height * 3, 0);
        came = std::make_unique<std::atomic<bool>[]>(height);
    }
    void rows(uint32_t y, uint32_t count, const uint8_t* p, size_t stride) override {
        if (!started_ || count == 0 || y >= height_ || count > height_ - y) __builtin_trap();
        for (uint32_t r = 0; r < count; ++r) {
            std::memcpy(rgb.data() + size_t(y + r) * width_ * 3, p + r * stride, size_t(width_) * 3);
            came[y + r].store(true);
        }
    }
    bool every_row() const {
        for (uint32_t y = 0; y < height_; ++y)
            if (!came[y].load()) return false;
        return true;
    }
    std::vector<uint8_t> rgb;

private:
    bool started_ = false;
    uint32_t width_ = 0, height_ = 0;
    std::unique_ptr<std::atomic<bool>[]> came;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The caller hands the decoder only files that begin with FF D8.
    std::vector<uint8_t> file = {0xFF, 0xD8};
    file.insert(file.end(), data, data + size);
    // A small working limit keeps each run fast while still reaching every code path.
    auto result = orvane::decode_jpeg_rgb8(file, uint64_t(64) << 20);
    if (result.ok() && result->has_value()) {
        const orvane::JpegRgbImage& img = **result;
        if (img.rgb.size() != size_t(img.width) * img.height * 3) __builtin_trap();
    }
    // Handed over row by row, the same outcome and the same rows.
    RowsKept kept;
    auto streamed = orvane::decode_jpeg_rows(file, kept, uint64_t(64) << 20);
    if (streamed.ok() != result.ok()) __builtin_trap();
    if (!result.ok() && streamed.error().fmt() != result.error().fmt()) __builtin_trap();
    if (result.ok()) {
        if (streamed->has_value() != result->has_value()) __builtin_trap();
        if (result->has_value() && (!kept.every_row() || kept.rgb != (**result).rgb)) __builtin_trap();
    }
    return 0;
}
