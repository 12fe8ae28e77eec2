#pragma once
// The written part of a file made durable on a thread of its own while the file is still
// being written. A flush to disk costs about as long as the bytes it covers take to reach
// the disk, and on a disk behind a cache it waits for that cache too, however early the
// bytes were handed to write-back: flushed part by part beside the writing, the flush that
// ends a save waits only for the last part. The system reports a failed write-back once,
// to whichever flush meets it: the first failure is kept and handed to the owner.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace orvane {

// fdatasync(fd) retried while interrupted: 0, or the errno of its failure.
int flush_file_data(int fd);

class DurableFlush {
public:
    // `flush(fd)` returns 0 or an errno value.
    explicit DurableFlush(int fd, std::function<int(int)> flush = flush_file_data);
    ~DurableFlush();
    DurableFlush(const DurableFlush&) = delete;
    DurableFlush& operator=(const DurableFlush&) = delete;

    // Flushes what the file holds now, after the flush in progress; requests made during
    // one flush are served by one more.
    void request();
    // Waits for the requested flushes and stops the thread: 0, or the errno of the first
    // flush that failed. Later requests are ignored.
    int finish();

private:
    void run();

    int fd_;
    std::function<int(int)> flush_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    bool wanted_ = false;
    bool busy_ = false;
    bool stopping_ = false;
    int error_ = 0;
    std::thread thread_;
};

}  // namespace orvane
