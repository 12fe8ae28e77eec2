/*
 * Turns the first frame of a WebP file into an 8-bit image, and raw samples into a lossless WebP
 * file. Decoding goes from cheap steps to costly ones: the demuxer opens the container and finds
 * the frame, the frame's own header gives size and alpha, and the picture is allocated and filled
 * last. The demuxer and the frame iterator are released by local guards on every return, while the
 * profile chunk and the encoder's buffer are released by hand.
 */
#include "io/flat/webp_file.h"

#include <webp/decode.h>
#include <webp/demux.h>
#include <webp/encode.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "base/memory_limits.h"
#include "io/flat/png_file.h"

namespace orvane {

namespace {

// The RIFF header claims more bytes than the file holds: it was cut short.
bool riff_cut_short(std::span<const uint8_t> b) {
    if (b.size() < 8) return true;
    // The little-endian size at bytes 4 to 7 leaves out the 8 bytes before its payload: 24 01 00
    // 00 (hex) claims 292, so the file must hold 300. The 64-bit sum cannot wrap.
    const uint64_t claimed = uint64_t(b[4]) | uint64_t(b[5]) << 8 | uint64_t(b[6]) << 16 | uint64_t(b[7]) << 24;
    return claimed + 8 > b.size();
}

bool decodes_at_small_scale(const uint8_t* data, size_t size) {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config) || WebPGetFeatures(data, size, &config.input) != VP8_STATUS_OK) return false;
    config.options.use_scaling = 1;
    // Each side is capped at 16 and never enlarged: 4000 x 10 is tried at 16 x 10, so the output
    // is at most 16 x 16 x 4 = 1024 bytes.
    config.options.scaled_width = std::min(config.input.width, 16);
    config.options.scaled_height = std::min(config.input.height, 16);
    config.output.colorspace = MODE_RGBA;
    const bool ok = WebPDecode(data, size, &config) == VP8_STATUS_OK;
    // libwebp allocates this output itself, so it is freed after a failed decode as well.
    WebPFreeDecBuffer(&config.output);
    return ok;
}

}  // namespace

Result<DecodedImage> decode_webp(std::span<const uint8_t> bytes) {
    // The demuxer points into `bytes` and makes no copy, so the span must outlive it and its
    // iterators.
    WebPData data{bytes.data(), bytes.size()};
    WebPDemuxer* demux = WebPDemux(&data);
    if (!demux)
        return CoreError::image(riff_cut_short(bytes) ? "WebP: the image data ends before the image"
                                                      : "WebP: the file is damaged");
    struct Release {
        WebPDemuxer* d;
        ~Release() { WebPDemuxDelete(d); }
    } release{demux};
    WebPIterator frame;
    // Frames are numbered from 1; 0 would ask for the last one.
    if (!WebPDemuxGetFrame(demux, 1, &frame)) return CoreError::image("WebP: the file holds no frame");
    // Declared after the demuxer's guard and so destroyed before it: the iterator must go while
    // the demuxer still exists.
    struct ReleaseFrame {
        WebPIterator* f;
        ~ReleaseFrame() { WebPDemuxReleaseIterator(f); }
    } release_frame{&frame};
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(frame.fragment.bytes, frame.fragment.size, &features) != VP8_STATUS_OK)
        return CoreError::image("WebP: the file is damaged");
    // The format caps each side at 16383 pixels; a lossless stream whose prefix codes
    // hold a single symbol spends no bits per pixel, so the data bounds nothing more. A
    // claim far beyond the bytes is decoded once at a small scale first, which touches
    // only the rows reached: a damaged stream is refused before the picture is allocated.
    const bool alpha = features.has_alpha != 0;
    const uint64_t claimed = uint64_t(features.width) * uint64_t(features.height) * (alpha ? 4 : 3);
    // Raw size is weighed against compressed size, and the trial decode runs only when the first
    // test holds, so a file with a plausible claim is decoded once.
    if (claimed > uint64_t(frame.fragment.size) * kDeflateMaxExpansion &&
        !decodes_at_small_scale(frame.fragment.bytes, frame.fragment.size))
        return CoreError::image("WebP: the file claims " + std::to_string(features.width) + " x " +
                                std::to_string(features.height) + " pixels; its " +
                                byte_size_text(frame.fragment.size) + " of image data do not hold them");
    auto img = allocate_decoded_image(uint32_t(features.width), uint32_t(features.height),
                                      alpha ? PixelLayout::Rgba8 : PixelLayout::Rgb8, kUnboundedData, 1);
    if (!img.ok()) return std::move(img).error();
    // Rows are packed without padding: 100 RGBA pixels take 400 bytes.
    const int stride = features.width * (alpha ? 4 : 3);
    uint8_t* ok = alpha ? WebPDecodeRGBAInto(frame.fragment.bytes, frame.fragment.size, img->u8.data(),
                                             img->u8.size(), stride)
                        : WebPDecodeRGBInto(frame.fragment.bytes, frame.fragment.size, img->u8.data(),
                                            img->u8.size(), stride);
    if (!ok) return CoreError::image("WebP: the image data is damaged");
    WebPChunkIterator chunk;
    // The profile is optional: an absent or empty chunk sets none and is no error. The iterator is
    // released only where a chunk was found.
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
    // Surplus samples are accepted and ignored; too few would make the encoder read past the span.
    if (samples.size() < uint64_t(width) * height * channels) return CoreError::format("raster size mismatch");
    uint8_t* out = nullptr;
    // The side limit checked above keeps this small: 16383 x 4 = 65532 fits an int.
    const int stride = int(width * channels);
    const size_t n = channels == 4 ? WebPEncodeLosslessRGBA(samples.data(), int(width), int(height), stride, &out)
                                   : WebPEncodeLosslessRGB(samples.data(), int(width), int(height), stride, &out);
    if (n == 0 || !out) {
        WebPFree(out);
        return CoreError::image("WebP: encoding failed");
    }
    // The result is copied because libwebp's buffer has to go back through WebPFree, which a
    // vector would not do.
    std::vector<uint8_t> bytes(out, out + n);
    WebPFree(out);
    return bytes;
}

}  // namespace orvane
