/*
 * Finishes an update at a later start by working through the state file in the program folder,
 * which notes the files set aside and the unpacked download folder. clean_up_after_update makes
 * one pass and then deletes the state file or rewrites it with what is left. retry_update_clean_up
 * repeats that pass and takes the state file's absence as the sign that the work is done.
 */
#include "update/update_clean_up.h"

#include <string>
#include <system_error>
#include <thread>

#include "base/file_bytes.h"
#include "base/json/json_tree.h"
#include "io/atomic_file.h"
#include "update/private_folder.h"
#include "update/update_state_file.h"

namespace orvane {

namespace fs = std::filesystem;

namespace {

// Only a folder of ours directly in the temporary folder, named as downloads are.
bool is_download_folder(const fs::path& folder) {
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    if (ec) return false;
    const fs::path normal = folder.lexically_normal();
    const std::string name = normal.filename().string();
    // rfind with position 0 matches only at the start of the name. The parent must equal the
    // temporary folder itself, so an entry deeper down is refused, and normalising first resolves
    // any ".." in the noted path.
    return normal.parent_path() == temp.lexically_normal() && name.rfind("Orvane-update-", 0) == 0;
}

}  // namespace

void clean_up_after_update(const fs::path& program_folder) {
    const fs::path state_path = program_folder / kUpdateStateFileName;
    Result<std::vector<uint8_t>> bytes = read_whole_file(state_path);
    if (!bytes) return;
    const JsonValue state = json_tree_of_text(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    JsonValue::Array remaining;
    // Anything but an object skips both steps and leaves `remaining` empty, so the state file is
    // deleted below.
    if (state.kind() == JsonValue::Kind::Object) {
        if (const JsonValue* old = state.find("old"); old && old->kind() == JsonValue::Kind::Array) {
            for (const JsonValue& entry : old->as_array()) {
                const std::optional<fs::path> file = set_aside_entry_path(program_folder, entry);
                // An entry that yields no path is dropped from the notes, not kept for another
                // pass.
                if (!file) continue;
                std::error_code ec;
                if (!fs::remove(*file, ec) || ec) remaining.push_back(entry);
            }
        }
        if (const JsonValue* unpacked = state.find("unpacked");
            unpacked && unpacked->kind() == JsonValue::Kind::String && is_download_folder(unpacked->as_string()))
            (void)clear_own_entry(unpacked->as_string());
    }
    std::error_code ec;
    if (remaining.empty()) {
        fs::remove(state_path, ec);
        return;
    }
    // Only "old" is written back, so the download folder is attempted in the first pass alone.
    const std::string text =
        json_tree_text(JsonValue::object({{"old", JsonValue::array(std::move(remaining))}}), JsonStyle::Compact);
    (void)write_file_atomically(state_path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool retry_update_clean_up(const fs::path& program_folder, std::chrono::milliseconds limit,
                           const RetryClock& clock) {
    using namespace std::chrono;
    const auto start = steady_clock::now();
    const auto elapsed = [&] {
        return clock.elapsed ? clock.elapsed() : duration_cast<milliseconds>(steady_clock::now() - start);
    };
    milliseconds wait(100);
    for (;;) {
        clean_up_after_update(program_folder);
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(program_folder / kUpdateStateFileName, ec))) return true;
        // The coming wait is counted before sleeping. With a limit of 1000 ms and passes that take
        // no time, the waits are 100, 200 and 400 ms; at 700 ms the next 800 would pass the limit,
        // so the fourth pass is the last. A limit under 100 ms still gets one pass.
        if (elapsed() + wait > limit) return false;
        if (clock.sleep) clock.sleep(wait);
        else std::this_thread::sleep_for(wait);
        wait = std::min(wait * 2, milliseconds(2000));
    }
}

}  // namespace orvane
