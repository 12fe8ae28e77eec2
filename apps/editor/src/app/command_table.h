#pragma once
// The application's command table: a command id, or an id prefix, to the handler that
// serves it and, where the general rule does not fit, its own enabled rule. The rooms
// that serve commands fill one table at start-up; the dispatcher looks each id up once.
// An id no entry serves goes to the active document's session.
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace orvane {

class App;

namespace platform {
class ShellHost;
}

using CommandHandler = std::function<void(App& app, platform::ShellHost* gui, const std::string& id)>;
using EnabledRule = std::function<bool(const App& app, const std::string& id)>;

struct CommandEntry {
    CommandHandler run;
    EnabledRule enabled;          // none: the general rule of is_command_enabled
    bool needs_document = false;  // without a document the id does nothing
    bool keeps_home = false;      // the home screen stays up (else the home-screen rule decides)
    bool recorded = true;         // false: recording skips it and playback refuses it
};

// An entry that runs `run`, with or without a document as `needs_document` says.
inline CommandEntry served_entry(CommandHandler run, bool needs_document = false) {
    CommandEntry e;
    e.run = std::move(run);
    e.needs_document = needs_document;
    return e;
}

class CommandTable {
public:
    void add(std::string id, CommandEntry entry);
    void add_prefix(std::string prefix, CommandEntry entry);
    // The entry for `id`: an exact id first, else the longest prefix that starts it.
    const CommandEntry* find(const std::string& id) const;

private:
    std::map<std::string, CommandEntry> exact_;
    std::map<std::string, CommandEntry> prefixes_;
};

}  // namespace orvane
