#pragma once
// Helpers of the editor's tests: scratch folders, environment changes undone at the
// end of a test, and running the program itself (through the shared run_tool).
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "run_tool.h"
#include "support/program_paths.h"

namespace orvane::test {

// The scratch folders a test program made, removed with everything in them when it ends,
// so that runs of the suite leave nothing in the temporary directory. Only the process that
// made them removes them: a forked child that exits must not take its parent's files.
class ScratchFolders {
public:
    void add(const std::filesystem::path& p) {
        std::lock_guard lock(mutex_);
        folders_.push_back(p);
    }
    ~ScratchFolders() {
        if (getpid() != owner_ || std::getenv("ORVANE_KEEP_TEST_FILES")) return;
        std::error_code ec;
        for (const auto& p : folders_) std::filesystem::remove_all(p, ec);
    }

private:
    pid_t owner_ = getpid();
    std::mutex mutex_;
    std::vector<std::filesystem::path> folders_;
};

inline ScratchFolders& scratch_folders() {
    static ScratchFolders folders;
    return folders;
}

// A fresh folder for a test's files; set ORVANE_KEEP_TEST_FILES to keep them for a look.
inline std::filesystem::path scratch_folder(const std::string& name) {
    std::random_device rd;
    auto p = std::filesystem::temp_directory_path() / ("orvane-test-" + name + "-" + std::to_string(rd()));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    scratch_folders().add(p);
    return p;
}

inline std::string read_text(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void write_text(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// Sets (or unsets) an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_.c_str(), old_->c_str(), 1);
        else unsetenv(name_.c_str());
    }

private:
    std::string name_;
    std::optional<std::string> old_;
};

// This process's working folder set to `folder` until the end of the scope, as a person
// starts the program from a folder.
class ScopedWorkingFolder {
public:
    explicit ScopedWorkingFolder(const std::filesystem::path& folder) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~ScopedWorkingFolder() {
        std::error_code ignored;
        std::filesystem::current_path(old_, ignored);
    }
    ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
    ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

private:
    std::filesystem::path old_;
};

struct ProgramRun {
    int exit_code = -1;
    std::string out;
    std::string err;
};

// Runs the editor with `env` changes ("NAME=value", or "-u NAME" to leave a variable
// out) and arguments; `prefix` holds the words that go in front of the program (such
// as "xvfb-run -a"). Started from an argument vector with both pipes drained;
// standard input is empty. `program` is the built editor unless a copy is named.
// xvfb-run keeps the server's cookie in a folder it makes and removes at the end, and
// under a busy test run that removal now and then fails (exit 5, "problem while cleaning up
// temporary directory") after the program itself ended well. Given a file of its own it
// makes no folder. Puts "-f <fresh file>" after the `argv`'s "xvfb-run" word, if any, and
// gives the file, for the caller to remove once the run ended.
class XvfbAuthFile {
public:
    explicit XvfbAuthFile(std::vector<std::string>& argv) {
        const auto at = std::find(argv.begin(), argv.end(), "xvfb-run");
        if (at == argv.end()) return;
        std::random_device rd;
        file_ = std::filesystem::temp_directory_path() /
                ("orvane-xauth-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        argv.insert(at + 1, {"-f", file_.string()});
    }
    ~XvfbAuthFile() {
        if (file_.empty()) return;
        std::error_code ignored;
        std::filesystem::remove(file_, ignored);
    }
    XvfbAuthFile(const XvfbAuthFile&) = delete;
    XvfbAuthFile& operator=(const XvfbAuthFile&) = delete;

private:
    std::filesystem::path file_;
};

// `folder`: the working folder the program starts in (this process's when empty).
inline ProgramRun run_program(const std::vector<std::string>& env, const std::vector<std::string>& args,
                              const std::string& prefix = "", const std::filesystem::path& program = editor_program(),
                              const std::filesystem::path& folder = {}) {
    std::vector<std::string> unset, set;
    for (const auto& e : env) {
        if (e.starts_with("-u ")) unset.push_back(e.substr(3));
        else set.push_back(e);
    }
    std::vector<std::string> argv;
    std::istringstream words(prefix);
    for (std::string w; words >> w;) argv.push_back(w);
    argv.push_back(program.string());
    argv.insert(argv.end(), args.begin(), args.end());
    ToolOptions options;
    options.environment = environment_with(unset, set);
    options.working_folder = folder;
    const XvfbAuthFile auth(argv);
    ToolRun run = run_tool(argv, options);
    ProgramRun r;
    r.exit_code = run.exit_code;
    r.out = std::move(run.out);
    r.err = std::move(run.err);
    return r;
}


}  // namespace orvane::test
