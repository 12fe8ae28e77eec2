/*
 * Walks the fixed-size path records once and builds sub-paths scaled to the document. A length
 * record opens a sub-path and sets how many knots it may take, and each knot record then adds one
 * anchor to the latest sub-path.
 */
#include "io/asl/vector_mask_records.h"

#include "base/byte_reader.h"

namespace orvane {
namespace {

constexpr size_t kRecordBytes = 26;
constexpr float kFixedOne = 16777216.f;  // 2^24

}  // namespace

std::optional<PsdVectorMask> parse_psd_path_records(std::span<const uint8_t> payload, float width, float height) {
    if (payload.size() < 8) return std::nullopt;
    ByteReader in(payload);
    in.skip(4);
    const uint32_t flags = in.u32_be();
    PsdVectorMask mask;
    mask.inverted = (flags & 1u) != 0;
    mask.enabled = (flags & 4u) == 0;
    const size_t records = (payload.size() - 8) / kRecordBytes;
    uint32_t expected = 0;
    for (size_t r = 0; r < records; ++r) {
        in.seek(8 + r * kRecordBytes);
        const uint16_t selector = in.u16_be();
        if (selector == 0 || selector == 3) {
            // Selector 0 starts a closed sub-path, 3 an open one.
            mask.path.subpaths.push_back(SubPath{{}, selector == 0});
            expected = in.u16_be();
        } else if (selector == 1 || selector == 2 || selector == 4 || selector == 5) {
            // The count is above zero only after a length record, so back() below never meets an
            // empty list.
            if (expected == 0) continue;
            auto point = [&] {
                // Vertical comes before horizontal in the record. The signed cast allows points
                // outside the document: 0xFF800000 is −0.5 of the height.
                const float y = float(int32_t(in.u32_be())) / kFixedOne * height;
                const float x = float(int32_t(in.u32_be())) / kFixedOne * width;
                return Point2f{x, y};
            };
            Anchor a;
            a.i = point();
            a.p = point();
            a.o = point();
            mask.path.subpaths.back().anchors.push_back(a);
            --expected;
        }
    }
    return mask;
}

}  // namespace orvane
