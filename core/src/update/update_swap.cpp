/*
 * Swaps files into the program folder one name at a time and records each step once it has
 * succeeded. For each name the missing folders are made, a file already there is renamed out of
 * the way, and the new one is copied in. The first failure stops the loop and hands the record so
 * far to the roll-back, which works from that record alone. A caller that keeps the returned
 * record can undo a completed swap the same way.
 */
#include "update/update_swap.h"

#include <system_error>

#include "update/private_folder.h"

namespace orvane {

namespace fs = std::filesystem;

namespace {

// Looks at the link itself, so a link whose target is gone still counts as something.
bool something_at(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

CoreError swap_error(const fs::path& target, const std::string& text) {
    return CoreError::message(target.string() + ": " + text);
}

// Makes the missing folders from `root` down to `folder`, noting each one made.
std::error_code make_folders(const fs::path& root, const fs::path& folder, std::vector<fs::path>& made) {
    std::error_code ec;
    fs::path at = root;
    for (const fs::path& part : folder.lexically_relative(root)) {
        at /= part;
        // create_directory returns false without an error for a folder that already exists, so
        // only new folders enter the record and a roll-back leaves the older ones alone.
        if (fs::create_directory(at, ec)) made.push_back(at);
        if (ec) return ec;
    }
    return ec;
}

}  // namespace

std::optional<fs::path> free_set_aside_name(const fs::path& target) {
    fs::path first = target;
    // += extends the file name itself, "app.so" to "app.so.old"; /= would add a path part.
    first += ".old";
    if (!something_at(first)) return first;
    for (int i = 1; i <= 999; ++i) {
        fs::path numbered = target;
        numbered += "." + std::to_string(i) + ".old";
        if (!something_at(numbered)) return numbered;
    }
    return std::nullopt;
}

Result<SwapRecord> set_aside_running_files(const fs::path& download_folder, const std::vector<std::string>& names,
                                           const fs::path& program_folder) {
    SwapRecord swap;
    for (const std::string& name : names) {
        const fs::path source = download_folder / name;
        const fs::path target = program_folder / name;
        std::error_code ec;
        // Undoes the earlier names too, not only the one that failed, before the error is built.
        const auto fail = [&](const std::string& text) -> Result<SwapRecord> {
            roll_back_update_swap(swap);
            return swap_error(target, text);
        };
        if (target.parent_path() != program_folder) {
            ec = make_folders(program_folder, target.parent_path(), swap.made_folders);
            if (ec) return fail(file_system_error(ec).text());
        }
        if (something_at(target)) {
            const std::optional<fs::path> aside = free_set_aside_name(target);
            if (!aside) return fail("no free .old name");
            // The renamed file stays the same file on disk, so a process running from it keeps its
            // contents; copying over it in place would change them underneath.
            fs::rename(target, *aside, ec);
            if (ec) return fail(file_system_error(ec).text());
            // Recorded before the copy, so that a failed copy still gets its old file moved back.
            swap.set_aside.emplace_back(target, *aside);
        }
        fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
        if (ec) return fail(file_system_error(ec).text());
        swap.placed.push_back(target);
    }
    return swap;
}

void roll_back_update_swap(const SwapRecord& swap) {
    std::error_code ec;
    // Only files that replaced nothing are removed here; the others are dealt with below, together
    // with their old versions.
    for (const fs::path& placed : swap.placed) {
        bool replaced_one = false;
        for (const auto& pair : swap.set_aside)
            if (pair.first.lexically_normal() == placed.lexically_normal()) replaced_one = true;
        if (!replaced_one) fs::remove(placed, ec);
    }
    for (const auto& [target, aside] : swap.set_aside) {
        // The target may be absent if its copy never began; remove treats that as no error.
        fs::remove(target, ec);
        fs::rename(aside, target, ec);
    }
    // Children before their parents; a folder that holds anything else stays (remove
    // takes only an empty one).
    for (auto folder = swap.made_folders.rbegin(); folder != swap.made_folders.rend(); ++folder) fs::remove(*folder, ec);
}

}  // namespace orvane
