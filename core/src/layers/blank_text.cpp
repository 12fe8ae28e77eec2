#include "layers/blank_text.h"

#include "base/utf8.h"

namespace orvane {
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
