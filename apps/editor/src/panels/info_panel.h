#pragma once
// The Info flyout: the composite colour under the pointer as 8-bit RGB and CMYK
// percentages, the pointer position, the selection's size, the document's sizes, the
// colour samplers' readings and the active tool's hint, all computed afresh each frame.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "canvas/doc_view.h"
#include "panels/panel.h"

namespace orvane {

// The active document's composite at the floored point, each channel clamped, × 255 + 0.5;
// none without a document or off it.
std::optional<std::array<uint8_t, 3>> sample_document_color_at(const App& app, float x, float y);
// The composite's floats at the pointer, unclamped; none without a pointer or off the document.
std::optional<std::array<float, 3>> info_color_under_pointer(const App& app);
// C, M, Y, K as whole percentages.
std::array<int, 4> info_cmyk_percent(const std::array<float, 3>& rgb);
// Every layer and group at every depth.
size_t count_document_layers(const std::vector<Layer>& layers);
// "Doc: 2.86M/3.81M": three bytes a pixel flat, four per layer (groups count, at least one).
std::string document_sizes_text(uint32_t width, uint32_t height, size_t layers);
// "#n: R G B" per sampler on the document, numbered by place in the list.
std::vector<std::string> color_sampler_lines(std::span<const ViewPoint> samplers, const App& app);

class InfoPanel final : public Panel {
public:
    std::string_view id() const override { return "info"; }
    std::string_view title() const override { return "Info"; }
    void draw(App& app) override;
};

}  // namespace orvane
