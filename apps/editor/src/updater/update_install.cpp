/*
 * Carries an accepted offer through two threads, each ending in one message to its mailbox. The
 * first downloads and unpacks the package; the second swaps the files, writes the note, starts the
 * new build and waits for a marker file. Old and new build agree on that marker through a token
 * passed on the command line, which the new one turns back into the file name. A failure after the
 * swap rolls the files back before it is reported.
 */
#include "updater/update_install.h"

#include <chrono>
#include <fstream>
#include <system_error>
#include <thread>

#include "base/ending_threads.h"
#include "io/atomic_file.h"
#include "platform/child_process.h"
#include "platform/https_get.h"
#include "platform/system.h"
#include "update/private_folder.h"
#include "update/update_swap.h"
#include "updater/update_endpoint.h"

namespace orvane {

namespace fs = std::filesystem;

void start_update_download(const UpdateOffer& offer, std::shared_ptr<UpdateMailbox> mailbox) {
    // The offer and the mailbox are captured by value, since the thread outlives this call and the
    // app may drop its offer meanwhile.
    const auto run = [offer, mailbox] {
        platform::set_current_thread_name("orvane-update");
        const Result<UpdateEndpoint> endpoint = update_endpoint();
        if (!endpoint) return mailbox->send(UpdateDownloadFailed{endpoint.error().text()});
        const HttpsOptions https = endpoint->https;
        Result<DownloadedUpdate> got = download_update_package(
            offer.url, offer.asset, offer.build, [&https](std::string_view url) { return https_get(url, https); },
            endpoint->server);
        if (got) mailbox->send(std::move(got).value());
        else mailbox->send(UpdateDownloadFailed{got.error().text()});
    };
    if (const std::optional<std::string> no_thread = process_ending_threads().try_start(run))
        mailbox->send(UpdateDownloadFailed{*no_thread});
}

std::string report_install_failure(const fs::path& program_folder, const fs::path& download, const InstallTexts& texts,
                                   const std::string& detail) {
    std::error_code ec;
    fs::remove(program_folder / kUpdateStateFileName, ec);
    (void)clear_own_entry(download);
    return texts.failed + "\n\n" + detail;
}

std::string update_start_token() {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return "Orvane-update-" + std::to_string(ms > 0 ? ms : 0);
}

void write_update_confirmation(const fs::path& program_folder, const std::string& token) {
    std::string clean;
    // Separators and dots are dropped, so "../a1" becomes "a1" and names a file in the program
    // folder. A token from update_start_token passes unchanged, which matters because the waiting
    // side looks for the unfiltered name.
    for (char c : token)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-') clean += c;
    const std::string ok = "ok";
    (void)write_file_atomically(program_folder / (clean + ".ok"),
                                std::span(reinterpret_cast<const uint8_t*>(ok.data()), ok.size()));
}

void install_update_thread(const fs::path& program_folder, const DownloadedUpdate& download, const InstallTexts& texts,
                           const std::shared_ptr<UpdateMailbox>& mailbox) {
    const auto fail = [&](const std::string& detail) {
        mailbox->send(UpdateInstallFailed{report_install_failure(program_folder, download.folder, texts, detail)});
    };
    Result<SwapRecord> swap = set_aside_running_files(download.folder, download.files, program_folder);
    if (!swap) return fail(swap.error().text());
    // The note is written before the new build starts; if it cannot be written, the swap is undone
    // at once.
    if (const Status noted = write_update_state(program_folder, *swap, download.folder); !noted) {
        roll_back_update_swap(*swap);
        return fail(noted.error().text());
    }
    const std::string token = update_start_token();
    const fs::path marker = program_folder / (token + ".ok");
    std::optional<platform::ChildProcess> child =
        platform::ChildProcess::start(program_folder / std::string(kUpdateProgramName), {"--after-update", token});
    if (!child) {
        roll_back_update_swap(*swap);
        return fail(texts.not_started);
    }
    using namespace std::chrono;
    const auto start = steady_clock::now();
    for (;;) {
        if (steady_clock::now() - start >= seconds(30)) break;
        std::error_code ec;
        // The marker is looked for before the child's end, so a new build that confirmed and then
        // quit still counts as started. symlink_status looks at the entry itself and reports a
        // missing one without throwing.
        if (fs::exists(fs::symlink_status(marker, ec))) {
            fs::remove(marker, ec);
            child->release();
            mailbox->send(UpdateInstallStarted{});
            return;
        }
        if (child->ended()) break;
        std::this_thread::sleep_for(milliseconds(200));
    }
    // The new build must be gone before the files go back, because Windows does not let the file
    // of a running program be overwritten. This is reached after 30 s without a marker, or as soon
    // as the child ends without one.
    child->terminate();
    child->wait();
    roll_back_update_swap(*swap);
    fail(texts.not_started);
}

}  // namespace orvane
