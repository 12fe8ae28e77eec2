#pragma once
// Camera raw files developed by LibRaw, which the program does not link but loads at run
// time: the loader (at most once per process), the fixed development settings and the
// conversion of LibRaw's output into 16-bit RGB.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "io/flat/image_decode.h"
#include "base/result.h"

namespace orvane {

// LibRaw's C entry points, resolved by name; filled completely or not at all.
struct LibRawApi {
    void* (*init)(unsigned flags) = nullptr;
    int (*open_file)(void* handle, const char* path) = nullptr;
    int (*unpack)(void* handle) = nullptr;
    int (*dcraw_process)(void* handle) = nullptr;
    void* (*dcraw_make_mem_image)(void* handle, int* status) = nullptr;
    void (*dcraw_clear_mem)(void* image) = nullptr;
    void (*close)(void* handle) = nullptr;
    const char* (*strerror)(int status) = nullptr;
    void (*set_output_bps)(void* handle, int bps) = nullptr;
    void (*set_output_color)(void* handle, int space) = nullptr;
    void (*set_no_auto_bright)(void* handle, int value) = nullptr;
    void (*set_user_mul)(void* handle, int index, float value) = nullptr;
    float (*get_cam_mul)(void* handle, int index) = nullptr;
    void (*set_gamma)(void* handle, int index, float value) = nullptr;
    // Optional: the memory open, used where the bytes are already read.
    int (*open_buffer)(void* handle, const void* data, size_t size) = nullptr;
    // The name the library was loaded by, so that a developing process loads the same one.
    std::string location;
};

struct CameraRawImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint16_t> samples;  // R, G, B per pixel, rows top to bottom
};

// The library names tried after the configured path, in order.
inline constexpr const char* kLibRawFallbackNames[] = {"libraw.so.20", "libraw_r.so.20"};

// Loads the configured path, or when that fails or none is configured, the fallback
// names in order. A library that loads but lacks an entry point makes LibRaw absent
// (the fallbacks are not tried then). Libraries are never unloaded.
std::optional<LibRawApi> load_libraw_from(const std::optional<std::string>& configured,
                                          std::span<const char* const> fallback_names);
// The process-wide cell: loaded on first use (CoreServices::libraw_path; when none
// is configured, ORVANE_LIBRAW, else "libraw.so" in the program's own folder when that
// file exists), then kept. True when LibRaw is there.
bool libraw_available();

// "camera RAW files need LibRaw, which is not installed with this copy of Orvane" and
// the other invalid-format errors of a development. Developed in the process that
// CoreServices::raw_developer names when it names one, else in this one.
Result<CameraRawImage> decode_raw_file(const std::filesystem::path& path);
Result<CameraRawImage> decode_raw_file_with(const LibRawApi& api, const std::filesystem::path& path);
// The same development of bytes already in memory, through LibRaw's memory open.
Result<CameraRawImage> decode_raw_bytes_with(const LibRawApi& api, std::span<const uint8_t> bytes);
// The same with a loader's result: none gives the not-installed error.
Result<CameraRawImage> decode_raw_file_using(const std::optional<LibRawApi>& api, const std::filesystem::path& path);

// decode_raw_file as an Rgb16 image without profile.
Result<DecodedImage> decode_raw_image(const std::filesystem::path& path);
Result<DecodedImage> camera_raw_to_decoded(CameraRawImage raw);

}  // namespace orvane
