/*
 * Copies the vertices and indices a draw list gained after a mark and writes them into a list
 * again later. Indices are kept relative to the run's first vertex, which lets the run land at any
 * position.
 */
#include "ui/draw_list_replay.h"

#include <imgui_internal.h>

#include <cstring>

namespace orvane::ui {

bool DrawListLook::operator==(const DrawListLook& o) const {
    // Floats are compared by their bytes, so even 0 and -0 count as different looks.
    return texture == o.texture && flags == o.flags && std::memcmp(&fringe, &o.fringe, sizeof fringe) == 0 &&
           std::memcmp(&white_pixel, &o.white_pixel, sizeof white_pixel) == 0 &&
           std::memcmp(&thin_line, &o.thin_line, sizeof thin_line) == 0;
}

DrawListMark RecordedPrims::mark(const ImDrawList& list) {
    return {list.CmdBuffer.Size, list.VtxBuffer.Size, list.IdxBuffer.Size, list._VtxCurrentIdx};
}

DrawListLook RecordedPrims::look_of(const ImDrawList& list) {
    DrawListLook look;
    look.texture = list._CmdHeader.TextureId;
    look.flags = list.Flags;
    look.fringe = list._FringeScale;
    if (list._Data) {
        look.white_pixel = list._Data->TexUvWhitePixel;
        if (list._Data->TexUvLines) look.thin_line = list._Data->TexUvLines[1];
    }
    return look;
}

std::optional<RecordedPrims> RecordedPrims::since(const ImDrawList& list, const DrawListMark& at) {
    // A lower running index means the list restarted its numbering after the mark, and the
    // subtraction below would wrap.
    if (list.CmdBuffer.Size != at.commands || list._VtxCurrentIdx < at.next_index) return std::nullopt;
    RecordedPrims out;
    out.vertices_.assign(list.VtxBuffer.Data + at.vertices, list.VtxBuffer.Data + list.VtxBuffer.Size);
    out.indices_.reserve(size_t(list.IdxBuffer.Size - at.indices));
    // With the mark at 100, index 103 is kept as 3; appended where the list stands at 40, it
    // becomes 43.
    for (int i = at.indices; i < list.IdxBuffer.Size; ++i) out.indices_.push_back(ImDrawIdx(list.IdxBuffer[i] - at.next_index));
    return out;
}

void RecordedPrims::append_to(ImDrawList& list) const {
    if (indices_.empty() && vertices_.empty()) return;
    list.PrimReserve(int(indices_.size()), int(vertices_.size()));
    std::memcpy(list._VtxWritePtr, vertices_.data(), vertices_.size() * sizeof(ImDrawVert));
    // Read only after PrimReserve, which can start a new vertex offset and set the running index
    // back to 0.
    const ImDrawIdx base = ImDrawIdx(list._VtxCurrentIdx);
    for (size_t i = 0; i < indices_.size(); ++i) list._IdxWritePtr[i] = ImDrawIdx(indices_[i] + base);
    list._VtxWritePtr += vertices_.size();
    list._IdxWritePtr += indices_.size();
    list._VtxCurrentIdx += unsigned(vertices_.size());
}

}  // namespace orvane::ui
