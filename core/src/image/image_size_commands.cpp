// Image Size and Canvas Size as rows of the dialog-command runner: the resolved maps
// (defaults filled in, values clamped) become the calls of image_size.h.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "image/canvas_change.h"
#include "image/document_info_records.h"
#include "image/image_size.h"
#include "model/edit_session.h"
#include "model/undo_steps_document.h"
#include "ops/dialog_command_runner.h"
#include "pixels/resample_raster.h"

namespace orvane {
namespace {

// A missing key reads as 0, which also makes a missing flag false.
float value_of(const ParamMap& p, const char* key) {
    const auto it = p.find(key);
    return it == p.end() ? 0.f : it->second;
}

bool flag_of(const ParamMap& p, const char* key) { return value_of(p, key) >= 0.5f; }

// A pixel count: rounded, at least 1 (NaN gives 1), at most the 32-bit range.
uint32_t side_of(double v) {
    if (!(v >= 1.0)) return 1;
    // The upper bound is tested before the conversion, since a larger value would not fit in the
    // result. Halves round up: 2.5 gives 3.
    return v >= 4294967295.0 ? UINT32_MAX : uint32_t(std::llround(v));
}

Result<CanvasChangeWork> image_size_work(const EditSession& session, const ParamMap& p) {
    const Document& doc = session.document;
    uint32_t width = side_of(value_of(p, "width")), height = side_of(value_of(p, "height"));
    // Both canvas sides appear as divisors below, so an empty canvas skips the constraint.
    if (flag_of(p, "constrain") && doc.width > 0 && doc.height > 0) {
        // The dimension that moved more pixels from the canvas decides the other (a tie
        // goes to the width).
        const double dw = std::fabs(double(width) - doc.width), dh = std::fabs(double(height) - doc.height);
        // On a 400 × 300 canvas, a request for 800 × 310 moves the width by 400 and the height by
        // 10, so the width wins and the height becomes 800 * 300 / 400 = 600.
        if (dw >= dh)
            height = side_of(double(width) * doc.height / doc.width);
        else
            width = side_of(double(doc.width) * height / doc.height);
    }
    // Stays empty when no pixels have to change, which leaves a change of resolution only.
    std::optional<CanvasChangeWork> resample;
    if (flag_of(p, "do_resample") && (width != doc.width || height != doc.height)) {
        // The option list's index, rounded (half away from zero) as this row reads it.
        const float picked = value_of(p, "resample");
        // Limited to 0..6 before the conversion; a negative or NaN value gives 0, and 2.5 gives 3.
        const uint32_t method = picked > 0.f ? uint32_t(std::lround(std::min(picked, 6.f))) : 0u;
        Result<CanvasChangeWork> work = resize_image_work(session, width, height, method);
        // A size out of range is reported here, before any work is handed back.
        if (!work) return std::move(work).error();
        resample = std::move(*work);
    }
    const float ppi = value_of(p, "resolution");
    return CanvasChangeWork([resample = std::move(resample), ppi]() -> Result<CanvasChange> {
        CanvasChange change{"Image Size", nullptr, nullptr};
        if (resample) {
            Result<CanvasChange> resized = (*resample)();
            if (!resized) return std::move(resized).error();
            // Only the step is taken over. The follow-up below belongs to this change, and the
            // step stays null when nothing was resampled.
            change.step = std::move(resized->step);
        }
        change.after = [ppi](EditSession& session) -> Status {
            const Document& doc = session.document;
            // The negated comparisons make a missing (0), negative or NaN resolution do nothing. A
            // difference of up to 0.001 does nothing either, so 72.0005 against 72 records no
            // step.
            if (!(ppi > 0.f) || !(std::fabs(ppi - document_resolution(doc)) > 0.001f)) return {};
            // The whole record is copied and one entry replaced, so the other document details
            // survive the step.
            DocumentInfo info = doc.info;
            info["resolution"] = shortest_decimal_text(ppi);
            return session.execute(std::make_unique<DocInfoStep>("Image Size", std::move(info)));
        };
        return change;
    });
}

std::optional<Rgb> extension_of(const EditSession& session, const ParamMap& p) {
    // The index is truncated, not rounded, unlike the resample option above: 1.9 selects the
    // background. A missing key selects the foreground, and 6 gives no colour, so nothing is
    // painted.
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

Result<CanvasChangeWork> canvas_size_work(const EditSession& session, const ParamMap& p) {
    const Document& doc = session.document;
    double width = std::round(double(value_of(p, "width"))), height = std::round(double(value_of(p, "height")));
    // In relative mode the entered values are differences: -50 on a canvas 400 wide asks for 350.
    // A sum below zero becomes 0 further down, which the range check then rejects.
    if (flag_of(p, "relative")) {
        width += doc.width;
        height += doc.height;
    }
    // Sizes outside the range reach resize_canvas unchanged so that it names the range.
    const auto side = [](double v) { return v < 0.0 ? 0u : v > 4294967295.0 ? UINT32_MAX : uint32_t(v); };
    // Holding the value to 0..8 keeps it on the 3 × 3 grid; fractions are cut off.
    const uint32_t anchor = uint32_t(std::clamp(value_of(p, "anchor"), 0.f, 8.f));
    return resize_canvas_work(session, side(width), side(height), anchor, extension_of(session, p));
}

}  // namespace

// Each command is registered twice around the same work function, once to run straight away on the
// session and once as work to be run separately, so both routes compute the same change.
void register_image_size_commands() {
    register_dialog_command("image.size", [](EditSession& s, const ParamMap& p, const ParamMap&) {
        return run_canvas_change(s, image_size_work(s, p));
    });
    register_dialog_command("image.canvas_size", [](EditSession& s, const ParamMap& p, const ParamMap&) {
        return run_canvas_change(s, canvas_size_work(s, p));
    });
    register_canvas_change("image.size", "Image Size", image_size_work);
    register_canvas_change("image.canvas_size", "Canvas Size", canvas_size_work);
}

float document_resolution(const Document& doc) {
    const auto it = doc.info.find("resolution");
    if (it == doc.info.end()) return 72.f;
    try {
        // std::stof reads a leading number and ignores what follows, so "300 dpi" gives 300. Text
        // without a number, or a number out of range, throws and ends at the default.
        return std::stof(it->second);
    } catch (...) {
        return 72.f;
    }
}

}  // namespace orvane
