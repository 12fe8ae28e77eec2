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
// ORVANE_PEER_LOG=FILE appends the name of each test that starts a python3 to FILE.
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

inline bool names_variable(std::string_view entry, std::string_view name) {
    return entry.size() > name.size() && entry.substr(0, name.size()) == name && entry[name.size()] == '=';
}

inline const char* const kHeldVariables[] = {"NPY_DISABLE_CPU_FEATURES", "OPENCV_CPU_DISABLE"};

}  // namespace peer_dispatch_detail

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

// `env` ("NAME=value" entries) with the dispatch of the python peers held, when `program`
// is a python and the run does not ask for full dispatch. `probe` runs the probe script on
// python3 with a given environment and returns its standard output; it is called once per
// process, by the first python a test starts.
template <typename Probe>
std::vector<std::string> with_peer_dispatch(std::string_view program, std::vector<std::string> env, Probe probe) {
    using namespace peer_dispatch_detail;
    if (!is_python(program)) return env;
    note_peer_test();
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
