// Image Size and Canvas Size as rows of the dialog-command runner: the resolved maps
// (defaults filled in, values clamped) become the calls of image_size.h.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "image/document_info_records.h"
#include "image/image_size.h"
#include "model/edit_session.h"
#include "model/undo_steps_document.h"
#include "ops/dialog_command_runner.h"
#include "pixels/resample_raster.h"

namespace orvane {
namespace {

float value_of(const ParamMap& p, const char* key) {
    const auto it = p.find(key);
    return it == p.end() ? 0.f : it->second;
}

bool flag_of(const ParamMap& p, const char* key) { return value_of(p, key) >= 0.5f; }

// A pixel count: rounded, at least 1 (NaN gives 1), at most the 32-bit range.
uint32_t side_of(double v) {
    if (!(v >= 1.0)) return 1;
    return v >= 4294967295.0 ? UINT32_MAX : uint32_t(std::llround(v));
}

Status run_image_size(EditSession& session, const ParamMap& p) {
    const Document& doc = session.document;
    uint32_t width = side_of(value_of(p, "width")), height = side_of(value_of(p, "height"));
    if (flag_of(p, "constrain") && doc.width > 0 && doc.height > 0) {
        // The dimension that moved more pixels from the canvas decides the other (a tie
        // goes to the width).
        const double dw = std::fabs(double(width) - doc.width), dh = std::fabs(double(height) - doc.height);
        if (dw >= dh)
            height = side_of(double(width) * doc.height / doc.width);
        else
            width = side_of(double(doc.width) * height / doc.height);
    }
    EditSession::StepGroup group(session);
    if (flag_of(p, "do_resample") && (width != doc.width || height != doc.height)) {
        // The option list's index, rounded (half away from zero) as this row reads it.
        const float picked = value_of(p, "resample");
        const uint32_t method = picked > 0.f ? uint32_t(std::lround(std::min(picked, 6.f))) : 0u;
        ORVANE_TRY(resize_image(session, width, height, method));
    }
    const float ppi = value_of(p, "resolution");
    if (ppi > 0.f && std::fabs(ppi - document_resolution(doc)) > 0.001f) {
        DocumentInfo info = doc.info;
        info["resolution"] = shortest_decimal_text(ppi);
        ORVANE_TRY(session.execute(std::make_unique<DocInfoStep>("Image Size", std::move(info))));
    }
    group.merge("Image Size");
    return {};
}

std::optional<Rgb> extension_of(const EditSession& session, const ParamMap& p) {
    switch (uint32_t(std::clamp(value_of(p, "extension"), 0.f, 6.f))) {
        case 0: return session.foreground;
        case 1: return session.background;
        case 2: return Rgb{1.f, 1.f, 1.f};
        case 3: return Rgb{0.f, 0.f, 0.f};
        case 4: return Rgb{0.5f, 0.5f, 0.5f};
        case 5: return Rgb{value_of(p, "ext_r"), value_of(p, "ext_g"), value_of(p, "ext_b")};
        default: return std::nullopt;
    }
}

Status run_canvas_size(EditSession& session, const ParamMap& p) {
    const Document& doc = session.document;
    double width = std::round(double(value_of(p, "width"))), height = std::round(double(value_of(p, "height")));
    if (flag_of(p, "relative")) {
        width += doc.width;
        height += doc.height;
    }
    // Sizes outside the range reach resize_canvas unchanged so that it names the range.
    const auto side = [](double v) { return v < 0.0 ? 0u : v > 4294967295.0 ? UINT32_MAX : uint32_t(v); };
    const uint32_t anchor = uint32_t(std::clamp(value_of(p, "anchor"), 0.f, 8.f));
    return resize_canvas(session, side(width), side(height), anchor, extension_of(session, p));
}

}  // namespace

void register_image_size_commands() {
    register_dialog_command("image.size",
                            [](EditSession& s, const ParamMap& p, const ParamMap&) { return run_image_size(s, p); });
    register_dialog_command("image.canvas_size",
                            [](EditSession& s, const ParamMap& p, const ParamMap&) { return run_canvas_size(s, p); });
}

float document_resolution(const Document& doc) {
    const auto it = doc.info.find("resolution");
    if (it == doc.info.end()) return 72.f;
    try {
        return std::stof(it->second);
    } catch (...) {
        return 72.f;
    }
}

}  // namespace orvane
