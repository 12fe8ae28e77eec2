#include "platform/text_recognition.h"

#include <tesseract/capi.h>

#include <memory>

namespace orvane::platform {

Result<std::string> recognise_text(const std::vector<uint8_t>& grey, uint32_t width, uint32_t height) {
    if (width == 0 || height == 0 || grey.size() < size_t(width) * height) return std::string();
    const std::unique_ptr<TessBaseAPI, decltype(&TessBaseAPIDelete)> api(TessBaseAPICreate(), &TessBaseAPIDelete);
    if (!api || TessBaseAPIInit3(api.get(), nullptr, "eng") != 0)
        return CoreError::message("the text recognition's English data could not be loaded");
    // One block of text: a selection holds a few lines, not a page with columns.
    TessBaseAPISetPageSegMode(api.get(), tesseract::PSM_SINGLE_BLOCK);
    TessBaseAPISetImage(api.get(), grey.data(), int(width), int(height), 1, int(width));
    TessBaseAPISetSourceResolution(api.get(), 96);
    char* text = TessBaseAPIGetUTF8Text(api.get());
    std::string out = text ? text : "";
    TessDeleteText(text);
    TessBaseAPIEnd(api.get());
    return out;
}

}  // namespace orvane::platform
