/*
 * Gets the update manifest and turns the outcome, good or bad, into one UpdateMessage, left in a
 * mailbox that the frame reads through app.update.receiver. An ordinary run resolves the endpoint,
 * fetches and selects on a thread, which is given the mailbox but not App. A test run with a
 * manifest file does the same selection on the calling thread and fills the mailbox before handing
 * it over, so both answers are taken alike.
 */
#include "updater/update_check.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "app/app.h"
#include "base/ending_threads.h"
#include "base/text/text_lookup.h"
#include "platform/build_info.h"
#include "platform/https_get.h"
#include "platform/system.h"
#include "update/update_manifest.h"
#include "update/update_server.h"
#include "updater/update_endpoint.h"

namespace orvane {

namespace {

// An offer counts only when its build is above the running one: with build 120 running, 119 and
// 120 give up to date and 121 gives the offer.
UpdateMessage message_for_manifest(std::span<const uint8_t> bytes, bool vietnamese, const UpdateServer& server) {
    Result<UpdateOffer> offer = select_update_for_this_machine(bytes, this_update_machine(vietnamese), server);
    if (!offer) return UpdateCheckFailed{offer.error().text()};
    if (offer->build <= running_build()) return UpdateUpToDate{};
    return std::move(offer).value();
}

void run_update_check(const std::shared_ptr<UpdateMailbox>& mailbox, bool vietnamese) {
    const Result<UpdateEndpoint> endpoint = update_endpoint();
    if (!endpoint) {
        mailbox->send(UpdateCheckFailed{endpoint.error().text()});
        return;
    }
    HttpsOptions https = endpoint->https;
    https.max_body_bytes = kMaxUpdateManifestBytes;
    // A server that does not answer would hold the program's end for a minute.
    https.stop = [] { return process_ending_threads().ending(); };
    Result<std::vector<uint8_t>> body = https_get(update_manifest_address(endpoint->server), https);
    if (!body) {
        mailbox->send(UpdateCheckFailed{body.error().text()});
        return;
    }
    mailbox->send(message_for_manifest(*body, vietnamese, endpoint->server));
}

// The test run's stand-in for the server's answer: the file read as the body would be,
// refused once it grows past the manifest's limit.
Result<std::vector<uint8_t>> read_manifest_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return CoreError::message(std::strerror(errno));
    // One byte more than the limit is asked for: a file of exactly the limit passes, while a
    // longer one fills the buffer and is refused without being read to its end.
    std::vector<uint8_t> bytes(kMaxUpdateManifestBytes + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    // A file shorter than the buffer sets the end and fail bits but not bad, so a short read is no
    // error here.
    if (in.bad()) return CoreError::message(std::strerror(errno));
    if (uint64_t(in.gcount()) > kMaxUpdateManifestBytes) return CoreError::message(std::string(kBodyTooLargeText));
    bytes.resize(size_t(in.gcount()));
    return bytes;
}

}  // namespace

bool is_update_test_run(const App& app) {
    if (app.run.settings_frozen) return true;
    if (update_server_named()) return false;
    return app.run.settings.test_run || platform::env_var("ORVANE_SETTINGS_DIR").has_value();
}

void start_update_check(App& app, bool manual) {
    const bool vietnamese = is_vietnamese_ui();
    if (!is_update_test_run(app)) {
        // A receiver is set while a thread's message is still awaited; starting again would
        // replace its mailbox and lose that message.
        if (app.update.receiver || app.update.offer) return;
        auto mailbox = std::make_shared<UpdateMailbox>();
        // The thread shares ownership of the mailbox, and a failure to start goes into the same
        // one, so the reader needs no separate path for it.
        if (const std::optional<std::string> no_thread = process_ending_threads().try_start([mailbox, vietnamese] {
                platform::set_current_thread_name("orvane-update");
                run_update_check(mailbox, vietnamese);
            }))
            mailbox->send(UpdateCheckFailed{*no_thread});
        app.update.receiver = std::move(mailbox);
        app.update.check_manual = manual;
        return;
    }
    const std::optional<std::string> manifest = platform::env_var("ORVANE_UPDATE_MANIFEST");
    if (manifest && manual) {
        const Result<std::vector<uint8_t>> bytes = read_manifest_file(*manifest);
        UpdateMessage message = bytes ? message_for_manifest(*bytes, vietnamese, UpdateServer{})
                                      : UpdateMessage{UpdateCheckFailed{bytes.error().text()}};
        auto mailbox = std::make_shared<UpdateMailbox>();
        mailbox->send(std::move(message));
        app.update.receiver = std::move(mailbox);
        app.update.check_manual = manual;
        return;
    }
    app.update.status = "test run: not checked";
    if (manual) app.queue_message(translate("Updates are not checked in test runs."));
}

}  // namespace orvane
