#pragma once
// The X server's pointer as the user sees it, for the windowed runs under Xvfb.
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace orvane::test {

// The X server's pointer picture, read through XFixes by python3's ctypes: its size, its
// hot spot and one text row per pixel row ('X' black, '.' white, ' ' clear, '?' else).
// Given a shape of the X cursor font (argv[1]; XC_watch is 150), the bare root window
// shows that shape, and the pictures it goes through are read every 10 ms for two and a
// half seconds: one picture when the shape is still, every frame of it when a cursor
// theme animates it (the frames carry no name then), each followed by a line "--".
inline constexpr const char* kCursorProbe = R"PY(
import ctypes, sys, time
x11 = ctypes.CDLL('libX11.so.6'); xf = ctypes.CDLL('libXfixes.so.3')
class Img(ctypes.Structure):
    _fields_ = [('x', ctypes.c_short), ('y', ctypes.c_short), ('width', ctypes.c_ushort), ('height', ctypes.c_ushort),
                ('xhot', ctypes.c_ushort), ('yhot', ctypes.c_ushort), ('serial', ctypes.c_ulong),
                ('pixels', ctypes.POINTER(ctypes.c_ulong)), ('atom', ctypes.c_ulong), ('name', ctypes.c_char_p)]
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XCreateFontCursor.restype = ctypes.c_ulong
x11.XCreateFontCursor.argtypes = [ctypes.c_void_p, ctypes.c_uint]
x11.XDefineCursor.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong]
x11.XUndefineCursor.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xf.XFixesGetCursorImage.restype = ctypes.POINTER(Img)
xf.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
d = x11.XOpenDisplay(None)
def picture():
    im = xf.XFixesGetCursorImage(d).contents
    lines = ['%d %d %d %d' % (im.width, im.height, im.xhot, im.yhot)]
    for y in range(im.height):
        row = ''
        for x in range(im.width):
            p = im.pixels[y * im.width + x] & 0xFFFFFFFF
            rgb = p & 0xFFFFFF
            row += ' ' if p >> 24 == 0 else 'X' if rgb == 0 else '.' if rgb == 0xFFFFFF else '?'
        lines.append(row)
    return lines
if len(sys.argv) < 2:
    # An animated pointer (the theme's watch) reads 1 × 1 until its first frame shows: the
    # first picture of another size within a second, else the 1 × 1 one (a hidden pointer).
    lines = picture()
    end = time.time() + 1.0
    while lines[0].split()[0] == '1' and time.time() < end:
        time.sleep(0.01)
        lines = picture()
    print('\n'.join(lines))
    sys.exit(0)
root = x11.XDefaultRootWindow(d)
x11.XDefineCursor(d, root, x11.XCreateFontCursor(d, int(sys.argv[1])))
x11.XSync(d, 0)
seen = []
end = time.time() + 2.5
while time.time() < end:
    time.sleep(0.01)
    lines = picture()
    if lines[0].split()[0] != '1' and lines not in seen:  # 1 × 1 until the first frame shows
        seen.append(lines)
x11.XUndefineCursor(d, root)
x11.XSync(d, 0)
for lines in seen:
    print('\n'.join(lines))
    print('--')
)PY";

// The pictures of the X cursor font's `shape` over the bare root window, each in the
// form of `pointer_picture`. The pointer must lie over no window.
inline std::vector<std::vector<std::string>> font_cursor_pictures(int shape) {
    std::vector<std::vector<std::string>> pictures(1);
    std::istringstream out(run_tool({"/usr/bin/python3", "-c", kCursorProbe, std::to_string(shape)}).out);
    for (std::string line; std::getline(out, line);) {
        if (line == "--") pictures.emplace_back();
        else pictures.back().push_back(line);
    }
    pictures.pop_back();  // after the last "--"
    return pictures;
}

// The pointer as "W H XHOT YHOT" and its rows (an animated one's first frame).
inline std::vector<std::string> pointer_picture() {
    std::vector<std::string> lines;
    std::istringstream out(run_tool({"/usr/bin/python3", "-c", kCursorProbe}).out);
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    return lines;
}

}  // namespace orvane::test
