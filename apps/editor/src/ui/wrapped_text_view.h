#pragma once
// A text of any length shown wrapped in a scrolling child window: its lines are laid out
// once for the text, font and width, a share of it a frame, and a frame draws only the
// lines in view, so a note of megabytes costs a frame what a few lines cost.
#include <imgui.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvane::ui {

// The bytes of text a window's frame lays out at most: a few milliseconds' work.
inline constexpr size_t kWrappedTextBytesPerFrame = size_t(256) << 10;

// The wrapped lines of one text, kept between frames.
class WrappedTextLines {
public:
    // Starts again when the text, the font, its size, the width or the height changed,
    // then lays out at most about `budget` more bytes; true once every line is laid out.
    // Lines wrap at `width`, or short of the scroll bar once they do not fit in
    // `max_height`.
    bool lay_out(std::string_view text, ImFont* font, float font_size, float width, float max_height, size_t budget);
    size_t line_count() const { return lines_.size(); }
    std::string_view line(size_t i) const {
        return std::string_view(text_).substr(lines_[i].first, lines_[i].second - lines_[i].first);
    }

private:
    void restart(float wrap_width);
    void lay_out_line();

    std::string text_;
    ImFont* font_ = nullptr;
    float font_size_ = 0.f, width_ = 0.f, max_height_ = 0.f;
    float wrap_width_ = 0.f;
    bool narrowed_ = false;  // wrapping short of the scroll bar
    size_t next_ = 0;        // where the layout goes on
    size_t paragraph_end_ = std::string::npos;  // the end of next_'s paragraph, once found
    std::vector<std::pair<size_t, size_t>> lines_;  // [begin, end) of each line in text_
};

// Draws `text` in the current font as a child `id` of `width`, as tall as its lines up to
// `max_height` (scrolling beyond), laying out at most `budget` more bytes of it; true
// while lines are still to be laid out (the caller asks for another frame).
bool wrapped_text_view(const char* id, std::string_view text, float width, float max_height, WrappedTextLines& lines,
                       size_t budget);

}  // namespace orvane::ui
