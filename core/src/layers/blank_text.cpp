#include "layers/blank_text.h"

#include "base/utf8.h"

namespace orvane {
namespace {

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

bool is_blank_text(std::string_view text) {
    while (!text.empty()) {
        char32_t c = 0;
        const size_t used = decode_utf8_lossy(text, c);
        if (!is_white_space(c)) return false;
        text.remove_prefix(used);
    }
    return true;
}

}  // namespace orvane
