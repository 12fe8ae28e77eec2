/*
 * Flushes one file descriptor on a worker thread, steered by flags under a single mutex. request()
 * raises wanted_, run() takes it and flushes, and finish() waits until nothing is wanted or busy,
 * then joins. The descriptor is not closed here.
 */
#include "io/durable_flush.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace orvane {

int flush_file_data(int fd) {
    for (;;) {
        if (::fdatasync(fd) == 0) return 0;
        if (errno != EINTR) return errno;
    }
}

// The thread uses the other members at once, so thread_ must stay declared last.
DurableFlush::DurableFlush(int fd, std::function<int(int)> flush)
    : fd_(fd), flush_(std::move(flush)), thread_([this] { run(); }) {}

DurableFlush::~DurableFlush() { (void)finish(); }

void DurableFlush::request() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        wanted_ = true;
    }
    wake_.notify_one();
}

int DurableFlush::finish() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return !wanted_ && !busy_; });
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
}

void DurableFlush::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return wanted_ || stopping_; });
        if (!wanted_) return;
        // Cleared before flushing, so a request arriving meanwhile triggers another round.
        wanted_ = false;
        busy_ = true;
        lock.unlock();
        const int err = flush_(fd_);
        lock.lock();
        busy_ = false;
        if (err != 0 && error_ == 0) error_ = err;
        if (!wanted_) idle_.notify_all();
    }
}

}  // namespace orvane
