/*
 * Turns a fatal signal or std::terminate into one report, written to the log and to standard error
 * and, if asked, shown by a fresh process. install_crash_handler fills g_state before it hooks the
 * signals, so the handlers find their texts ready. on_signal and on_terminate share g_reporting:
 * the first to set it calls report_fault, and later entries skip straight to handing the fault on.
 */
#include "platform/crash_handler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

namespace orvane::platform {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);

// Everything the signal handler reads is prepared here, outside the signal.
struct CrashState {
    char build[32] = {};
    char arch[32] = {};
    char folder[4096] = {};  // empty: no log folder
    char log_path[4200] = {};
    char exe[4096] = {};
    char process_name[64] = {};  // the main thread's name before anyone renamed it
    bool have_folder = false;
    std::atomic<bool> show_box{false};
    // Entry i belongs to kSignals[i]; install and on_signal both rely on the two arrays sharing
    // their order.
    struct sigaction previous[kSignalCount];
    std::terminate_handler previous_terminate = nullptr;
    bool installed = false;
};

CrashState g_state;
std::atomic<int> g_reporting{0};  // one entry per fault, also for terminate → abort
thread_local int t_pool_worker = -1;

// Cuts text that does not fit and always terminates it: 40 characters into a 32 byte array keep
// the first 31. `cap` must be at least 1, or cap - 1 would wrap.
void copy_text(char* dst, size_t cap, const std::string& src) {
    size_t n = src.size() < cap - 1 ? src.size() : cap - 1;
    std::memcpy(dst, src.data(), n);
    dst[n] = '\0';
}

// --- async-signal-safe text building ---------------------------------------------
struct Buf {
    // Not zero-terminated: len counts the bytes in use, and text past the end is dropped. A caller
    // that needs a C string writes the terminator itself.
    char data[8192];
    size_t len = 0;
    void add(const char* s) {
        while (*s && len < sizeof data) data[len++] = *s++;
    }
    void add_u64(uint64_t v) {
        char tmp[24];
        int n = 0;
        // Digits come out lowest first, so 890 is stored as "098" and copied backwards. The test
        // at the end of the loop lets 0 still give one digit; the longest 64-bit value has 20 and
        // fits.
        do {
            tmp[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v);
        while (n && len < sizeof data) data[len++] = tmp[--n];
    }
    void add_hex(uintptr_t v) {
        add("0x");
        char tmp[20];
        int n = 0;
        do {
            // The low four bits pick one digit: 0x1f stores 'f', then '1', and the copy below
            // reverses them.
            tmp[n++] = "0123456789abcdef"[v & 15];
            v >>= 4;
        } while (v);
        while (n && len < sizeof data) data[len++] = tmp[--n];
    }
};

// write() may take only part of the bytes, so the loop goes on from where it stopped. An
// interrupted call is repeated; any other error drops the rest quietly, as a crashing process has
// nobody to tell.
void write_all(int fd, const char* p, size_t n) {
    while (n) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
}

const char* signal_name(int sig) {
    switch (sig) {
        case SIGSEGV: return "SIGSEGV (invalid memory access)";
        case SIGBUS: return "SIGBUS (bus error)";
        case SIGFPE: return "SIGFPE (arithmetic fault)";
        case SIGILL: return "SIGILL (illegal instruction)";
        case SIGABRT: return "SIGABRT (aborted)";
        default: return "signal";
    }
}

// The report's first line: build, architecture, thread name and id, pool worker.
void add_report_head(Buf& b) {
    b.add("build ");
    b.add(g_state.build);
    b.add(" ");
    b.add(g_state.arch);
    b.add(" thread ");
    char name[64] = {};
    if (pthread_getname_np(pthread_self(), name, sizeof name) != 0) name[0] = '\0';
    // On Linux the main thread's id equals the process id.
    bool main_thread = static_cast<pid_t>(syscall(SYS_gettid)) == getpid();
    // The main thread carries the program's name unless it was named; report "main".
    if (main_thread && (name[0] == '\0' || std::strcmp(name, g_state.process_name) == 0))
        b.add("main");
    else if (name[0] == '\0')
        b.add("unnamed");
    else
        b.add(name);
    b.add(" (ThreadId(");
    b.add_u64(static_cast<uint64_t>(syscall(SYS_gettid)));
    b.add("), pool worker ");
    if (t_pool_worker >= 0) {
        b.add("Some(");
        b.add_u64(static_cast<uint64_t>(t_pool_worker));
        b.add(")");
    } else {
        b.add("None");
    }
    b.add(")\n");
}

// Appends the entry to crash.log and, when asked, shows the message through a fresh
// process. `description` is the fault's own text.
void report_fault(const char* description) {
    // Taken once, so that the log and standard error show the same stack, 64 frames at most.
    void* frames[64];
    int frame_count = backtrace(frames, 64);

    Buf head;
    add_report_head(head);
    head.add(description);
    head.add("\n\n");

    bool written = false;
    if (g_state.have_folder) {
        ::mkdir(g_state.folder, 0755);
        // O_APPEND keeps the earlier entries. O_NOFOLLOW makes the open fail when crash.log is a
        // symbolic link, and the report then goes to standard error only.
        int fd = ::open(g_state.log_path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd >= 0) {
            timespec ts{};
            clock_gettime(CLOCK_REALTIME, &ts);
            Buf entry;
            entry.add("==== crash at ");
            entry.add_u64(ts.tv_sec < 0 ? 0 : static_cast<uint64_t>(ts.tv_sec));
            entry.add(" (seconds since 1970)\r\n");
            write_all(fd, entry.data, entry.len);
            write_all(fd, head.data, head.len);
            // Writes straight to the descriptor, unlike backtrace_symbols, which allocates its
            // result with malloc and could hang if the fault struck inside the heap.
            backtrace_symbols_fd(frames, frame_count, fd);
            write_all(fd, "\r\n\r\n", 4);
            written = ::close(fd) == 0;
        }
    }
    // The runtime's own report on standard error.
    write_all(2, head.data, head.len);
    backtrace_symbols_fd(frames, frame_count, 2);

    if (g_state.show_box.load()) {
        Buf msg;
        msg.add("Orvane g\xe1\xba\xb7p l\xe1\xbb\x97i v\xc3\xa0 ph\xe1\xba\xa3i \xc4\x91\xc3\xb3ng. / Orvane ran into an error and has to close.\n\n");
        msg.add(description);
        if (written) {
            msg.add("\n\n");
            msg.add(g_state.log_path);
        }
        // Gives up the last byte if the text filled the buffer, because argv needs a terminated
        // string.
        if (msg.len >= sizeof msg.data) msg.len = sizeof msg.data - 1;
        msg.data[msg.len] = '\0';
        pid_t pid = fork();
        if (pid == 0) {
            char* argv[] = {g_state.exe, const_cast<char*>(kShowCrashMessageSwitch), msg.data, nullptr};
            execv(g_state.exe, argv);
            // Reached only when execv fails. _exit skips the exit handlers and stream buffers that
            // the child copied from the crashed process.
            _exit(127);
        }
        if (pid > 0) {
            int status = 0;
            // Holds the fault back until the message process has ended; only an interrupted wait
            // is repeated.
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
}

void on_signal(int sig, siginfo_t* info, void*) {
    if (g_reporting.exchange(1) == 0) {
        Buf d;
        d.add("fatal signal ");
        d.add(signal_name(sig));
        d.add(" at address ");
        d.add_hex(reinterpret_cast<uintptr_t>(info ? info->si_addr : nullptr));
        d.data[d.len < sizeof d.data ? d.len : sizeof d.data - 1] = '\0';
        report_fault(d.data);
    }
    // Hand the fault on to the handler we replaced, then let it end the process.
    for (size_t i = 0; i < kSignalCount; ++i) {
        if (kSignals[i] == sig) {
            // The old action must be back before raise(). The signal is blocked while this handler
            // runs, so the raised one stays pending and reaches the old action once on_signal
            // returns.
            sigaction(sig, &g_state.previous[i], nullptr);
            break;
        }
    }
    raise(sig);
}

void on_terminate() {
    if (g_reporting.exchange(1) == 0) {
        std::string d = "terminate called";
        if (auto ex = std::current_exception()) {
            try {
                // Rethrowing is how the exception's type is found again, so that its what() text
                // can join the report.
                std::rethrow_exception(ex);
            } catch (const std::exception& e) {
                d += " after an exception: ";
                d += e.what();
            } catch (...) {
                d += " after an unknown exception";
            }
        } else {
            d += " without an active exception";
        }
        report_fault(d.c_str());
    }
    if (g_state.previous_terminate) g_state.previous_terminate();
    // Reached when there was no earlier handler or it returned. The SIGABRT from here enters
    // on_signal, which finds g_reporting already 1 and passes it on without a second entry.
    std::abort();
}

bool is_main_thread_now() { return static_cast<pid_t>(syscall(SYS_gettid)) == getpid(); }

}  // namespace

void set_pool_worker_index(int index) { t_pool_worker = index; }

void install_crash_handler(const CrashReportSetup& setup) {
    copy_text(g_state.build, sizeof g_state.build, setup.build);
    copy_text(g_state.arch, sizeof g_state.arch, setup.arch);
    g_state.have_folder = setup.log_folder.has_value();
    if (setup.log_folder) {
        copy_text(g_state.folder, sizeof g_state.folder, setup.log_folder->string());
        copy_text(g_state.log_path, sizeof g_state.log_path, (*setup.log_folder / "crash.log").string());
    }
    std::error_code ec;
    // If the link cannot be read, exe is empty; execv then fails and no message appears, but the
    // log is still written.
    copy_text(g_state.exe, sizeof g_state.exe, std::filesystem::read_symlink("/proc/self/exe", ec).string());
    g_state.show_box.store(setup.show_box);
    // Only the first install reads the name, since a later one could find the main thread renamed;
    // add_report_head compares against it to print "main".
    if (!g_state.installed && is_main_thread_now()) {
        if (pthread_getname_np(pthread_self(), g_state.process_name, sizeof g_state.process_name) != 0)
            g_state.process_name[0] = '\0';
    }
    // Going on would store on_signal as its own predecessor, and a fault would then be handed back
    // to it without end.
    if (g_state.installed) return;
    g_state.installed = true;

    // Load the unwinder now: backtrace() allocates on its first call.
    void* warm[1];
    backtrace(warm, 1);

    // Lets the handler run even when this thread's own stack has overflowed. The buffers d, head,
    // entry and msg, about 8 KB each, can be live together and take half of it. It is static
    // because the system keeps using it after this function returns.
    static char alt_stack[64 * 1024];
    stack_t ss{};
    ss.ss_sp = alt_stack;
    ss.ss_size = sizeof alt_stack;
    sigaltstack(&ss, nullptr);

    struct sigaction sa{};
    sa.sa_sigaction = on_signal;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (size_t i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &sa, &g_state.previous[i]);
    g_state.previous_terminate = std::set_terminate(on_terminate);
}

}  // namespace orvane::platform
