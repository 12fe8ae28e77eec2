/*
 * Loads LibRaw at run time and develops camera RAW files into 16-bit RGB. The library is looked up
 * once, on first use, and the outcome, found or not, holds for the rest of the process.
 * decode_raw_file develops in a child process when a developer command is configured and otherwise
 * in this one, where file and memory input share develop_raw. decode_raw_image then repacks the
 * result as a DecodedImage.
 */
#include "io/raw/camera_raw.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>

#include "base/utf8.h"
#include "io/raw/raw_develop_process.h"
#include "model/core_services.h"

namespace orvane {

namespace {

// LibRaw's processed-image record as it publishes it.
struct LibRawProcessedImage {
    // These fields are read straight from memory LibRaw fills, so their order and widths must
    // match its own declaration.
    int32_t type;
    uint16_t height, width, colors, bits;
    uint32_t data_size;
    // Only the first sample byte; the rest follow past the end of the struct, data_size bytes in
    // all.
    unsigned char data[1];
};

// The slot keeps its old value when the symbol is missing. dlsym knows no types, so the slot's
// declared signature has to match the C function.
template <class F>
bool resolve(void* lib, const char* name, F& slot) {
    void* sym = dlsym(lib, name);
    if (!sym) return false;
    slot = reinterpret_cast<F>(sym);
    return true;
}

std::optional<LibRawApi> resolve_all(void* lib) {
    LibRawApi api;
    const bool ok = resolve(lib, "libraw_init", api.init) && resolve(lib, "libraw_open_file", api.open_file) &&
                    resolve(lib, "libraw_unpack", api.unpack) &&
                    resolve(lib, "libraw_dcraw_process", api.dcraw_process) &&
                    resolve(lib, "libraw_dcraw_make_mem_image", api.dcraw_make_mem_image) &&
                    resolve(lib, "libraw_dcraw_clear_mem", api.dcraw_clear_mem) &&
                    resolve(lib, "libraw_close", api.close) && resolve(lib, "libraw_strerror", api.strerror) &&
                    resolve(lib, "libraw_set_output_bps", api.set_output_bps) &&
                    resolve(lib, "libraw_set_output_color", api.set_output_color) &&
                    resolve(lib, "libraw_set_no_auto_bright", api.set_no_auto_bright) &&
                    resolve(lib, "libraw_set_user_mul", api.set_user_mul) &&
                    resolve(lib, "libraw_get_cam_mul", api.get_cam_mul) &&
                    resolve(lib, "libraw_set_gamma", api.set_gamma);
    if (!ok) return std::nullopt;
    // Optional, so its result is ignored: without it files still open, and decode_raw_bytes_with
    // checks the slot before using it.
    resolve(lib, "libraw_open_buffer", api.open_buffer);
    return api;
}

CoreError libraw_status_error(const LibRawApi& api, int status) {
    const char* text = api.strerror(status);
    return CoreError::format("camera RAW: " + lossy_utf8(text ? std::string_view(text) : std::string_view()));
}

}  // namespace

// Tries the configured location, then the fallback names in order until one opens. The search ends
// at the first library that loads: if that one lacks a required function the result is none, and
// later names are not tried.
std::optional<LibRawApi> load_libraw_from(const std::optional<std::string>& configured,
                                          std::span<const char* const> fallback_names) {
    void* lib = nullptr;
    std::string location;
    if (configured) {
        // RTLD_NOW makes unresolved functions fail here and not in the middle of a decode;
        // RTLD_LOCAL keeps LibRaw's symbols from serving libraries loaded later.
        lib = dlopen(configured->c_str(), RTLD_NOW | RTLD_LOCAL);
        location = *configured;
    }
    for (size_t i = 0; !lib && i < fallback_names.size(); ++i) {
        lib = dlopen(fallback_names[i], RTLD_NOW | RTLD_LOCAL);
        location = fallback_names[i];
    }
    if (!lib) return std::nullopt;
    std::optional<LibRawApi> api = resolve_all(lib);  // never unloaded
    if (api) api->location = std::move(location);
    return api;
}

namespace {

// The location when CoreServices names none.
std::optional<std::string> libraw_path_from_environment() {
    // The variable wins without a check that the file exists; if it does not load, the fallback
    // names are still tried.
    if (const char* env = std::getenv("ORVANE_LIBRAW")) return std::string(env);
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    const std::filesystem::path beside = exe.parent_path() / "libraw.so";
    if (std::filesystem::exists(beside, ec)) return beside.string();
    return std::nullopt;
}

const std::optional<LibRawApi>& libraw_cell() {
    // Runs once, at the first call, so libraw_path must be set in CoreServices before then; later
    // changes have no effect.
    static const std::optional<LibRawApi> cell = [] {
        const std::optional<std::string>& configured = core_services().libraw_path;
        return load_libraw_from(configured ? configured : libraw_path_from_environment(), kLibRawFallbackNames);
    }();
    return cell;
}

}  // namespace

bool libraw_available() { return libraw_cell().has_value(); }

Result<CameraRawImage> decode_raw_file(const std::filesystem::path& path) {
    const std::optional<LibRawApi>& api = libraw_cell();
    const std::vector<std::string>& developer = core_services().raw_developer;
    // Without a library this also takes the direct route, which returns the error saying LibRaw is
    // needed.
    if (!api || developer.empty()) return decode_raw_file_using(api, path);
    return develop_raw_in_child(developer, api->location, path);
}

Result<CameraRawImage> decode_raw_file_using(const std::optional<LibRawApi>& api, const std::filesystem::path& path) {
    if (!api) return CoreError::format("camera RAW files need LibRaw, which is not installed with this copy of Orvane");
    return decode_raw_file_with(*api, path);
}

namespace {

// Opens with `open` (a LibRaw status), develops with the fixed settings and converts.
template <class Open>
Result<CameraRawImage> develop_raw(const LibRawApi& api, Open open) {
    void* handle = api.init(0);
    if (!handle) return CoreError::format("LibRaw could not start");
    // Closes the handle on every return below, including the error ones.
    struct Close {
        const LibRawApi& api;
        void* handle;
        ~Close() { api.close(handle); }
    } close{api, handle};

    if (const int st = open(handle); st != 0) return libraw_status_error(api, st);
    // The camera's own white balance multipliers are known only once the file is open, and must be
    // set before dcraw_process uses them.
    for (int c = 0; c < 4; ++c) api.set_user_mul(handle, c, api.get_cam_mul(handle, c));
    api.set_output_bps(handle, 16);
    api.set_output_color(handle, 1);
    api.set_no_auto_bright(handle, 1);
    // Together these give the sRGB curve: 0.41666666 is 1/2.4, the power, and 12.92 is the slope
    // of the linear part near black.
    api.set_gamma(handle, 0, 0.41666666f);
    api.set_gamma(handle, 1, 12.92f);
    if (const int st = api.unpack(handle); st != 0) return libraw_status_error(api, st);
    if (const int st = api.dcraw_process(handle); st != 0) return libraw_status_error(api, st);
    int status = 0;
    auto* img = static_cast<LibRawProcessedImage*>(api.dcraw_make_mem_image(handle, &status));
    if (!img) return libraw_status_error(api, status);
    // Declared after the handle's guard, so it is destroyed first and the image is released before
    // the handle is closed.
    struct Clear {
        const LibRawApi& api;
        void* image;
        ~Clear() { api.dcraw_clear_mem(image); }
    } clear{api, img};

    const uint64_t w = img->width, h = img->height, colors = img->colors;
    const uint64_t sample_bytes = img->bits == 16 ? 2 : 1;
    const uint64_t n = w * h;
    // The record's dimensions must fit the bytes it holds before anything is read: 4000 × 3000
    // with 3 colours at 16 bits needs 72,000,000. The 64-bit arithmetic cannot overflow, as each
    // factor comes from a 16-bit field.
    if (colors == 0 || n * colors * sample_bytes > img->data_size) return CoreError::format("camera RAW: bad image size");
    // Checked at 6 bytes a pixel, the size of the output, before that buffer is allocated.
    ORVANE_TRY(check_decoded_size(w, h, 6, kUnboundedData, 1));
    CameraRawImage out;
    out.width = uint32_t(w);
    out.height = uint32_t(h);
    out.samples.resize(size_t(n * 3));
    const unsigned char* data = img->data;
    for (uint64_t p = 0; p < n; ++p) {
        uint16_t s[3];
        // With three or more colours the first three are used and the rest skipped; with one or
        // two, the first is repeated as grey.
        const uint64_t take = colors >= 3 ? 3 : 1;
        for (uint64_t c = 0; c < take; ++c) {
            const uint64_t idx = p * colors + c;
            // 8-bit samples are multiplied by 257 to span the full 16-bit range: 255 becomes 65535
            // and 128 becomes 32896.
            if (sample_bytes == 2) std::memcpy(&s[c], data + idx * 2, 2);
            else s[c] = uint16_t(data[idx] * 257);
        }
        if (take == 1) s[1] = s[2] = s[0];
        std::memcpy(&out.samples[size_t(p * 3)], s, sizeof s);
    }
    return out;
}

}  // namespace

Result<CameraRawImage> decode_raw_file_with(const LibRawApi& api, const std::filesystem::path& path) {
    // The path's bytes go to LibRaw as they are, so that a name in any encoding opens.
    const std::string& native = path.native();
    // c_str() would end at an embedded NUL, and LibRaw would open a different, shorter path.
    if (native.find('\0') != std::string::npos) return CoreError::format("bad path");
    return develop_raw(api, [&](void* handle) { return api.open_file(handle, native.c_str()); });
}

Result<CameraRawImage> decode_raw_bytes_with(const LibRawApi& api, std::span<const uint8_t> bytes) {
    if (!api.open_buffer) return CoreError::format("camera RAW: this LibRaw cannot read from memory");
    return develop_raw(api, [&](void* handle) { return api.open_buffer(handle, bytes.data(), bytes.size()); });
}

Result<DecodedImage> camera_raw_to_decoded(CameraRawImage raw) {
    const uint64_t needed = uint64_t(raw.width) * raw.height * 3;
    // Too few samples is an error, while extra ones are cut off by the resize below: a 2 × 2
    // picture keeps exactly 12.
    if (needed > raw.samples.size()) return CoreError::format("camera RAW: bad image size");
    DecodedImage img;
    img.width = raw.width;
    img.height = raw.height;
    img.layout = PixelLayout::Rgb16;
    img.u16 = std::move(raw.samples);
    img.u16.resize(size_t(needed));
    return img;
}

Result<DecodedImage> decode_raw_image(const std::filesystem::path& path) {
    auto raw = decode_raw_file(path);
    if (!raw.ok()) return std::move(raw).error();
    return camera_raw_to_decoded(std::move(raw).value());
}

}  // namespace orvane
