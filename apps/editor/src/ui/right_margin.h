#pragma once
// A margin kept free at the right of the current window's content while it lives: widths
// taken from the content region (full-width fields, pads and strips, child windows of width
// 0) end that far short of the edge. The toolkit has margins only for a whole window.
#include <imgui.h>
#include <imgui_internal.h>

namespace orvane::ui {

class RightMargin {
public:
    explicit RightMargin(float margin)
        : window_(ImGui::GetCurrentWindow()),
          content_max_x_(window_->ContentRegionRect.Max.x),
          work_max_x_(window_->WorkRect.Max.x) {
        window_->ContentRegionRect.Max.x -= margin;
        window_->WorkRect.Max.x -= margin;
    }
    ~RightMargin() {
        window_->ContentRegionRect.Max.x = content_max_x_;
        window_->WorkRect.Max.x = work_max_x_;
    }
    RightMargin(const RightMargin&) = delete;
    RightMargin& operator=(const RightMargin&) = delete;

private:
    ImGuiWindow* window_;
    float content_max_x_, work_max_x_;
};

}  // namespace orvane::ui
