/*
 * Offers PNG pictures on the X11 clipboard and reads them from it, over an X connection and a
 * hidden window of its own, apart from the GUI's. One thread does the X work once the service is
 * open: the public functions post a job to it, wake it through a pipe and, for a read or an offer,
 * block on a future until it answers. The same thread serves other programs' requests from the
 * offered bytes, in pieces when they are large, and gathers a picture that arrives in pieces. Only
 * the job list and the change count are shared between threads, under the mutex.
 */
#include "platform/x11_clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/system.h"

namespace orvane::platform {

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

// Larger pictures go out in pieces (the INCR protocol): one request stays modest.
constexpr size_t kWholeTransferBytes = size_t(1) << 20;
constexpr size_t kPieceBytes = size_t(256) << 10;
// At this limit the transfer begun first is dropped unfinished.
constexpr size_t kMaxTransfers = 16;
// A picture arriving in pieces stops here rather than filling the memory.
constexpr size_t kMaxIncomingBytes = size_t(512) << 20;

// Set before the handler is installed, which compares against it to tell this connection's errors
// from those of others.
Display* g_service_display = nullptr;
XErrorHandler g_previous_handler = nullptr;

// A requestor may vanish mid-transfer; the errors that causes on this connection are
// expected and must not end the program. Errors of other connections go on as before.
int ignore_service_errors(Display* display, XErrorEvent* error) {
    // Xlib has one error handler for the whole process, so errors of the other connections pass
    // through here too.
    if (display == g_service_display) return 0;
    return g_previous_handler ? g_previous_handler(display, error) : 0;
}

// One selection being sent in pieces to one requestor.
struct Transfer {
    Window requestor = None;
    Atom property = None;
    // Shared with the offer, so a transfer under way keeps its bytes when the clipboard is lost or
    // a new picture is offered.
    std::shared_ptr<const Bytes> bytes;
    size_t sent = 0;
};

// The picture this program asked another owner for.
struct Incoming {
    // Held by a shared_ptr because the job that carries it is a std::function, which must be
    // copyable, and a promise is not.
    std::shared_ptr<std::promise<std::optional<Bytes>>> answer;
    // Moved on by every piece that arrives: a large picture may take long, a silent owner not.
    std::chrono::milliseconds patience;
    Clock::time_point deadline;
    // Set once the owner has answered with the INCR marker instead of the picture.
    bool in_pieces = false;
    Bytes bytes;
};

class ClipboardService {
public:
    // The first call opens the display and starts the thread. If that fails, the null result stays
    // for the life of the process and is not tried again.
    static ClipboardService* instance() {
        static Served served;
        return served.service;
    }

    // The count rises by one when an offer of ours takes the clipboard and when another owner
    // takes it from us.
    uint64_t changes() {
        std::lock_guard lock(mutex_);
        return changes_;
    }

    // Blocks the caller. The timeout bounds the owner's silence, not the whole read: with 500 ms,
    // a picture in ten pieces that arrive 400 ms apart is still read to its end.
    std::optional<Bytes> read(int timeout_ms) {
        auto answer = std::make_shared<std::promise<std::optional<Bytes>>>();
        std::future<std::optional<Bytes>> result = answer->get_future();
        post([this, answer, timeout_ms] { start_read(answer, timeout_ms); });
        // The service thread always answers: at the latest when the owner has been silent too long.
        return result.get();
    }

    // still_wanted runs on the service thread just before the clipboard is taken, so an offer
    // outdated while it queued can still be withdrawn; an empty function means yes. The caller is
    // blocked meanwhile, so it must not wait for a lock the caller holds, nor call read or offer,
    // which would have the thread wait for itself.
    std::optional<uint64_t> offer(Bytes png, std::function<bool()> still_wanted) {
        auto answer = std::make_shared<std::promise<std::optional<uint64_t>>>();
        std::future<std::optional<uint64_t>> result = answer->get_future();
        auto shared = std::make_shared<const Bytes>(std::move(png));
        post([this, answer, shared, still_wanted = std::move(still_wanted)] {
            answer->set_value(!still_wanted || still_wanted() ? take_ownership(shared) : std::nullopt);
        });
        return result.get();
    }

private:
    // The service and its thread, for the life of the process (X keeps no copy of ours):
    // stopped and joined at its end, never detached.
    struct Served {
        Served() {
            auto* s = new ClipboardService;
            if (!s->open()) {
                delete s;
                return;
            }
            // Started only after open() has succeeded, so the display, window and atoms are in
            // place before the thread uses them.
            thread = std::thread([s] { s->run(); });
            service = s;
        }
        ~Served() {
            if (!thread.joinable()) return;
            // The flag is set by a job, on the service thread itself, and so needs no lock; run()
            // looks at it right after its jobs.
            service->post([s = service] { s->stopped_ = true; });
            thread.join();
        }
        ClipboardService* service = nullptr;
        std::thread thread;
    };

    bool open() {
        display_ = XOpenDisplay(nullptr);
        if (!display_) return false;
        // Non-blocking at both ends: the reader can drain until nothing is left, and a writer
        // never stalls on a full pipe.
        if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
            XCloseDisplay(display_);
            return false;
        }
        g_service_display = display_;
        g_previous_handler = XSetErrorHandler(ignore_service_errors);
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        // Pieces sent to us are announced as property changes on our own window.
        XSelectInput(display_, window_, PropertyChangeMask);
        clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
        targets_ = XInternAtom(display_, "TARGETS", False);
        png_ = XInternAtom(display_, "image/png", False);
        incr_ = XInternAtom(display_, "INCR", False);
        property_ = XInternAtom(display_, "ORVANE_CLIPBOARD", False);
        XFlush(display_);
        return true;
    }

    // The job is queued before the byte is written, so the woken thread finds it. The byte carries
    // no meaning: if the pipe is full its write fails, but the bytes already in there wake the
    // thread just as well.
    void post(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        const char byte = 1;
        while (::write(wake_[1], &byte, 1) < 0 && errno == EINTR) {
        }
    }

    // Each round runs the jobs, then the X events, then the deadline check, and only then sleeps.
    // Events that have already arrived are thus handled before a read is given up.
    void run() {
        set_current_thread_name("orvane-clipboard");
        for (;;) {
            std::vector<std::function<void()>> jobs;
            {
                std::lock_guard lock(mutex_);
                // The list is swapped out so that jobs run without the lock; take_ownership locks
                // the same mutex and would deadlock otherwise.
                jobs.swap(jobs_);
            }
            for (auto& job : jobs) job();
            if (stopped_) return;
            // Xlib may already have read events into its own queue, where poll on the socket would
            // not see them, so the queue is emptied before sleeping. XPending also flushes the
            // requests still waiting to be sent.
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                handle(event);
            }
            // Without a read under way there is no deadline, and poll waits until an event or a
            // job comes.
            int wait_ms = -1;
            if (incoming_) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(incoming_->deadline - Clock::now());
                if (left.count() <= 0) {
                    finish_read(std::nullopt);
                    continue;
                }
                // The cast cuts off fractions: with 12.7 ms left it gives 12, and waiting 13 wakes
                // the thread after the deadline rather than just before it.
                wait_ms = int(left.count()) + 1;
            }
            pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {wake_[0], POLLIN, 0}};
            ::poll(fds, 2, wait_ms);
            // Drained before the next round takes the jobs, so a job posted after the drain leaves
            // a byte that ends the next poll at once.
            if (fds[1].revents & POLLIN) {
                char drain[64];
                while (::read(wake_[0], drain, sizeof drain) > 0) {
                }
            }
        }
    }

    std::optional<uint64_t> take_ownership(std::shared_ptr<const Bytes> png) {
        XSetSelectionOwner(display_, clipboard_, window_, CurrentTime);
        // XSetSelectionOwner reports no result, so the server is asked who the owner is now. The
        // earlier offer is replaced only once ownership is confirmed.
        if (XGetSelectionOwner(display_, clipboard_) != window_) return std::nullopt;
        offered_ = std::move(png);
        std::lock_guard lock(mutex_);
        return ++changes_;
    }

    // One read runs at a time: a second one gets nullopt at once, as does a read while nobody, or
    // this program itself, owns the clipboard. The thread does not wait here; the owner's answer
    // comes later as a SelectionNotify event.
    void start_read(std::shared_ptr<std::promise<std::optional<Bytes>>> answer, int timeout_ms) {
        const Window owner = XGetSelectionOwner(display_, clipboard_);
        if (incoming_ || owner == None || owner == window_) {
            answer->set_value(std::nullopt);
            return;
        }
        // Clears what an earlier read may have left, so that it is not taken for the new answer.
        XDeleteProperty(display_, window_, property_);
        XConvertSelection(display_, clipboard_, png_, property_, window_, CurrentTime);
        XFlush(display_);
        const std::chrono::milliseconds patience(timeout_ms);
        incoming_ = Incoming{std::move(answer), patience, Clock::now() + patience, false, {}};
    }

    // A promise can be set only once, so the read is forgotten together with its answer; pieces
    // that still arrive afterwards are ignored.
    void finish_read(std::optional<Bytes> bytes) {
        if (!incoming_) return;
        incoming_->answer->set_value(std::move(bytes));
        incoming_.reset();
    }

    // The whole property (read in slices) and its type; deleted afterwards, which also
    // asks a sender in pieces for the next one.
    std::optional<std::pair<Atom, Bytes>> take_property(Window window, Atom property) {
        // X counts offset and length in units of 32 bits, so a slice is 4 MiB. A property of 10
        // MiB takes three requests, at 0, 4 and 8 MiB, and the third reports nothing left after
        // it.
        constexpr long kSliceLongs = long(1) << 20;
        Bytes out;
        Atom type = None;
        for (long offset = 0;; offset += kSliceLongs) {
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display_, window, property, offset, kSliceLongs, False, AnyPropertyType, &type, &format,
                                   &items, &after, &data) != Success)
                return std::nullopt;
            // Format 32 arrives as longs, whatever their size.
            const size_t unit = format == 32 ? sizeof(long) : size_t(format) / 8;
            const size_t n = data ? size_t(items) * unit : 0;
            const bool fits = out.size() + n <= kMaxIncomingBytes;
            if (fits && n > 0) out.insert(out.end(), data, data + n);
            if (data) XFree(data);
            if (!fits) {
                XDeleteProperty(display_, window, property);
                return std::nullopt;
            }
            if (after == 0) break;
        }
        XDeleteProperty(display_, window, property);
        XFlush(display_);
        // A property that does not exist gives type None and no bytes, which the callers treat as
        // a failed read.
        return std::pair{type, std::move(out)};
    }

    void handle(XEvent& event) {
        switch (event.type) {
            case SelectionRequest: serve(event.xselectionrequest); break;
            case SelectionClear:
                if (event.xselectionclear.selection == clipboard_) {
                    // Transfers already begun go on, as each holds its own share of the bytes.
                    offered_.reset();
                    std::lock_guard lock(mutex_);
                    ++changes_;
                }
                break;
            case SelectionNotify: {
                const XSelectionEvent& e = event.xselection;
                if (!incoming_ || incoming_->in_pieces || e.requestor != window_ || e.selection != clipboard_) break;
                // The owner has refused: it cannot give the clipboard as image/png.
                if (e.property == None) {
                    finish_read(std::nullopt);
                    break;
                }
                auto taken = take_property(window_, e.property);
                if (!taken || taken->first == None) finish_read(std::nullopt);
                else if (taken->first == incr_) {
                    // take_property has just deleted the marker, which tells the owner to send the
                    // first piece; from here on the PropertyNotify case collects them.
                    incoming_->in_pieces = true;
                    incoming_->deadline = Clock::now() + incoming_->patience;
                }
                else finish_read(std::move(taken->second));
                break;
            }
            case PropertyNotify: {
                const XPropertyEvent& e = event.xproperty;
                if (e.window == window_) {
                    // Our own deletions raise PropertyNotify as well, so only new values count.
                    // The one for the INCR marker itself comes before in_pieces is set and is
                    // passed over.
                    if (!incoming_ || !incoming_->in_pieces || e.atom != property_ || e.state != PropertyNewValue) break;
                    auto piece = take_property(window_, property_);
                    // The limit in take_property holds for one piece, this one for their sum. An
                    // empty piece is the sender's sign that the picture is complete.
                    if (!piece || piece->first == None || incoming_->bytes.size() + piece->second.size() > kMaxIncomingBytes)
                        finish_read(std::nullopt);
                    else if (piece->second.empty()) finish_read(std::move(incoming_->bytes));
                    else {
                        incoming_->bytes.insert(incoming_->bytes.end(), piece->second.begin(), piece->second.end());
                        incoming_->deadline = Clock::now() + incoming_->patience;
                    }
                } else if (e.state == PropertyDelete) {
                    // Other windows report here because serve() selected their property changes
                    // for a transfer.
                    send_next_piece(e.window, e.atom);
                }
                break;
            }
            default: break;
        }
    }

    // Every request gets a reply. Its property stays None, which means refused, unless a branch
    // below has written the data, so a requestor is not left waiting for a target we do not have.
    void serve(const XSelectionRequestEvent& r) {
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.display = display_;
        reply.requestor = r.requestor;
        reply.selection = r.selection;
        reply.target = r.target;
        reply.time = r.time;
        reply.property = None;
        // Old clients name no property: the target stands for it.
        const Atom property = r.property != None ? r.property : r.target;
        if (r.selection == clipboard_ && r.owner == window_ && offered_) {
            if (r.target == targets_) {
                // Xlib takes format 32 data as an array of longs, and Atom is as wide as that.
                const Atom list[] = {targets_, png_};
                XChangeProperty(display_, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(list), 2);
                reply.property = property;
            } else if (r.target == png_) {
                if (offered_->size() <= kWholeTransferBytes) {
                    XChangeProperty(display_, r.requestor, property, png_, 8, PropModeReplace, offered_->data(),
                                    int(offered_->size()));
                } else {
                    // Selected before the marker is written: the requestor's deletion of it starts
                    // the transfer, and the event would be lost if it came first.
                    XSelectInput(display_, r.requestor, PropertyChangeMask);
                    const long size = long(offered_->size());
                    // The INCR marker holds the size in bytes, by which the requestor can judge
                    // how much is coming.
                    XChangeProperty(display_, r.requestor, property, incr_, 32, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(&size), 1);
                    // A requestor that stopped taking pieces gives way to new ones.
                    if (transfers_.size() >= kMaxTransfers) {
                        XSelectInput(display_, transfers_.front().requestor, NoEventMask);
                        transfers_.erase(transfers_.begin());
                    }
                    transfers_.push_back(Transfer{r.requestor, property, offered_, 0});
                }
                reply.property = property;
            }
        }
        XSendEvent(display_, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
        XFlush(display_);
    }

    // The requestor deleted the last piece: the next one, or the empty piece that ends it.
    void send_next_piece(Window requestor, Atom property) {
        auto it = std::find_if(transfers_.begin(), transfers_.end(),
                               [&](const Transfer& t) { return t.requestor == requestor && t.property == property; });
        if (it == transfers_.end()) return;
        // A picture of 1,100,000 bytes goes out as four pieces of 262,144 and one of 51,424; at
        // the next deletion n is 0, and the empty piece written then ends the transfer.
        const size_t n = std::min(kPieceBytes, it->bytes->size() - it->sent);
        XChangeProperty(display_, requestor, property, png_, 8, PropModeReplace, it->bytes->data() + it->sent, int(n));
        it->sent += n;
        if (n == 0) {
            XSelectInput(display_, requestor, NoEventMask);
            transfers_.erase(it);
        }
        XFlush(display_);
    }

    Display* display_ = nullptr;
    Window window_ = None;
    Atom clipboard_ = None, targets_ = None, png_ = None, incr_ = None, property_ = None;
    // The thread polls and reads end 0; post() writes to end 1.
    int wake_[2] = {-1, -1};

    std::mutex mutex_;
    std::vector<std::function<void()>> jobs_;  // guarded by mutex_
    uint64_t changes_ = 0;                     // guarded by mutex_

    // The service thread's own.
    bool stopped_ = false;  // its end was asked for
    std::shared_ptr<const Bytes> offered_;
    std::vector<Transfer> transfers_;
    std::optional<Incoming> incoming_;
};

}  // namespace

// Without an X display the count stays at 0, so a caller comparing counts sees no change.
uint64_t clipboard_change_count() {
    ClipboardService* s = ClipboardService::instance();
    return s ? s->changes() : 0;
}

std::optional<std::vector<uint8_t>> read_clipboard_png(int timeout_ms) {
    ClipboardService* s = ClipboardService::instance();
    // A negative timeout counts as 0, which leaves an owner next to no time to answer.
    return s ? s->read(std::max(timeout_ms, 0)) : std::nullopt;
}

std::optional<uint64_t> offer_clipboard_png(std::vector<uint8_t> png, std::function<bool()> still_wanted) {
    ClipboardService* s = ClipboardService::instance();
    return s ? s->offer(std::move(png), std::move(still_wanted)) : std::nullopt;
}

}  // namespace orvane::platform
