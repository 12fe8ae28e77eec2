/*
 * Keeps the open dialogs in a vector whose back is the top, and takes an answer through the
 * dialog's commit or cancel to its removal. One hold on freed memory spans the time from the first
 * dialog opened to the last one closed.
 */
#include "app/dialog_state.h"

#include <algorithm>

#include "base/ending_threads.h"

namespace orvane {

Dialog& DialogStack::open(std::unique_ptr<Dialog> dialog) {
    // The new dialog takes the old one's position, which need not be the top. The old object is
    // destroyed, so pointers to it end here.
    for (auto& open : dialogs_)
        if (open->id() == dialog->id()) return *(open = std::move(dialog));
    dialogs_.push_back(std::move(dialog));
    if (!freed_memory_hold_) freed_memory_hold_.emplace();
    return *dialogs_.back();
}

void DialogStack::close(const Dialog* dialog) {
    std::erase_if(dialogs_, [dialog](const std::unique_ptr<Dialog>& d) { return d.get() == dialog; });
    if (dialogs_.empty() && freed_memory_hold_) {
        // Giving the memory back drops hundreds of MB of pages: beside the frames.
        process_ending_threads().start([hold = std::move(*freed_memory_hold_)]() mutable { hold.release(); });
        // Moving from the optional's value leaves the optional engaged; without the reset the next
        // open would not make a new hold.
        freed_memory_hold_.reset();
    }
}

void DialogStack::answer(App& app, Dialog& dialog, DialogAnswer answer) {
    if (answer == DialogAnswer::Open) return;
    // Runs while the dialog is still on the stack, so one it opens lands above it. The close that
    // follows destroys `dialog`, and callers must not use the reference afterwards.
    if (answer == DialogAnswer::Commit) dialog.commit(app);
    else dialog.cancel(app);
    close(&dialog);
}

void DialogStack::commit_top(App& app) {
    if (Dialog* dialog = top()) answer(app, *dialog, DialogAnswer::Commit);
}

void DialogStack::cancel_top(App& app) {
    if (Dialog* dialog = top()) answer(app, *dialog, DialogAnswer::Cancel);
}

Dialog* DialogStack::top() { return dialogs_.empty() ? nullptr : dialogs_.back().get(); }
const Dialog* DialogStack::top() const { return dialogs_.empty() ? nullptr : dialogs_.back().get(); }

Dialog* DialogStack::under(const Dialog* dialog) {
    // Starts at 1 because the bottom dialog has none under it.
    for (size_t i = 1; i < dialogs_.size(); ++i)
        if (dialogs_[i].get() == dialog) return dialogs_[i - 1].get();
    return nullptr;
}

Dialog* DialogStack::find(std::string_view id) {
    for (auto& d : dialogs_)
        if (d->id() == id) return d.get();
    return nullptr;
}

const Dialog* DialogStack::find(std::string_view id) const {
    for (const auto& d : dialogs_)
        if (d->id() == id) return d.get();
    return nullptr;
}

const Dialog* DialogStack::top_in_snapshot() const {
    for (auto it = dialogs_.rbegin(); it != dialogs_.rend(); ++it)
        if ((*it)->in_snapshot()) return it->get();
    return nullptr;
}

bool DialogStack::modal_open() const {
    // A modal dialog counts at any depth, even beneath one that is not modal.
    return std::any_of(dialogs_.begin(), dialogs_.end(), [](const std::unique_ptr<Dialog>& d) { return d->modal(); });
}

}  // namespace orvane
