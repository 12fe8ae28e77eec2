/*
 * Hashes the display values, then each list's vertices, indices and commands, in a fixed order, so
 * that frames with equal data give equal numbers. Different frames could collide in theory, though
 * with 64 bits this is very unlikely.
 */
#include "platform/draw_data_signature.h"

#include <imgui.h>

#include <cstring>

namespace orvane::platform {
namespace {

// FNV-1a over 64-bit words, the bytes of a short tail one by one.
class Signature {
public:
    void add(const void* bytes, size_t size) {
        const auto* p = static_cast<const unsigned char*>(bytes);
        size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            uint64_t word = 0;
            // Copied rather than read through a cast pointer, since the bytes need not be aligned
            // for a 64-bit load.
            std::memcpy(&word, p + i, 8);
            mix(word);
        }
        for (; i < size; ++i) mix(p[i]);
        // The length marks where one run ends and the next begins: 12 bytes mix one word, four
        // single bytes, then 12. An empty buffer still mixes its 0.
        mix(size);
    }
    template <class T>
    void add_value(const T& v) {
        add(&v, sizeof v);
    }
    uint64_t value() const { return h_; }

private:
    void mix(uint64_t v) {
        h_ ^= v;
        h_ *= 0x100000001B3ull;
    }
    uint64_t h_ = 0xCBF29CE484222325ull;
};

}  // namespace

uint64_t draw_data_signature(const ImDrawData& data) {
    // Kept across calls: if it started at 0 each time, two like frames with one callback would
    // both mix in 1 and match.
    static uint64_t callback_frames = 0;
    Signature s;
    s.add_value(data.DisplayPos);
    s.add_value(data.DisplaySize);
    s.add_value(data.FramebufferScale);
    s.add_value(data.CmdListsCount);
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        s.add(list->VtxBuffer.Data, size_t(list->VtxBuffer.Size) * sizeof(ImDrawVert));
        s.add(list->IdxBuffer.Data, size_t(list->IdxBuffer.Size) * sizeof(ImDrawIdx));
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            s.add_value(cmd.ClipRect);
            s.add_value(cmd.TextureId);
            s.add_value(cmd.VtxOffset);
            s.add_value(cmd.IdxOffset);
            s.add_value(cmd.ElemCount);
            // A callback draws what its own state says: such a frame is always new.
            if (cmd.UserCallback) s.add_value(++callback_frames);
        }
    }
    return s.value();
}

}  // namespace orvane::platform
