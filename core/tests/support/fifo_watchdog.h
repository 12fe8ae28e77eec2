#pragma once
// Named pipes for tests of code that must never wait on one. Should the code under test
// block opening or reading a pipe after all, the watchdog opens its other end after a
// while and closes it again, so that the test ends instead of hanging, and says it had
// to (`rescued`): that open succeeds only while a reader holds the pipe.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace orvane::test {

class FifoWatchdog {
public:
    explicit FifoWatchdog(std::vector<std::filesystem::path> fifos) : fifos_(std::move(fifos)) {
        for (const auto& f : fifos_) ::mkfifo(f.c_str(), 0600);
        thread_ = std::thread([this] {
            for (int waited = 0; !stop_ && waited < 3000; waited += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            while (!stop_) {
                for (const auto& f : fifos_) {
                    const int fd = ::open(f.c_str(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0) {
                        rescued_ = true;
                        ::close(fd);
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
    }
    ~FifoWatchdog() {
        stop_ = true;
        thread_.join();
    }
    // Whether some reader held a pipe open long enough for the watchdog to free it.
    bool rescued() const { return rescued_; }
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;

private:
    std::vector<std::filesystem::path> fifos_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> rescued_{false};
    std::thread thread_;
};

}  // namespace orvane::test
