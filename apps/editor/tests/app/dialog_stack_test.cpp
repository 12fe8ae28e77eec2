// The dialog stack on its own: order, replacement by id, closing by identity, answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"

namespace orvane {
namespace {

// A dialog that writes its answers into a shared log.
class LoggingDialog final : public Dialog {
public:
    // The log is kept by reference. The tests declare it after the App, so it is destroyed before
    // the App and any dialogs still open; that works because the implicit destructor never touches
    // the log.
    LoggingDialog(std::string id, std::vector<std::string>& log, bool modal = true, bool named = true)
        : id_(std::move(id)), log_(log), modal_(modal), named_(named) {}
    std::string_view id() const override { return id_; }
    bool in_snapshot() const override { return named_; }
    bool modal() const override { return modal_; }
    std::string title() const override { return id_; }
    bool drawn() const override { return false; }
    // Drawing never gives an answer, so an entry in the log comes only from a test's own
    // cancel_top, commit_top or answer call.
    DialogAnswer draw(App&) override { return DialogAnswer::Open; }
    void commit(App&) override { log_.push_back("commit " + id_); }
    void cancel(App&) override { log_.push_back("cancel " + id_); }

private:
    std::string id_;
    std::vector<std::string>& log_;
    bool modal_, named_;
};

App test_app() {
    Settings s = default_settings();
    s.test_run = true;  // never writes the settings
    s.lang = "en";      // the process's interface language stays as it was
    return App::make(s, false);
}

// Reads the ids in the order of open_dialogs(), oldest first, so the last entry is the top of the
// stack.
std::vector<std::string> ids(const DialogStack& stack) {
    std::vector<std::string> out;
    for (const auto& d : stack.open_dialogs()) out.emplace_back(d->id());
    return out;
}

TEST(DialogStack, NewestOnTopAndAnswersCloseFromTheTopDown) {
    App app = test_app();
    std::vector<std::string> log;
    EXPECT_EQ(app.dialogs.top(), nullptr);
    app.dialogs.open(std::make_unique<LoggingDialog>("a", log));
    app.dialogs.open(std::make_unique<LoggingDialog>("b", log));
    app.dialogs.open(std::make_unique<LoggingDialog>("c", log));
    EXPECT_EQ(ids(app.dialogs), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(app.dialogs.top()->id(), "c");
    // Each call answers and removes the current top: c is cancelled, which makes b the top, and b
    // then takes the commit. The log keeps that order.
    app.dialogs.cancel_top(app);
    app.dialogs.commit_top(app);
    EXPECT_EQ(ids(app.dialogs), (std::vector<std::string>{"a"}));
    EXPECT_EQ(log, (std::vector<std::string>{"cancel c", "commit b"}));
    app.dialogs.cancel_top(app);
    app.dialogs.cancel_top(app);  // an empty stack answers nothing
    EXPECT_TRUE(app.dialogs.empty());
    // Two entries from above plus "cancel a"; the call on the empty stack added none.
    EXPECT_EQ(log.size(), 3u);
}

TEST(DialogStack, OpeningAnIdAgainReplacesItWhereItStands) {
    App app = test_app();
    std::vector<std::string> log;
    app.dialogs.open(std::make_unique<LoggingDialog>("a", log));
    app.dialogs.open(std::make_unique<LoggingDialog>("b", log));
    // The new a takes the slot of the old one at the bottom, so b stays on top. The address check
    // below tells the new object from the replaced one, which the ids alone could not.
    Dialog& again = app.dialogs.open(std::make_unique<LoggingDialog>("a", log));
    EXPECT_EQ(ids(app.dialogs), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(app.dialogs.find("a"), &again);
    EXPECT_EQ(app.dialogs.top()->id(), "b");
    EXPECT_TRUE(log.empty());  // the replaced one was not answered
}

TEST(DialogStack, CloseTakesTheGivenDialogWhereverItStands) {
    App app = test_app();
    std::vector<std::string> log;
    app.dialogs.open(std::make_unique<LoggingDialog>("a", log));
    Dialog& b = app.dialogs.open(std::make_unique<LoggingDialog>("b", log));
    app.dialogs.open(std::make_unique<LoggingDialog>("c", log));
    // The dialog is given by reference, so b is answered and removed from the middle while c above
    // it stays open and gets no answer.
    app.dialogs.answer(app, b, DialogAnswer::Commit);
    EXPECT_EQ(ids(app.dialogs), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(log, (std::vector<std::string>{"commit b"}));
    // "Open" is no answer: the dialog stays.
    app.dialogs.answer(app, *app.dialogs.top(), DialogAnswer::Open);
    EXPECT_EQ(ids(app.dialogs), (std::vector<std::string>{"a", "c"}));
}

TEST(DialogStack, ModalAndSnapshotNameFollowTheOpenDialogs) {
    App app = test_app();
    std::vector<std::string> log;
    EXPECT_FALSE(app.modal_open());
    app.dialogs.open(std::make_unique<LoggingDialog>("panel", log, false));
    EXPECT_FALSE(app.modal_open());
    app.dialogs.open(std::make_unique<LoggingDialog>("named", log));
    app.dialogs.open(std::make_unique<LoggingDialog>("unnamed", log, true, false));
    EXPECT_TRUE(app.modal_open());
    // The top one is not named in the snapshot: the next one down is.
    ASSERT_TRUE(app.dialogs.top_in_snapshot());
    EXPECT_EQ(app.dialogs.top_in_snapshot()->id(), "named");
    // Leaves panel below unnamed. The search from the top passes over unnamed again and reaches
    // panel, so a dialog need not be modal to be named in the snapshot.
    app.dialogs.close(app.dialogs.find("named"));
    EXPECT_EQ(app.dialogs.top_in_snapshot()->id(), "panel");
}

}  // namespace
}  // namespace orvane
