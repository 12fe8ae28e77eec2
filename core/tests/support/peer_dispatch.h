#pragma once
// The python peers' arithmetic held to one form on every x86-64 processor.
//
// numpy and OpenCV pick their loops at run time from the processor's features: on a machine
// with AVX-512 numpy's float power, exp2, cos … run vector code whose last bits differ from
// the loops an AVX2 machine runs, so a peer that pins bits would agree with the program on
// one machine and not on another. Every python3 a test starts goes through `run_tool` or
// `start_tool`, which hand it the environment made here: numpy's dispatch held to its
// baseline (NPY_DISABLE_CPU_FEATURES naming each feature above it that this machine has)
// and OpenCV's to its own (OPENCV_CPU_DISABLE).
//
// ORVANE_PEER_DISPATCH=full leaves both libraries their full dispatch. scripts/test.sh runs
// every test that started a python peer a second time that way: a peer whose verdict
// depends on the dispatch fails on any machine whose vector loops differ from the
// baseline's, not only on one with AVX-512. To know which tests those are, a run with
// ORVANE_PEER_LOG=FILE appends to FILE the name of each test that starts a python3 able to
// load those libraries (one that runs only standard modules of its own cannot, and its
// verdict is the same under either dispatch).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::test {

namespace peer_dispatch_detail {

// Prints numpy's features above its baseline that this processor has, then OpenCV's
// dispatched features this processor has; a line stays empty when the library is missing.
inline constexpr const char* kProbe = R"PY(
try:
    from numpy.core._multiarray_umath import __cpu_dispatch__, __cpu_features__
    print(' '.join(f for f in __cpu_dispatch__ if __cpu_features__.get(f)))
except Exception:
    print('')
try:
    import cv2
    print(','.join(w[1:] for w in cv2.getCPUFeaturesLine().split() if w.startswith('*') and not w.endswith('?')))
except Exception:
    print('')
)PY";

inline bool is_python(std::string_view program) {
    const size_t slash = program.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? program : program.substr(slash + 1);
    return name.substr(0, 6) == "python";
}

// Whether `entry` ("NAME=value") sets the variable `name`.
inline bool names_variable(std::string_view entry, std::string_view name) {
    return entry.size() > name.size() && entry.substr(0, name.size()) == name && entry[name.size()] == '=';
}

inline const char* const kHeldVariables[] = {"NPY_DISABLE_CPU_FEATURES", "OPENCV_CPU_DISABLE"};

// Standard modules that neither load numpy or OpenCV nor start other programs.
inline constexpr std::string_view kPlainModules[] = {
    "base64", "collections", "ctypes", "functools", "hashlib", "heapq", "http", "io", "itertools",
    "json", "math", "re", "socket", "socketserver", "ssl", "string", "struct", "sys", "threading",
    "time", "zipfile", "zlib"};

inline std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

inline bool plain_module(std::string_view dotted) {
    const std::string_view top = trimmed(dotted.substr(0, dotted.find('.')));
    for (std::string_view m : kPlainModules)
        if (top == m) return true;
    return false;
}

// Whether every import of `statement` ("import a, b as c" or "from a.b import c") is of a
// plain module; a statement that imports nothing counts as plain.
inline bool imports_only_plain_modules(std::string_view statement) {
    statement = trimmed(statement);
    if (statement.substr(0, 5) == "from ") {
        const std::string_view rest = trimmed(statement.substr(5));
        return plain_module(rest.substr(0, rest.find(' ')));
    }
    if (statement.substr(0, 7) != "import ") return true;
    std::string_view names = statement.substr(7);
    while (!names.empty()) {
        const size_t comma = names.find(',');
        std::string_view name = trimmed(names.substr(0, comma));
        name = name.substr(0, name.find(' '));  // "numpy as np"
        if (!plain_module(name)) return false;
        if (comma == std::string_view::npos) break;
        names.remove_prefix(comma + 1);
    }
    return true;
}

}  // namespace peer_dispatch_detail

// Whether the python started with `words` may load numpy, scipy or OpenCV: true unless it
// runs an inline script (-c) whose every import is of a plain standard module and which
// imports nothing by other means. A script file may import anything, so it counts.
inline bool may_load_dispatched_libraries(const std::vector<std::string>& words) {
    using namespace peer_dispatch_detail;
    size_t at = 1;
    while (at < words.size() && words[at] != "-c") {
        if (words[at].empty() || words[at][0] != '-') return true;  // a script file
        if (words[at] == "-m") return true;                            // a module
        ++at;
    }
    if (at + 1 >= words.size()) return true;
    const std::string_view script = words[at + 1];
    for (std::string_view dynamic : {"__import__", "importlib", "exec(", "eval(", "runpy"})
        if (script.find(dynamic) != std::string_view::npos) return true;
    size_t begin = 0;
    while (begin <= script.size()) {
        size_t end = script.find_first_of("\n;", begin);
        if (end == std::string_view::npos) end = script.size();
        if (!imports_only_plain_modules(script.substr(begin, end - begin))) return true;
        begin = end + 1;
    }
    return false;
}

// Whether this run gives the peers their libraries' full dispatch.
inline bool peer_dispatch_full() {
    const char* mode = std::getenv("ORVANE_PEER_DISPATCH");
    return mode && std::string_view(mode) == "full";
}

// Appends the running test's name to ORVANE_PEER_LOG, once per line; a whole line is one
// write to a file opened for appending, so tests running side by side do not mix lines.
inline void note_peer_test() {
    const char* log = std::getenv("ORVANE_PEER_LOG");
    if (!log || !*log) return;
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!info) return;
    const std::string line = std::string(info->test_suite_name()) + "." + info->name() + "\n";
    const int fd = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    ssize_t written = ::write(fd, line.data(), line.size());
    (void)written;
    ::close(fd);
}

// `env` ("NAME=value" entries) with the dispatch of the python peers held, when the program
// of `words` (its path, then its arguments) is a python and the run does not ask for full
// dispatch. `probe` runs the probe script on python3 with a given environment and returns
// its standard output; it is called once per process, by the first python a test starts.
template <typename Probe>
std::vector<std::string> with_peer_dispatch(const std::vector<std::string>& words, std::vector<std::string> env,
                                            Probe probe) {
    using namespace peer_dispatch_detail;
    if (words.empty() || !is_python(words[0])) return env;
    if (may_load_dispatched_libraries(words)) note_peer_test();
    // Whatever the caller set stands; full dispatch clears what this process inherited.
    std::vector<std::string> cleared;
    for (const std::string& e : env) {
        bool held = false;
        for (const char* name : kHeldVariables) held = held || names_variable(e, name);
        if (!held) cleared.push_back(e);
    }
    if (peer_dispatch_full()) return cleared;
    static const std::vector<std::string> held = [&] {
        const std::string out = probe(std::string(kProbe), cleared);
        const size_t end = out.find('\n');
        const std::string numpy = out.substr(0, end);
        const std::string opencv = end == std::string::npos ? "" : out.substr(end + 1, out.find('\n', end + 1) - end - 1);
        std::vector<std::string> set;
        if (!numpy.empty()) set.push_back(std::string(kHeldVariables[0]) + "=" + numpy);
        if (!opencv.empty()) set.push_back(std::string(kHeldVariables[1]) + "=" + opencv);
        return set;
    }();
    for (const std::string& e : env)
        for (const std::string& h : held)
            if (names_variable(e, h.substr(0, h.find('=')))) return env;
    cleared.insert(cleared.end(), held.begin(), held.end());
    return cleared;
}

}  // namespace orvane::test
