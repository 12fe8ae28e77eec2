#pragma once
// What a windowless run offers its frames in place of the window: no title, no close, one
// pixel per point, the dropped files it is given, and textures in the rasteriser's store.
#include <memory>
#include <string>
#include <vector>

#include "base/result.h"
#include "platform/gui_shell.h"
#include "ui/windowless_textures.h"

namespace orvane {

class WindowlessHost final : public platform::ShellHost {
public:
    // Readies the current toolkit context for windowless frames: no ini or log file, the
    // widget keys, the interface fonts and style, the font atlas built under id 1 and
    // loaded into the store.
    Status start_toolkit();

    void request_close() override {}
    bool close_requested() const override { return false; }
    void cancel_close() override {}
    void set_title(const std::string&) override {}
    void minimise() override {}
    // A windowless run starts maximised, as the window does.
    bool maximised() const override { return maximised_; }
    void set_maximised(bool on) override { maximised_ = on; }
    void request_repaint() override {}
    float pixels_per_point() const override { return 1.f; }
    const std::vector<std::string>& dropped_files() const override { return dropped; }
    std::shared_ptr<platform::TextureHost> textures() const override { return texture_host; }
    std::vector<std::string> dropped;
    std::shared_ptr<WindowlessTextureHost> texture_host = std::make_shared<WindowlessTextureHost>();

private:
    bool maximised_ = true;
};

}  // namespace orvane
