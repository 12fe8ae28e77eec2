#pragma once
// The download and install threads of an accepted offer, and the new build's word that
// it came up.
#include <filesystem>
#include <memory>
#include <string>

#include "app/update_state.h"

namespace orvane {

// Fetches, checks and unpacks the offered package; sends the folder or the failure.
void start_update_download(const UpdateOffer& offer, std::shared_ptr<UpdateMailbox> mailbox);

struct InstallTexts {
    std::string failed;      // "The update could not be installed." (translated)
    std::string not_started;  // the new build did not confirm (translated)
};

// Swaps the program folder's files for the downloaded ones, notes what was set aside,
// starts the new build with --after-update and waits up to 30 s for its word; without
// it the new build is ended and the old files are put back. Sends started or the text.
void install_update_thread(const std::filesystem::path& program_folder, const DownloadedUpdate& download,
                           const InstallTexts& texts, const std::shared_ptr<UpdateMailbox>& mailbox);

// Removes the note and the download, then "The update could not be installed.", a blank
// line and the detail.
std::string report_install_failure(const std::filesystem::path& program_folder, const std::filesystem::path& download,
                                   const InstallTexts& texts, const std::string& detail);

// The start token: "Orvane-update-" and the milliseconds since 1970 (0 before it).
std::string update_start_token();

// The marker the new build writes beside itself: the token's letters, digits and '-'
// only, then ".ok", holding "ok". Errors are ignored.
void write_update_confirmation(const std::filesystem::path& program_folder, const std::string& token);

}  // namespace orvane
