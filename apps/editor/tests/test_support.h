#pragma once
// Helpers of the editor's tests: scratch folders, environment changes undone at the
// end of a test, and running the program itself.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace orvane::test {

inline std::filesystem::path scratch_folder(const std::string& name) {
    std::random_device rd;
    auto p = std::filesystem::temp_directory_path() / ("orvane-test-" + name + "-" + std::to_string(rd()));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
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

struct ProgramRun {
    int exit_code = -1;
    std::string out;
    std::string err;
};

inline std::string shell_quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') q += "'\\''";
        else q += c;
    }
    return q + "'";
}

// Runs the editor with `env` (NAME=value words, or -u NAME) and arguments; `prefix`
// goes in front of the program (such as xvfb-run -a).
inline ProgramRun run_program(const std::vector<std::string>& env, const std::vector<std::string>& args,
                              const std::string& prefix = "") {
    auto dir = scratch_folder("run");
    std::string cmd = "env";
    for (const auto& e : env) cmd += " " + (e.starts_with("-u ") ? e : shell_quote(e));
    cmd += " " + prefix + " " + shell_quote(ORVANE_EXE);
    for (const auto& a : args) cmd += " " + shell_quote(a);
    std::string full = "sh -c " + shell_quote(cmd + " >" + (dir / "out").string() + " 2>" + (dir / "err").string() +
                                              " </dev/null; echo $? >" + (dir / "rc").string());
    (void)std::system(full.c_str());
    ProgramRun r;
    r.out = read_text(dir / "out");
    r.err = read_text(dir / "err");
    r.exit_code = std::atoi(read_text(dir / "rc").c_str());
    std::filesystem::remove_all(dir);
    return r;
}

inline bool have_xvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

}  // namespace orvane::test
