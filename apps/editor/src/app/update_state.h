#pragma once
// The updater's side of the application state: the pending offer, the status text and
// the one-message mailbox of the background thread that runs now (check, download or
// install). Touched only on the GUI thread; the thread holds only its mailbox.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "update/update_offer.h"
#include "update/update_package.h"

#include "platform/frame_wake.h"

namespace orvane {

struct UpdateUpToDate {};
struct UpdateCheckFailed { std::string text; };
struct UpdateDownloadFailed { std::string text; };
struct UpdateInstallStarted {};
struct UpdateInstallFailed { std::string text; };

using UpdateMessage = std::variant<UpdateOffer, UpdateUpToDate, UpdateCheckFailed, DownloadedUpdate,
                                   UpdateDownloadFailed, UpdateInstallStarted, UpdateInstallFailed>;

// Each updater thread sends exactly one message; the frame takes it without waiting.
// A mailbox nobody reads any more (its receiver was dropped) keeps the message unread.
class UpdateMailbox {
public:
    void send(UpdateMessage message) {
        {
            std::lock_guard lock(mutex_);
            message_ = std::move(message);
        }
        platform::wake_frame_loop();
    }
    std::optional<UpdateMessage> take() {
        std::lock_guard lock(mutex_);
        std::optional<UpdateMessage> out = std::move(message_);
        message_.reset();
        return out;
    }

private:
    std::mutex mutex_;
    std::optional<UpdateMessage> message_;
};

struct UpdateState {
    std::shared_ptr<UpdateMailbox> receiver;  // while a check, download or install runs
    std::optional<UpdateOffer> offer;
    std::optional<std::string> status;  // not translated
    bool check_manual = false;
    bool downloading = false;
    bool installing = false;
};

}  // namespace orvane
