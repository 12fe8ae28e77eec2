#pragma once
// A small App for the tests: documents over a session whose command answers and
// edits the test decides.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/app.h"
#include "shell/startup.h"

namespace orvane::test {

class ScriptedSession final : public DocumentSession {
public:
    explicit ScriptedSession(std::string name, uint32_t w = 100, uint32_t h = 80) : name_(std::move(name)), w_(w), h_(h) {}
    ~ScriptedSession() override {
        if (on_freed) on_freed();
    }
    std::function<CommandOutcome(std::string_view)> answer;
    std::function<void()> on_freed;  // called as the session is freed, on that thread
    std::vector<std::string> commands;

    std::string name() const override { return name_; }
    void set_name(std::string n) override { name_ = std::move(n); }
    uint32_t width() const override { return w_; }
    uint32_t height() const override { return h_; }
    bool changed() const override { return changed_; }
    void set_changed(bool c) override { changed_ = c; }
    uint64_t edit_count() const override { return edits_; }
    size_t undo_count() const override { return edits_; }
    bool has_selection() const override { return selection; }
    CommandOutcome run_command(std::string_view id) override {
        commands.emplace_back(id);
        return answer ? answer(id) : CommandOutcome{CommandOutcome::Kind::Unknown, {}};
    }
    DocumentCopy copy_for_save() const override { return {name_, w_, h_, name_}; }
    std::unique_ptr<DocumentSession> duplicate(std::string n) const override {
        return std::make_unique<ScriptedSession>(std::move(n), w_, h_);
    }
    void edit() {
        ++edits_;
        changed_ = true;
    }
    bool selection = false;

private:
    std::string name_;
    uint32_t w_, h_;
    bool changed_ = false;
    uint64_t edits_ = 0;
};

// A windowed App (settings never written: test_run) with no documents.
inline App windowed_app() {
    Settings s = default_settings();
    s.test_run = true;
    s.lang = "en";
    return App::make(s, false);
}

inline ScriptedSession& add_doc(App& app, const std::string& name) {
    auto session = std::make_unique<ScriptedSession>(name);
    ScriptedSession& ref = *session;
    app.add_document(open_document_view(std::move(session), std::nullopt));
    return ref;
}

// `frame` (a frame of `app` when none is given) 2 ms apart until the file jobs are done (a
// windowed App never waits for them), a minute at most: on a loaded machine the file
// thread may wait long for a processor, and a count of frames runs out before its answer
// comes. One more frame follows, the one that shows what the last answer made.
inline void frames_until_files_done(App& app, const std::function<void()>& frame = nullptr) {
    const auto one_frame = [&] { frame ? frame() : app.run_frame(nullptr); };
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while ((app.files.file_job || !app.files.file_requests.empty()) && std::chrono::steady_clock::now() < give_up) {
        one_frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    one_frame();
}

}  // namespace orvane::test
