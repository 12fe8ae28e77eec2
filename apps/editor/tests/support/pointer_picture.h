#pragma once
// The X server's pointer as the user sees it, for the windowed runs under Xvfb.
#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"
#include "support/xvfb_rerun.h"

namespace orvane::test {

// XC_watch of the X cursor font: the busy pointer the system shows.
inline constexpr int kCursorFontWatch = 150;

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
if len(sys.argv) > 1 and sys.argv[1] == 'watch':
    # Every change of the pointer from now until the file argv[2] exists (at most argv[4]
    # seconds): the time it was first seen, its picture, a line "--"; argv[3] is written
    # once the first picture is read.
    stop, ready, most = sys.argv[2], sys.argv[3], float(sys.argv[4])
    import os
    last = None
    end = time.time() + most
    while time.time() < end:
        seen = time.time()
        lines = picture()
        if lines != last:
            print('%.6f' % seen)
            print('\n'.join(lines))
            print('--')
            last = lines
        if not os.path.exists(ready):
            open(ready, 'w').close()
        if os.path.exists(stop):
            break
        time.sleep(0.01)
    sys.exit(0)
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

// The pictures of `out`, each followed by a line "--".
inline std::vector<std::vector<std::string>> probed_pictures(const std::string& out) {
    std::vector<std::vector<std::string>> pictures(1);
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line == "--") pictures.emplace_back();
        else pictures.back().push_back(line);
    }
    pictures.pop_back();  // after the last "--"
    return pictures;
}

// The pictures of the X cursor font's `shape` over the bare root window, each in the
// form of `pointer_picture`. The pointer must lie over no window.
inline std::vector<std::vector<std::string>> font_cursor_pictures(int shape) {
    return probed_pictures(run_tool({"/usr/bin/python3", "-c", kCursorProbe, std::to_string(shape)}).out);
}

// The X server's pointer read every 10 ms from before a windowed run begins until `stop`:
// work that shows the busy pointer for less than a reading begun once it is under way can
// take (a loaded machine starts python slowly) is still seen, and when.
class PointerWatch {
public:
    struct Change {
        double seen = 0;                 // seconds since 1970, as file times are
        std::vector<std::string> lines;  // as pointer_picture gives them
    };

    // Its files go in `dir`; returns once the first picture is read (false when none was
    // within a minute).
    explicit PointerWatch(const std::filesystem::path& dir)
        : stop_file_(dir / "pointer-watch.stop"), ready_file_(dir / "pointer-watch.ready") {
        std::filesystem::create_directories(dir);
        thread_ = std::thread([this] {
            out_ = run_tool({"/usr/bin/python3", "-c", kCursorProbe, "watch", stop_file_.string(), ready_file_.string(),
                             "600"})
                       .out;
        });
    }
    ~PointerWatch() { stop(); }
    PointerWatch(const PointerWatch&) = delete;
    PointerWatch& operator=(const PointerWatch&) = delete;

    bool wait_ready() const {
        for (int i = 0; i < 600 && !std::filesystem::exists(ready_file_); ++i) pause_ms(100);
        return std::filesystem::exists(ready_file_);
    }

    // Ends the watch (once) and gives the changes in order.
    const std::vector<Change>& stop() {
        if (thread_.joinable()) {
            write_text(stop_file_, "");
            thread_.join();
            for (std::vector<std::string>& picture : probed_pictures(out_)) {
                if (picture.empty()) continue;
                Change change{std::stod(picture.front()), {}};
                change.lines.assign(picture.begin() + 1, picture.end());
                changes_.push_back(std::move(change));
            }
        }
        return changes_;
    }

private:
    std::filesystem::path stop_file_, ready_file_;
    std::string out_;
    std::vector<Change> changes_;
    std::thread thread_;
};

// The picture the pointer showed at `when` (seconds since 1970), by the changes a watch
// saw; empty before its first.
inline std::vector<std::string> pointer_at(const std::vector<PointerWatch::Change>& changes, double when) {
    std::vector<std::string> shown;
    for (const PointerWatch::Change& change : changes)
        if (change.seen <= when) shown = change.lines;
    return shown;
}

// A file's last change in seconds since 1970.
inline double file_time_seconds(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return 0;
    return double(st.st_mtim.tv_sec) + double(st.st_mtim.tv_nsec) * 1e-9;
}

// The pointer as "W H XHOT YHOT" and its rows (an animated one's first frame).
inline std::vector<std::string> pointer_picture() {
    std::vector<std::string> lines;
    std::istringstream out(run_tool({"/usr/bin/python3", "-c", kCursorProbe}).out);
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    return lines;
}

}  // namespace orvane::test
