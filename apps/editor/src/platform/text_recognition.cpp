#include "platform/text_recognition.h"

#include <tesseract/capi.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

namespace orvane::platform {

namespace {

using Api = std::unique_ptr<TessBaseAPI, decltype(&TessBaseAPIDelete)>;

// Float to unsigned, saturating: negative and NaN give 0.
uint32_t saturate_u32(double v) {
    if (!(v > 0.0)) return 0;
    if (v >= 4294967295.0) return UINT32_MAX;
    return uint32_t(v);
}

}  // namespace

const char* recognition_languages(bool vietnamese) { return vietnamese ? "vie+eng" : "eng"; }

TextReading read_first_text_line(const std::vector<uint8_t>& rgba, uint32_t width, uint32_t height, bool vietnamese) {
    TextReading reading;
    if (width == 0 || height == 0 || rgba.size() < size_t(width) * height * 4) return reading;
    Api api(TessBaseAPICreate(), &TessBaseAPIDelete);
    if (!api) {
        reading.outcome = TextReading::Outcome::Failed;
        reading.error = "the recogniser could not be made";
        return reading;
    }
    bool loaded = TessBaseAPIInit3(api.get(), nullptr, recognition_languages(vietnamese)) == 0;
    if (!loaded && vietnamese) loaded = TessBaseAPIInit3(api.get(), nullptr, "eng") == 0;
    if (!loaded) {
        reading.outcome = TextReading::Outcome::NoLanguage;
        return reading;
    }
    // Nearest-neighbour scale to the largest side, each pixel over white, as RGB.
    const double s = std::min(double(kRecognitionLargestSide) / double(std::max(width, height)), 1.0);
    const uint32_t ow = std::max(saturate_u32(double(width) * s), 1u), oh = std::max(saturate_u32(double(height) * s), 1u);
    std::vector<uint8_t> rgb(size_t(ow) * oh * 3);
    for (uint32_t j = 0; j < oh; ++j) {
        const uint32_t y = std::min(saturate_u32(double(j) / s), height - 1);
        for (uint32_t i = 0; i < ow; ++i) {
            const uint32_t x = std::min(saturate_u32(double(i) / s), width - 1);
            const uint8_t* p = rgba.data() + (size_t(y) * width + x) * 4;
            uint8_t* o = rgb.data() + (size_t(j) * ow + i) * 3;
            for (int c = 0; c < 3; ++c) o[c] = uint8_t((uint32_t(p[c]) * p[3] + 255u * (255u - p[3])) / 255u);
        }
    }
    TessBaseAPISetPageSegMode(api.get(), tesseract::PSM_AUTO);
    TessBaseAPISetImage(api.get(), rgb.data(), int(ow), int(oh), 3, int(ow) * 3);
    TessBaseAPISetSourceResolution(api.get(), 96);
    if (TessBaseAPIRecognize(api.get(), nullptr) != 0) {
        reading.outcome = TextReading::Outcome::Failed;
        reading.error = "the picture could not be read";
        TessBaseAPIEnd(api.get());
        return reading;
    }
    // Line 0 alone: its text, and its words' boxes folded into one.
    if (TessResultIterator* it = TessBaseAPIGetIterator(api.get())) {
        const TessPageIterator* page = TessResultIteratorGetPageIteratorConst(it);
        if (char* line = TessResultIteratorGetUTF8Text(it, tesseract::RIL_TEXTLINE)) {
            reading.text = line;
            TessDeleteText(line);
        }
        double x0 = DBL_MAX, y0 = DBL_MAX, x1 = -DBL_MAX, y1 = -DBL_MAX;
        bool first = true;
        do {
            if (!first && TessPageIteratorIsAtBeginningOf(page, tesseract::RIL_TEXTLINE)) break;
            first = false;
            int l = 0, t = 0, r = 0, b = 0;
            if (!TessPageIteratorBoundingBox(page, tesseract::RIL_WORD, &l, &t, &r, &b)) continue;
            x0 = std::min(x0, double(l)), y0 = std::min(y0, double(t));
            x1 = std::max(x1, double(r)), y1 = std::max(y1, double(b));
        } while (TessResultIteratorNext(it, tesseract::RIL_WORD));
        if (x1 > x0) reading.box = std::array<double, 4>{x0 / s, y0 / s, (x1 - x0) / s, (y1 - y0) / s};
        TessResultIteratorDelete(it);
    }
    while (!reading.text.empty() && (reading.text.back() == '\n' || reading.text.back() == '\r'))
        reading.text.pop_back();
    TessBaseAPIEnd(api.get());
    return reading;
}

}  // namespace orvane::platform
