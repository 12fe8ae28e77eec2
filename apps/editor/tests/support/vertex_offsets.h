#pragma once
// Draw commands moved onto vertex offsets. With 32-bit indices the toolkit never starts a
// command at a vertex offset, but the renderers still honour ImDrawCmd::VtxOffset; the tests
// of the rasteriser and the GL backend split each command in two and draw the second half
// through an offset (its indices lowered by their least one, the offset raised by it), so
// the picture stays the same and the offset path stays checked.
#include <imgui.h>

#include <algorithm>
#include <limits>

namespace orvane::test {

// True when some command now has a vertex offset.
inline bool split_onto_vertex_offsets(ImDrawData& dd) {
    bool used = false;
    for (int l = 0; l < dd.CmdListsCount; ++l) {
        ImDrawList& list = *dd.CmdLists[l];
        ImVector<ImDrawCmd> split;
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback || cmd.ElemCount < 6) {
                split.push_back(cmd);
                continue;
            }
            ImDrawCmd first = cmd, second = cmd;
            first.ElemCount = cmd.ElemCount / 6 * 3;
            second.IdxOffset = cmd.IdxOffset + first.ElemCount;
            second.ElemCount = cmd.ElemCount - first.ElemCount;
            ImDrawIdx* idx = list.IdxBuffer.Data + second.IdxOffset;
            const ImDrawIdx least = *std::min_element(idx, idx + second.ElemCount);
            for (unsigned int i = 0; i < second.ElemCount; ++i) idx[i] = ImDrawIdx(idx[i] - least);
            second.VtxOffset += least;
            used = used || second.VtxOffset > 0;
            split.push_back(first);
            split.push_back(second);
        }
        list.CmdBuffer.swap(split);
    }
    return used;
}

}  // namespace orvane::test
