#pragma once
// Primitives a draw list took once, kept to be appended again in later frames that would
// draw them the same (the selection's ants over a still view): the same vertices and,
// moved to where they land, the same indices, so the frame's commands are the same bytes
// as those drawn afresh.
#include <imgui.h>

#include <cstddef>
#include <optional>
#include <vector>

namespace orvane::ui {

// Where a draw list stood before the primitives to keep.
struct DrawListMark {
    int commands = 0, vertices = 0, indices = 0;
    unsigned int next_index = 0;
};

// What vertices a draw list makes depend on besides the caller's points: its texture, its
// flags, its fringe and the shared data's texture coordinates (which a rebuilt font atlas moves).
struct DrawListLook {
    ImTextureID texture = nullptr;
    ImDrawListFlags flags = 0;
    float fringe = 1.f;
    ImVec2 white_pixel{0.f, 0.f};
    ImVec4 thin_line{0.f, 0.f, 0.f, 0.f};
    bool operator==(const DrawListLook& o) const;
};

class RecordedPrims {
public:
    static DrawListMark mark(const ImDrawList& list);
    static DrawListLook look_of(const ImDrawList& list);
    // What `list` took since `at`, or nothing when it began a command meanwhile (then the
    // primitives cannot be appended as one run).
    static std::optional<RecordedPrims> since(const ImDrawList& list, const DrawListMark& at);
    // Appends the kept primitives to the list's current command.
    void append_to(ImDrawList& list) const;
    size_t bytes() const { return vertices_.size() * sizeof(ImDrawVert) + indices_.size() * sizeof(ImDrawIdx); }

private:
    std::vector<ImDrawVert> vertices_;
    std::vector<ImDrawIdx> indices_;  // from the run's first vertex
};

}  // namespace orvane::ui
