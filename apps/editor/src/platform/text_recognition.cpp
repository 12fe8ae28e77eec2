/*
 * Reads the first line of text in a picture by calling tesseract's C interface through a table of
 * function pointers. load_tesseract() fills that table once, and every later call goes through
 * tess(), so it has to succeed before a recogniser is made or deleted. read_first_text_line() then
 * flattens and shrinks the picture, runs the recogniser and walks the words of the first line. The
 * box is measured in the shrunken picture and scaled back at the end.
 */
#include "platform/text_recognition.h"

#include <tesseract/capi.h>
#include <tesseract/version.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <string>

#include "platform/shared_library.h"

namespace orvane::platform {

namespace {

// Tesseract is loaded the first time a picture is read.
struct Tesseract {
    // Each pointer takes its type from the header's declaration; the leading :: names the
    // library's function and not the member of the same name. decltype does not evaluate its
    // operand, so this alone creates no link dependency on tesseract.
    decltype(&::TessBaseAPICreate) TessBaseAPICreate = nullptr;
    decltype(&::TessBaseAPIDelete) TessBaseAPIDelete = nullptr;
    decltype(&::TessBaseAPIEnd) TessBaseAPIEnd = nullptr;
    decltype(&::TessBaseAPIGetIterator) TessBaseAPIGetIterator = nullptr;
    decltype(&::TessBaseAPIInit3) TessBaseAPIInit3 = nullptr;
    decltype(&::TessBaseAPIRecognize) TessBaseAPIRecognize = nullptr;
    decltype(&::TessBaseAPISetImage) TessBaseAPISetImage = nullptr;
    decltype(&::TessBaseAPISetPageSegMode) TessBaseAPISetPageSegMode = nullptr;
    decltype(&::TessBaseAPISetSourceResolution) TessBaseAPISetSourceResolution = nullptr;
    decltype(&::TessDeleteText) TessDeleteText = nullptr;
    decltype(&::TessPageIteratorBoundingBox) TessPageIteratorBoundingBox = nullptr;
    decltype(&::TessPageIteratorIsAtBeginningOf) TessPageIteratorIsAtBeginningOf = nullptr;
    decltype(&::TessResultIteratorDelete) TessResultIteratorDelete = nullptr;
    decltype(&::TessResultIteratorGetPageIteratorConst) TessResultIteratorGetPageIteratorConst = nullptr;
    decltype(&::TessResultIteratorGetUTF8Text) TessResultIteratorGetUTF8Text = nullptr;
    decltype(&::TessResultIteratorNext) TessResultIteratorNext = nullptr;
};

// The one shared table. Its entries are null until load_tesseract() has run.
Tesseract& tess() {
    static Tesseract api;
    return api;
}

#define ORVANE_STRING(x) #x
// The second macro lets the version expand before it is quoted: a major version of 5 gives
// "libtesseract.so.5", where a direct #x would quote the macro's name.
#define ORVANE_SONAME(major) "libtesseract.so." ORVANE_STRING(major)

// The library and its entry points once; why they did not load, else empty.
const std::string& load_tesseract() {
    static SharedLibrary lib(ORVANE_SONAME(TESSERACT_MAJOR_VERSION));
    // A static initialiser runs once, even with several threads arriving together. A failure is
    // therefore kept as well: later calls return the same text without trying again.
    static const std::string error = [] {
        Tesseract& api = tess();
        lib.bind(api.TessBaseAPICreate, "TessBaseAPICreate");
        lib.bind(api.TessBaseAPIDelete, "TessBaseAPIDelete");
        lib.bind(api.TessBaseAPIEnd, "TessBaseAPIEnd");
        lib.bind(api.TessBaseAPIGetIterator, "TessBaseAPIGetIterator");
        lib.bind(api.TessBaseAPIInit3, "TessBaseAPIInit3");
        lib.bind(api.TessBaseAPIRecognize, "TessBaseAPIRecognize");
        lib.bind(api.TessBaseAPISetImage, "TessBaseAPISetImage");
        lib.bind(api.TessBaseAPISetPageSegMode, "TessBaseAPISetPageSegMode");
        lib.bind(api.TessBaseAPISetSourceResolution, "TessBaseAPISetSourceResolution");
        lib.bind(api.TessDeleteText, "TessDeleteText");
        lib.bind(api.TessPageIteratorBoundingBox, "TessPageIteratorBoundingBox");
        lib.bind(api.TessPageIteratorIsAtBeginningOf, "TessPageIteratorIsAtBeginningOf");
        lib.bind(api.TessResultIteratorDelete, "TessResultIteratorDelete");
        lib.bind(api.TessResultIteratorGetPageIteratorConst, "TessResultIteratorGetPageIteratorConst");
        lib.bind(api.TessResultIteratorGetUTF8Text, "TessResultIteratorGetUTF8Text");
        lib.bind(api.TessResultIteratorNext, "TessResultIteratorNext");
        return lib.error();
    }();
    return error;
}

struct ApiDeleter {
    void operator()(TessBaseAPI* api) const { tess().TessBaseAPIDelete(api); }
};
using Api = std::unique_ptr<TessBaseAPI, ApiDeleter>;

// Float to unsigned, saturating: negative and NaN give 0.
uint32_t saturate_u32(double v) {
    // Written as a negated comparison because NaN compares false with everything and so lands here
    // too.
    if (!(v > 0.0)) return 0;
    // Converting a double beyond the target's range is undefined, so large values are caught
    // before the cast.
    if (v >= 4294967295.0) return UINT32_MAX;
    return uint32_t(v);
}

}  // namespace

const char* recognition_languages(bool vietnamese) { return vietnamese ? "vie+eng" : "eng"; }

TextReading read_first_text_line(const std::vector<uint8_t>& rgba, uint32_t width, uint32_t height, bool vietnamese) {
    TextReading reading;
    // An empty picture or too short a buffer gives a default reading: outcome Read, no text, no
    // box. A 2 × 2 picture needs 16 bytes. The size_t cast comes first so that the product is not
    // formed in 32 bits.
    if (width == 0 || height == 0 || rgba.size() < size_t(width) * height * 4) return reading;
    if (const std::string& missing = load_tesseract(); !missing.empty()) {
        reading.outcome = TextReading::Outcome::Failed;
        reading.error = missing;
        return reading;
    }
    Api api(tess().TessBaseAPICreate());
    if (!api) {
        reading.outcome = TextReading::Outcome::Failed;
        reading.error = "the recogniser could not be made";
        return reading;
    }
    // Init3 returns 0 on success; the null path leaves tesseract to find its data folder itself.
    bool loaded = tess().TessBaseAPIInit3(api.get(), nullptr, recognition_languages(vietnamese)) == 0;
    if (!loaded && vietnamese) loaded = tess().TessBaseAPIInit3(api.get(), nullptr, "eng") == 0;
    if (!loaded) {
        reading.outcome = TextReading::Outcome::NoLanguage;
        return reading;
    }
    // Nearest-neighbour scale to the largest side, each pixel over white, as RGB.
    const double s = std::min(double(kRecognitionLargestSide) / double(std::max(width, height)), 1.0);
    // The floor of 1 keeps thin pictures alive: 5200 × 1 gives s = 0.5 and a height of 0.5, which
    // truncates to 0 and is raised to 1.
    const uint32_t ow = std::max(saturate_u32(double(width) * s), 1u), oh = std::max(saturate_u32(double(height) * s), 1u);
    std::vector<uint8_t> rgb(size_t(ow) * oh * 3);
    for (uint32_t j = 0; j < oh; ++j) {
        // Maps an output row back to its source row: at s = 0.5, row 3 reads row 6. The clamp
        // keeps rounding in the division from stepping past the last row.
        const uint32_t y = std::min(saturate_u32(double(j) / s), height - 1);
        for (uint32_t i = 0; i < ow; ++i) {
            const uint32_t x = std::min(saturate_u32(double(i) / s), width - 1);
            const uint8_t* p = rgba.data() + (size_t(y) * width + x) * 4;
            uint8_t* o = rgb.data() + (size_t(j) * ow + i) * 3;
            // Alpha 0 gives 255 and alpha 255 leaves the colour as it is. For a colour of 100 at
            // alpha 128: (12800 + 32385) / 255 = 177.
            for (int c = 0; c < 3; ++c) o[c] = uint8_t((uint32_t(p[c]) * p[3] + 255u * (255u - p[3])) / 255u);
        }
    }
    tess().TessBaseAPISetPageSegMode(api.get(), tesseract::PSM_AUTO);
    tess().TessBaseAPISetImage(api.get(), rgb.data(), int(ow), int(oh), 3, int(ow) * 3);
    // Tesseract wants the resolution, in pixels per inch, set after the image.
    tess().TessBaseAPISetSourceResolution(api.get(), 96);
    if (tess().TessBaseAPIRecognize(api.get(), nullptr) != 0) {
        reading.outcome = TextReading::Outcome::Failed;
        reading.error = "the picture could not be read";
        tess().TessBaseAPIEnd(api.get());
        return reading;
    }
    // Line 0 alone: its text, and its words' boxes folded into one.
    if (TessResultIterator* it = tess().TessBaseAPIGetIterator(api.get())) {
        // A view of the same iterator, not a second one: it moves along with `it` and must not be
        // deleted separately.
        const TessPageIterator* page = tess().TessResultIteratorGetPageIteratorConst(it);
        // Read before the loop below moves the iterator off the first line. The string is the
        // caller's to free, through tesseract's own function.
        if (char* line = tess().TessResultIteratorGetUTF8Text(it, tesseract::RIL_TEXTLINE)) {
            reading.text = line;
            tess().TessDeleteText(line);
        }
        // Reversed extremes, so the first box replaces them all; if no word has a box, x1 > x0
        // fails and reading.box stays empty.
        double x0 = DBL_MAX, y0 = DBL_MAX, x1 = -DBL_MAX, y1 = -DBL_MAX;
        bool first = true;
        do {
            // The iterator starts at the beginning of a line, so without `first` the loop would
            // stop before the first word.
            if (!first && tess().TessPageIteratorIsAtBeginningOf(page, tesseract::RIL_TEXTLINE)) break;
            first = false;
            int l = 0, t = 0, r = 0, b = 0;
            // In a do-while, continue goes to the condition, so a word without a box is passed
            // over and the iterator still advances.
            if (!tess().TessPageIteratorBoundingBox(page, tesseract::RIL_WORD, &l, &t, &r, &b)) continue;
            x0 = std::min(x0, double(l)), y0 = std::min(y0, double(t));
            x1 = std::max(x1, double(r)), y1 = std::max(y1, double(b));
        } while (tess().TessResultIteratorNext(it, tesseract::RIL_WORD));
        // Back to source pixels: at s = 0.5, words spanning x 100 to 300 give x = 200 and width =
        // 600 - 200 = 400.
        if (x1 > x0) reading.box = std::array<double, 4>{x0 / s, y0 / s, (x1 - x0) / s, (y1 - y0) / s};
        // The iterator points into the recogniser's results, so it goes before TessBaseAPIEnd
        // drops them.
        tess().TessResultIteratorDelete(it);
    }
    while (!reading.text.empty() && (reading.text.back() == '\n' || reading.text.back() == '\r'))
        reading.text.pop_back();
    tess().TessBaseAPIEnd(api.get());
    return reading;
}

}  // namespace orvane::platform
