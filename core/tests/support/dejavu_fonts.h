#pragma once
// The type tests' fonts: the DejaVu files from their fixed folder only, so that every
// machine lays out and draws with the same faces.
#include "typeset/font_registry.h"

namespace orvane::test {

inline FontRegistry& dejavu() {
    static FontRegistry r = scan_font_folders({"/usr/share/fonts/truetype/dejavu"});
    return r;
}

}  // namespace orvane::test
