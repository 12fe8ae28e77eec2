#pragma once
// The X server's pointer as the user sees it, for the windowed runs under Xvfb.
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace orvane::test {

// The X server's pointer picture, read through XFixes by python3's ctypes: its size, its
// hot spot and one text row per pixel row ('X' black, '.' white, ' ' clear, '?' else).
inline constexpr const char* kCursorProbe = R"PY(
import ctypes
x11 = ctypes.CDLL('libX11.so.6'); xf = ctypes.CDLL('libXfixes.so.3')
class Img(ctypes.Structure):
    _fields_ = [('x', ctypes.c_short), ('y', ctypes.c_short), ('width', ctypes.c_ushort), ('height', ctypes.c_ushort),
                ('xhot', ctypes.c_ushort), ('yhot', ctypes.c_ushort), ('serial', ctypes.c_ulong),
                ('pixels', ctypes.POINTER(ctypes.c_ulong)), ('atom', ctypes.c_ulong), ('name', ctypes.c_char_p)]
x11.XOpenDisplay.restype = ctypes.c_void_p
xf.XFixesGetCursorImage.restype = ctypes.POINTER(Img)
xf.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
im = xf.XFixesGetCursorImage(x11.XOpenDisplay(None)).contents
print('%d %d %d %d' % (im.width, im.height, im.xhot, im.yhot))
for y in range(im.height):
    row = ''
    for x in range(im.width):
        p = im.pixels[y * im.width + x] & 0xFFFFFFFF
        rgb = p & 0xFFFFFF
        row += ' ' if p >> 24 == 0 else 'X' if rgb == 0 else '.' if rgb == 0xFFFFFF else '?'
    print(row)
)PY";

// The pointer as "W H XHOT YHOT" and its rows.
inline std::vector<std::string> pointer_picture() {
    std::vector<std::string> lines;
    std::istringstream out(run_tool({"/usr/bin/python3", "-c", kCursorProbe}).out);
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    return lines;
}

}  // namespace orvane::test
