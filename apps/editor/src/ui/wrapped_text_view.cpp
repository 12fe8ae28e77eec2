#include "ui/wrapped_text_view.h"

#include <imgui_internal.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace orvane::ui {

namespace {

// Room under the last line, as a wrapped text item leaves it.
constexpr float kBottomRoom = 4.f;

}  // namespace

bool WrappedTextLines::lay_out(std::string_view text, ImFont* font, float font_size, float width, float max_height,
                               size_t budget) {
    if (font != font_ || font_size != font_size_ || width != width_ || max_height != max_height_ || text != text_) {
        text_.assign(text);
        font_ = font;
        font_size_ = font_size;
        width_ = width;
        max_height_ = max_height;
        narrowed_ = false;
        restart(width);
    }
    const size_t size = text_.size();
    const size_t stop = budget >= size - next_ ? size : next_ + budget;
    while (next_ < size && next_ < stop) {
        lay_out_line();
        // Too tall for the view: the scroll bar takes its width from the lines, found
        // within the first lines.
        if (!narrowed_ && float(lines_.size()) * font_size_ > max_height_ - kBottomRoom) {
            narrowed_ = true;
            restart(std::max(width_ - ImGui::GetStyle().ScrollbarSize, 1.f));
        }
    }
    return next_ >= size;
}

void WrappedTextLines::restart(float wrap_width) {
    wrap_width_ = wrap_width;
    next_ = 0;
    paragraph_end_ = std::string::npos;
    lines_.clear();
}

// The next line where the toolkit's own wrapping breaks it; the blanks a break falls on
// start no line.
void WrappedTextLines::lay_out_line() {
    const char* const begin = text_.data();
    const size_t size = text_.size();
    if (paragraph_end_ == std::string::npos) {
        const void* newline = std::memchr(begin + next_, '\n', size - next_);
        paragraph_end_ = newline ? size_t(static_cast<const char*>(newline) - begin) : size;
        if (next_ == paragraph_end_) lines_.emplace_back(next_, next_);  // an empty line
    }
    if (next_ < paragraph_end_) {
        const char* s = begin + next_;
        const char* const end = begin + paragraph_end_;
        const float scale = font_size_ / std::max(font_->FontSize, 1.f);
        const char* eol = font_->CalcWordWrapPositionA(scale, s, end, wrap_width_);
        if (eol <= s) {
            // Not even one character fits: it takes a line of its own.
            unsigned int c = 0;
            eol = s + std::max(ImTextCharFromUtf8(&c, s, end), 1);
        }
        lines_.emplace_back(next_, size_t(eol - begin));
        while (eol < end && (*eol == ' ' || *eol == '\t')) ++eol;
        next_ = size_t(eol - begin);
    }
    if (next_ >= paragraph_end_) {
        next_ = paragraph_end_ < size ? paragraph_end_ + 1 : size;
        paragraph_end_ = std::string::npos;
    }
}

bool wrapped_text_view(const char* id, std::string_view text, float width, float max_height, WrappedTextLines& lines,
                       size_t budget) {
    const float line_height = ImGui::GetTextLineHeight();
    const bool laid_out = lines.lay_out(text, ImGui::GetFont(), ImGui::GetFontSize(), width, max_height, budget);
    const float tall = float(lines.line_count()) * line_height;
    ImGui::BeginChild(id, ImVec2(width, std::min(max_height, tall + kBottomRoom)), false);
    // Lines follow each other as the lines of one text item do.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 0.f));
    ImGuiListClipper clipper;
    clipper.Begin(int(std::min<size_t>(lines.line_count(), INT_MAX)), line_height);
    while (clipper.Step())
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            const std::string_view line = lines.line(size_t(i));
            ImGui::TextUnformatted(line.data(), line.data() + line.size());
        }
    ImGui::PopStyleVar();
    ImGui::EndChild();
    return !laid_out;
}

}  // namespace orvane::ui
