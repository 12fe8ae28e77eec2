#pragma once
// Import Video To Layers: every how many frames and at most how many become layers of a
// new document named after the video.
#include <cstdint>
#include <string>

#include "app/dialog.h"

namespace orvane {

struct VideoImportChoice {
    std::string path;
    uint32_t every = 5;
    uint32_t max_frames = 30;
};

class ImportVideoDialog final : public Dialog {
public:
    explicit ImportVideoDialog(VideoImportChoice choice) : choice_(std::move(choice)) {}
    std::string_view id() const override { return "video_frames"; }
    std::string title() const override;
    JsonValue snapshot_values() const override;
    DialogAnswer draw(App& app) override;
    void commit(App& app) override;

private:
    VideoImportChoice choice_;
};

// "file.import.video_frames": the video chosen (the scripted answer in a scripted run,
// else the file dialog), then this dialog over it.
void choose_video_file(App& app);

// Reads the frames and opens them as a document: "Frame 1" … over a transparent
// "Layer 1". A failure is queued as a message box.
void import_video_frames(App& app, const VideoImportChoice& choice);

}  // namespace orvane
