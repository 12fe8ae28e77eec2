#include "io/flat/webp_file.h"

#include <webp/decode.h>
#include <webp/demux.h>
#include <webp/encode.h>

#include <cstring>

namespace orvane {

Result<DecodedImage> decode_webp(std::span<const uint8_t> bytes) {
    WebPData data{bytes.data(), bytes.size()};
    WebPDemuxer* demux = WebPDemux(&data);
    if (!demux) return CoreError::image("WebP: the file is damaged");
    struct Release {
        WebPDemuxer* d;
        ~Release() { WebPDemuxDelete(d); }
    } release{demux};
    WebPIterator frame;
    if (!WebPDemuxGetFrame(demux, 1, &frame)) return CoreError::image("WebP: the file holds no frame");
    struct ReleaseFrame {
        WebPIterator* f;
        ~ReleaseFrame() { WebPDemuxReleaseIterator(f); }
    } release_frame{&frame};
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(frame.fragment.bytes, frame.fragment.size, &features) != VP8_STATUS_OK)
        return CoreError::image("WebP: the file is damaged");
    // The format caps each side at 16383 pixels; a lossless stream whose prefix codes
    // hold a single symbol spends no bits per pixel, so the data bounds nothing more.
    const bool alpha = features.has_alpha != 0;
    auto img = allocate_decoded_image(uint32_t(features.width), uint32_t(features.height),
                                      alpha ? PixelLayout::Rgba8 : PixelLayout::Rgb8, kUnboundedData, 1);
    if (!img.ok()) return std::move(img).error();
    const int stride = features.width * (alpha ? 4 : 3);
    uint8_t* ok = alpha ? WebPDecodeRGBAInto(frame.fragment.bytes, frame.fragment.size, img->u8.data(),
                                             img->u8.size(), stride)
                        : WebPDecodeRGBInto(frame.fragment.bytes, frame.fragment.size, img->u8.data(),
                                            img->u8.size(), stride);
    if (!ok) return CoreError::image("WebP: the image data is damaged");
    WebPChunkIterator chunk;
    if (WebPDemuxGetChunk(demux, "ICCP", 1, &chunk)) {
        if (chunk.chunk.size > 0) img->icc_profile.emplace(chunk.chunk.bytes, chunk.chunk.bytes + chunk.chunk.size);
        WebPDemuxReleaseChunkIterator(&chunk);
    }
    return std::move(img).value();
}

Result<std::vector<uint8_t>> encode_webp_lossless(std::span<const uint8_t> samples, uint32_t width, uint32_t height,
                                                  uint32_t channels) {
    if (width == 0 || height == 0 || width > WEBP_MAX_DIMENSION || height > WEBP_MAX_DIMENSION)
        return CoreError::image("WebP: the image size is not supported (" + std::to_string(width) + " x " +
                                std::to_string(height) + ")");
    if (samples.size() < uint64_t(width) * height * channels) return CoreError::format("raster size mismatch");
    uint8_t* out = nullptr;
    const int stride = int(width * channels);
    const size_t n = channels == 4 ? WebPEncodeLosslessRGBA(samples.data(), int(width), int(height), stride, &out)
                                   : WebPEncodeLosslessRGB(samples.data(), int(width), int(height), stride, &out);
    if (n == 0 || !out) {
        WebPFree(out);
        return CoreError::image("WebP: encoding failed");
    }
    std::vector<uint8_t> bytes(out, out + n);
    WebPFree(out);
    return bytes;
}

}  // namespace orvane
