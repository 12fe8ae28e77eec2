/*
 * Decodes a video file into RGBA pictures through FFmpeg functions looked up at run time.
 * read_video_frames() loads the libraries and hands the path to a Reader, which opens the file,
 * picks a video stream and feeds its packets to the decoder. After each packet of that stream,
 * receive_frames() takes out whatever pictures are ready, and keep() converts the chosen ones and
 * appends them to out_. Any error ends the whole reading, and the frames gathered so far are
 * dropped. The smart pointers free through the same function table, so load_ffmpeg() has to
 * succeed before a Reader is used.
 */
#include "platform/video_frames.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "platform/shared_library.h"

namespace orvane::platform {

namespace {

// FFmpeg is loaded the first time a video is read.
struct Ffmpeg {
    decltype(&::av_strerror) av_strerror = nullptr;
    decltype(&::av_frame_alloc) av_frame_alloc = nullptr;
    decltype(&::av_frame_free) av_frame_free = nullptr;
    decltype(&::av_frame_unref) av_frame_unref = nullptr;
    decltype(&::av_log_set_level) av_log_set_level = nullptr;
    decltype(&::avcodec_free_context) avcodec_free_context = nullptr;
    decltype(&::av_packet_free) av_packet_free = nullptr;
    decltype(&::avcodec_alloc_context3) avcodec_alloc_context3 = nullptr;
    decltype(&::avcodec_parameters_to_context) avcodec_parameters_to_context = nullptr;
    decltype(&::avcodec_open2) avcodec_open2 = nullptr;
    decltype(&::av_packet_alloc) av_packet_alloc = nullptr;
    decltype(&::avcodec_send_packet) avcodec_send_packet = nullptr;
    decltype(&::av_packet_unref) av_packet_unref = nullptr;
    decltype(&::avcodec_receive_frame) avcodec_receive_frame = nullptr;
    decltype(&::avformat_close_input) avformat_close_input = nullptr;
    decltype(&::avformat_open_input) avformat_open_input = nullptr;
    decltype(&::avformat_find_stream_info) avformat_find_stream_info = nullptr;
    decltype(&::av_find_best_stream) av_find_best_stream = nullptr;
    decltype(&::av_read_frame) av_read_frame = nullptr;
    decltype(&::sws_freeContext) sws_freeContext = nullptr;
    decltype(&::sws_getCachedContext) sws_getCachedContext = nullptr;
    decltype(&::sws_scale) sws_scale = nullptr;
};

// Adjacent literals join into one name: "avcodec" with a major version of 60 gives
// "libavcodec.so.60". AV_STRINGIFY expands the version macro before quoting it.
#define ORVANE_SONAME(lib, major) "lib" lib ".so." AV_STRINGIFY(major)

Ffmpeg& ff() {
    static Ffmpeg api;
    return api;
}

// The four libraries and their entry points once; why they did not load, else empty.
const std::string& load_ffmpeg() {
    Ffmpeg& api = ff();
    // The sonames carry the major versions of the headers compiled against. That matters beyond
    // the function types: Reader touches fields of AVFrame, AVPacket and AVCodecContext directly,
    // and their layout is only kept within a major version.
    static SharedLibrary avutil(ORVANE_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR));
    static SharedLibrary avcodec(ORVANE_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR));
    static SharedLibrary avformat(ORVANE_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR));
    static SharedLibrary swscale(ORVANE_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR));
    // Runs once; a failure is remembered and returned to later callers without another attempt.
    static const std::string error = [&] {
        avutil.bind(api.av_strerror, "av_strerror");
        avutil.bind(api.av_frame_alloc, "av_frame_alloc");
        avutil.bind(api.av_frame_free, "av_frame_free");
        avutil.bind(api.av_frame_unref, "av_frame_unref");
        avutil.bind(api.av_log_set_level, "av_log_set_level");
        avcodec.bind(api.avcodec_free_context, "avcodec_free_context");
        // The prefix does not tell the library: the av_packet functions belong to libavcodec, and
        // av_read_frame and av_find_best_stream to libavformat.
        avcodec.bind(api.av_packet_free, "av_packet_free");
        avcodec.bind(api.avcodec_alloc_context3, "avcodec_alloc_context3");
        avcodec.bind(api.avcodec_parameters_to_context, "avcodec_parameters_to_context");
        avcodec.bind(api.avcodec_open2, "avcodec_open2");
        avcodec.bind(api.av_packet_alloc, "av_packet_alloc");
        avcodec.bind(api.avcodec_send_packet, "avcodec_send_packet");
        avcodec.bind(api.av_packet_unref, "av_packet_unref");
        avcodec.bind(api.avcodec_receive_frame, "avcodec_receive_frame");
        avformat.bind(api.avformat_close_input, "avformat_close_input");
        avformat.bind(api.avformat_open_input, "avformat_open_input");
        avformat.bind(api.avformat_find_stream_info, "avformat_find_stream_info");
        avformat.bind(api.av_find_best_stream, "av_find_best_stream");
        avformat.bind(api.av_read_frame, "av_read_frame");
        swscale.bind(api.sws_freeContext, "sws_freeContext");
        swscale.bind(api.sws_getCachedContext, "sws_getCachedContext");
        swscale.bind(api.sws_scale, "sws_scale");
        // The first library with an error is the one reported, in this order: if avcodec and
        // swscale both fail, the text is avcodec's.
        for (const SharedLibrary* lib : {&avutil, &avcodec, &avformat, &swscale})
            if (!lib->ok()) return lib->error();
        return std::string();
    }();
    return error;
}

// Turns an FFmpeg error code into text. It calls through the table itself, so it cannot describe a
// failure to load the libraries; that text comes from load_ffmpeg().
std::string av_text(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    ff().av_strerror(code, buf, sizeof buf);
    return buf;
}

// FFmpeg's free functions here take the address of a pointer and null it. They get the address of
// the parameter, a local copy, which suffices because unique_ptr has already let go of its own.
// ScaleCloser differs, as sws_freeContext takes the plain pointer.
struct FormatCloser {
    void operator()(AVFormatContext* c) const { ff().avformat_close_input(&c); }
};
struct CodecCloser {
    void operator()(AVCodecContext* c) const { ff().avcodec_free_context(&c); }
};
struct PacketCloser {
    void operator()(AVPacket* p) const { ff().av_packet_free(&p); }
};
struct FrameCloser {
    void operator()(AVFrame* f) const { ff().av_frame_free(&f); }
};
struct ScaleCloser {
    void operator()(SwsContext* s) const { ff().sws_freeContext(s); }
};

// Holds the state of one reading. Use a new Reader for each file: sample_ and out_ are not reset
// at the start of read().
class Reader {
public:
    // A step of 0 is raised to 1, because receive_frames() takes a remainder by it.
    Reader(uint32_t every, uint32_t max_frames, uint64_t memory_limit)
        : every_(std::max<uint32_t>(every, 1)), max_frames_(max_frames), memory_limit_(memory_limit) {}

    std::variant<VideoFrames, VideoReadError> read(const std::filesystem::path& path) {
        AVFormatContext* format = nullptr;
        if (int rc = ff().avformat_open_input(&format, path.c_str(), nullptr, nullptr); rc < 0)
            return VideoReadError{"open", av_text(rc)};
        // Ownership is taken only after success: on failure avformat_open_input has freed the
        // context itself.
        format_.reset(format);
        if (int rc = ff().avformat_find_stream_info(format, nullptr); rc < 0) return VideoReadError{"open", av_text(rc)};
        const AVCodec* codec = nullptr;
        // Also fills `codec` with a decoder for the chosen stream. The two -1 arguments ask for no
        // particular stream and no related one.
        const int stream = ff().av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        if (stream < 0) {
            if (stream == AVERROR_DECODER_NOT_FOUND) return VideoReadError{"no decoder for this video", av_text(stream)};
            return VideoReadError{"no video stream", av_text(stream)};
        }
        stream_ = stream;
        codec_.reset(ff().avcodec_alloc_context3(codec));
        if (!codec_) return VideoReadError{"no decoder for this video", av_text(AVERROR(ENOMEM))};
        // The stream's parameters, such as size and codec data, must be in the context before the
        // decoder is opened.
        if (int rc = ff().avcodec_parameters_to_context(codec_.get(), format->streams[stream]->codecpar); rc < 0)
            return VideoReadError{"no decoder for this video", av_text(rc)};
        if (int rc = ff().avcodec_open2(codec_.get(), codec, nullptr); rc < 0)
            return VideoReadError{"no decoder for this video", av_text(rc)};
        const int w = codec_->width, h = codec_->height;
        // A size outside 1 to 30000 returns an error with both texts empty, as no FFmpeg call
        // failed. The bound also keeps the int row stride in keep() small: at most 30000 × 4 =
        // 120000 bytes.
        if (w < 1 || h < 1 || w > 30000 || h > 30000) return VideoReadError{};
        out_.width = uint32_t(w);
        out_.height = uint32_t(h);
        packet_.reset(ff().av_packet_alloc());
        frame_.reset(ff().av_frame_alloc());
        if (!packet_ || !frame_) return VideoReadError{"decode", av_text(AVERROR(ENOMEM))};

        // With max_frames 0, neither this loop nor the flush below runs, and the empty result is
        // reported as an error.
        while (out_.frames.size() < max_frames_) {
            const int rc = ff().av_read_frame(format, packet_.get());
            if (rc == AVERROR_EOF) break;
            if (rc < 0) return VideoReadError{"decode", av_text(rc)};
            // Noted before the unref, which resets the packet's fields.
            const bool ours = packet_->stream_index == stream_;
            int sent = ours ? ff().avcodec_send_packet(codec_.get(), packet_.get()) : 0;
            // The decoder holds its own reference to data it still needs, so the packet can be
            // emptied at once. This also covers packets of other streams, such as sound, which are
            // read and skipped.
            ff().av_packet_unref(packet_.get());
            if (sent < 0 && sent != AVERROR(EAGAIN)) return VideoReadError{"decode", av_text(sent)};
            if (ours)
                if (auto failed = receive_frames()) return *failed;
        }
        if (out_.frames.size() < max_frames_) {
            // The decoder's last frames.
            ff().avcodec_send_packet(codec_.get(), nullptr);
            // The null packet puts the decoder into draining, so that it gives up pictures it held
            // back for reordering. This is skipped once enough frames are kept.
            if (auto failed = receive_frames()) return *failed;
        }
        if (out_.frames.empty()) return VideoReadError{};
        return std::move(out_);
    }

private:
    // Takes pictures until the decoder wants more input (EAGAIN), is fully drained (EOF) or
    // max_frames_ is reached. The first two are normal ends, and nullopt means no error. Emptying
    // the decoder after each packet leaves it room for the next.
    std::optional<VideoReadError> receive_frames() {
        while (out_.frames.size() < max_frames_) {
            const int rc = ff().avcodec_receive_frame(codec_.get(), frame_.get());
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return std::nullopt;
            if (rc < 0) return VideoReadError{"decode", av_text(rc)};
            // Counts every decoded picture, kept or not, and runs on across calls: with every_ =
            // 3, pictures 0, 3, 6 and so on are kept.
            const uint64_t n = sample_++;
            if (n % every_ == 0)
                if (auto failed = keep(*frame_)) return failed;
            ff().av_frame_unref(frame_.get());
        }
        return std::nullopt;
    }

    // Converts one decoded picture to tightly packed RGBA and appends it to out_, or returns why
    // it could not.
    std::optional<VideoReadError> keep(const AVFrame& frame) {
        // Widened to 64 bits before multiplying. At 1920 × 1080 a frame takes 8294400 bytes, so a
        // limit of 20000000 admits two; a third would need 24883200 and fails the whole reading,
        // without returning the first two.
        const uint64_t bytes = uint64_t(out_.width) * out_.height * 4;
        // Stop before the kept frames pass what memory holds.
        if ((out_.frames.size() + 1) * bytes > memory_limit_) return VideoReadError{};
        // All kept pictures share the one width and height in out_, so a stream that changes size
        // midway is refused, not rescaled.
        if (frame.width != int(out_.width) || frame.height != int(out_.height))
            return VideoReadError{"frame size", av_text(AVERROR_INVALIDDATA)};
        // sws_getCachedContext returns the old context if the settings still match, else frees it
        // and makes another. Hence release(): were scale_ still the owner, reset() could free the
        // old one a second time. The pixel format is passed each time, so a change of format
        // midway gets a fitting context.
        scale_.reset(ff().sws_getCachedContext(scale_.release(), frame.width, frame.height, AVPixelFormat(frame.format),
                                          frame.width, frame.height, AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr,
                                          nullptr));
        if (!scale_) return VideoReadError{"decode", av_text(AVERROR(EINVAL))};
        std::vector<uint8_t> rgba(size_t(bytes), 0);
        // RGBA is a packed format, so only the first plane and stride are used; rows follow each
        // other without padding.
        uint8_t* planes[4] = {rgba.data(), nullptr, nullptr, nullptr};
        int strides[4] = {int(out_.width) * 4, 0, 0, 0};
        ff().sws_scale(scale_.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);
        // Every fourth byte from index 3 is alpha; it is overwritten so that a video with
        // transparency also comes out opaque.
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        out_.frames.push_back(std::move(rgba));
        return std::nullopt;
    }

    uint32_t every_, max_frames_;
    uint64_t memory_limit_;
    int stream_ = -1;
    uint64_t sample_ = 0;
    VideoFrames out_;
    // Members are destroyed in reverse order, so the scaler, frame, packet and decoder go before
    // the file context they were set up from.
    std::unique_ptr<AVFormatContext, FormatCloser> format_;
    std::unique_ptr<AVCodecContext, CodecCloser> codec_;
    std::unique_ptr<AVPacket, PacketCloser> packet_;
    std::unique_ptr<AVFrame, FrameCloser> frame_;
    std::unique_ptr<SwsContext, ScaleCloser> scale_;
};

}  // namespace

std::variant<VideoFrames, VideoReadError> read_video_frames(const std::filesystem::path& path, uint32_t every,
                                                            uint32_t max_frames, uint64_t memory_limit) {
    // Comes before any use of ff(), whose pointers are null until then. A missing library is
    // reported under the step "open", with the loader's text.
    if (const std::string& missing = load_ffmpeg(); !missing.empty()) return VideoReadError{"open", missing};
    // FFmpeg's log level is one setting for the whole process, so this also silences its messages
    // outside this reading.
    ff().av_log_set_level(AV_LOG_QUIET);
    Reader reader(every, max_frames, memory_limit);
    return reader.read(path);
}

}  // namespace orvane::platform
