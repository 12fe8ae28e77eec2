// libFuzzer entry point for the two PSD readers: the document reader, and the section
// reader the open front falls back to, with its layers' pixels and composite made as the
// open front makes them. Any input ends in a document or a "PSD: " failure.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "io/psd/psd_reader.h"
#include "io/psd_sections.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    orvane::Result<orvane::PsdRead> read = orvane::read_psd(bytes, "fuzz");
    if (!read && !std::string_view(read.error().text()).starts_with("PSD: ")) std::abort();
    orvane::Result<orvane::PsdSections> sections = orvane::PsdSections::parse(bytes);
    if (!sections) {
        if (!std::string_view(sections.error().text()).starts_with("PSD: ")) std::abort();
        return 0;
    }
    // Small canvases only: a whole-canvas buffer per layer is the section reader's form.
    if (uint64_t(sections->width()) * sections->height() > (uint64_t(1) << 20)) return 0;
    for (size_t i = 0; i < sections->layers().size(); ++i) (void)sections->layer_rgba(i);
    (void)sections->composite_rgba();
    return 0;
}
