/*
 * Tries the update swap on real files while a second copy of the program runs from the folder
 * being updated. run_swap_switches picks the role from the arguments: the test itself, or the copy
 * that holds the files. The two processes signal through files: the copy writes one once it holds
 * the library, and the test writes another to let it quit. In between, the test swaps, rolls back,
 * swaps again and cleans up, printing a line for each check.
 */
#include "updater/swap_self_test.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

#include "platform/child_process.h"
#include "update/update_clean_up.h"
#include "update/update_package.h"
#include "update/update_swap.h"

namespace orvane {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLibraryName = "libraw.so";

// An empty result means the file could not be opened; an empty file gives an empty string, so the
// two stay distinct.
std::optional<std::string> read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool write_text(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing first brings out write errors that would otherwise still sit in the buffer.
    return bool(out.flush());
}

bool present(const fs::path& path) {
    std::error_code ec;
    // The link itself is looked at, so a dangling symbolic link counts as present. A status that
    // cannot be read counts as absent.
    return fs::exists(fs::symlink_status(path, ec));
}

// The condition is tested before the clock, so one that already holds succeeds without sleeping,
// and it gets a last test after the final sleep.
template <class Done>
bool poll(std::chrono::milliseconds step, std::chrono::seconds limit, Done done) {
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
        if (std::chrono::steady_clock::now() - start >= limit) return false;
        std::this_thread::sleep_for(step);
    }
    return true;
}

bool refuses_writing(const fs::path& path) {
    // Opened without truncating or creating, so the probe leaves the file unchanged. Linux refuses
    // to open a running program's file for writing.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return true;
    ::close(fd);
    return false;
}

struct Checks {
    int failed = 0;
    void line(bool pass, const std::string& what) {
        if (!pass) ++failed;
        std::printf("%s %s\n", pass ? "PASS" : "FAIL", what.c_str());
        // Flushed line by line, so the results so far are visible even if a later step hangs.
        std::fflush(stdout);
    }
};

bool folder_is_new_or_empty(const fs::path& folder) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(folder, ec);
    if (!fs::exists(st)) return true;
    // A symbolic link to a folder is refused, since the status above does not follow links.
    return fs::is_directory(st) && fs::is_empty(folder, ec) && !ec;
}

std::optional<fs::path> running_executable() {
    std::error_code ec;
    // On Linux this link names the file the process was started from.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    return exe;
}

}  // namespace

// No value means the arguments are not one of these switches, with exactly its number of
// arguments, and the caller carries on; otherwise the value is the exit code.
std::optional<int> run_swap_switches(const std::vector<std::string>& args) {
    if (args.size() == 2 && args[0] == "--check-swap-in-use") return run_swap_self_test(args[1]);
    if (args.size() == 4 && args[0] == "--check-swap-hold") return run_swap_hold(args[1], args[2], args[3]);
    return std::nullopt;
}

// Returns 0 when every check passed, 1 when one failed, and 2 when the test could not be set up.
int run_swap_self_test(const fs::path& folder) {
    if (!folder_is_new_or_empty(folder)) {
        std::fprintf(stderr, "%s must be a new or empty folder\n", folder.string().c_str());
        return 2;
    }
    // app plays the installed program and new the unpacked update.
    const fs::path app = folder / "app";
    const fs::path fresh = folder / "new";
    const std::string program(kUpdateProgramName);
    const std::vector<std::string> names = {program, kLibraryName};
    std::string original_program, original_library;
    try {
        fs::create_directories(app);
        fs::create_directories(fresh);
        const std::optional<fs::path> exe = running_executable();
        if (!exe) throw std::runtime_error("the running program's path cannot be read");
        fs::copy_file(*exe, app / program, fs::copy_options::overwrite_existing);
        const fs::path library = exe->parent_path() / kLibraryName;
        // Without a library beside the program a second copy of it stands in.
        fs::copy_file(present(library) ? library : *exe, app / kLibraryName, fs::copy_options::overwrite_existing);
        // Each new file holds only a short text such as "new libraw.so", so comparing contents
        // tells which version is in place.
        for (const std::string& name : names)
            if (!write_text(fresh / name, "new " + name)) throw std::runtime_error((fresh / name).string() + ": cannot be written");
        // Kept in memory, because the files themselves are about to be moved.
        original_program = read_text(app / program).value_or("");
        original_library = read_text(app / kLibraryName).value_or("");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    const fs::path held = folder / "held.ok";
    const fs::path release = folder / "release";
    std::string error;
    std::optional<platform::ChildProcess> copy = platform::ChildProcess::start(
        app / program, {"--check-swap-hold", (app / kLibraryName).string(), held.string(), release.string()}, &error);
    if (!copy) {
        std::fprintf(stderr, "could not start the copy: %s\n", error.c_str());
        return 2;
    }

    Checks checks;
    const auto no_old_files = [&] { return !present(app / (program + ".old")) && !present(app / (std::string(kLibraryName) + ".old")); };
    // A file that cannot be read compares unequal to any text, so it fails the check.
    const auto holds = [&](const std::string& a, const std::string& b) {
        return read_text(app / program) == a && read_text(app / kLibraryName) == b;
    };
    // A failed check is counted and the run goes on, so one run reports on all the later steps as
    // well.
    checks.line(poll(std::chrono::milliseconds(50), std::chrono::seconds(20), [&] { return present(held); }),
                "a copy of Orvane runs from app/ and holds app/" + std::string(kLibraryName));
    checks.line(refuses_writing(app / program), program + " cannot be written while it runs");

    // This first swap is made only to be undone; the check after it confirms that the second
    // starts from the original files.
    Result<SwapRecord> first = set_aside_running_files(fresh, names, app);
    if (!first) {
        checks.line(false, "swap while held (for the roll back): " + first.error().text());
    } else {
        roll_back_update_swap(*first);
        checks.line(holds(original_program, original_library) && no_old_files(), "roll back while held puts both files back");
    }
    Result<SwapRecord> second = set_aside_running_files(fresh, names, app);
    if (!second) {
        checks.line(false, "swap while held: " + second.error().text());
    } else {
        // After it, app/libraw.so reads "new libraw.so" and app/libraw.so.old has the original
        // bytes.
        checks.line(holds("new " + program, "new " + std::string(kLibraryName)) &&
                        read_text(app / (program + ".old")) == original_program &&
                        read_text(app / (std::string(kLibraryName) + ".old")) == original_library,
                    "swap while held: new files in, the held ones set aside as .old");
        // The clean-up below is given only the app folder, so the note has to be written before
        // it.
        checks.line(write_update_state(app, *second, folder / "unpacked").ok(), "the note of the .old files is written");
    }
    const fs::path note = app / std::string(kUpdateStateFileName);
    // Here a file in use can be deleted: the clean-up finishes while the copy still runs.
    clean_up_after_update(app);
    // The release file is not written until after this check; written earlier, the copy might
    // already have quit.
    checks.line(no_old_files() && !present(note), "clean up while held removes the .old files and the note");
    (void)write_text(release, "go");
    // Waiting before the release file exists would last until the copy's own limit of 60 seconds.
    copy->wait();
    (void)retry_update_clean_up(app, std::chrono::seconds(10));
    checks.line(no_old_files() && !present(note), "clean up once the copy has quit finds nothing left");
    checks.line(holds("new " + program, "new " + std::string(kLibraryName)), "the new files stay");

    std::printf("%s\n", checks.failed ? "SWAP CHECK FAILED" : "SWAP CHECK OK");
    return checks.failed ? 1 : 0;
}

// The copy's side: it maps the library, reports that, and stays alive until the release file
// appears.
int run_swap_hold(const fs::path& library, const fs::path& held, const fs::path& release) {
    const int fd = ::open(library.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // An empty file is turned away here because a mapping of length zero fails. It sets no errno,
    // hence EINVAL as the fallback in the message.
    if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_size <= 0) {
        std::fprintf(stderr, "hold: %s\n", std::strerror(errno ? errno : EINVAL));
        return 1;
    }
    // Mapped as a loaded library is, though none of it runs.
    void* mapped = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    // The mapping keeps the file in use although its descriptor is already closed.
    if (mapped == MAP_FAILED) {
        std::fprintf(stderr, "hold: %s\n", std::strerror(errno));
        return 1;
    }
    // Written only once the mapping stands, since the test starts swapping when it sees this file.
    if (!write_text(held, "held")) return 1;
    (void)poll(std::chrono::milliseconds(50), std::chrono::seconds(60), [&] { return present(release); });
    ::munmap(mapped, size_t(st.st_size));
    // Reached on release or after 60 seconds, so a copy whose test has died still ends.
    return 0;
}

}  // namespace orvane
