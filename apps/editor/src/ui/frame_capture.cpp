#include "ui/frame_capture.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>
#include <vector>

#include "io/atomic_file.h"
#include "io/flat/png_file.h"
#include "base/numeric.h"

namespace orvane {

uint32_t capture_extent(float points) {
    if (!(points > 0)) return 0;
    return saturate_cast<uint32_t>(double(points));
}

Result<RgbaImage> capture_frame(const ImDrawData& draw_data, const TextureStore& store, float width_points,
                                float height_points) {
    return render_paint_list(draw_data, store, capture_extent(width_points), capture_extent(height_points));
}

Status save_captured_image(const RgbaImage& image, const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext != ".png") {
        return CoreError::image("cannot save an image as \"" + (ext.empty() ? path.filename().string() : ext) +
                                "\": only .png is supported");
    }
    if (image.rgba.size() != size_t(image.width) * image.height * 4)
        return CoreError::format("raster size mismatch");
    PngEncodeInput in;
    in.width = image.width;
    in.height = image.height;
    in.channels = 4;
    in.samples8 = image.rgba;
    // Snapshots are written on every scripted run and read by programs: fast deflate.
    auto bytes = encode_png(in, PngCompression::Fast);
    ORVANE_TRY(bytes);
    return write_file_atomically(path, *bytes);
}

}  // namespace orvane
