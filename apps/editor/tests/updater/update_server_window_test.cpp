// The updater against a real HTTPS server on loopback, in windowed runs under Xvfb. A copy
// of the program in a scratch program folder is pointed at the server through
// ORVANE_UPDATE_SERVER and trusts the test's own certificate authority through
// ORVANE_UPDATE_CA_FILE (the server's certificate is verified as always). Its check at
// start offers build 891; a real click on Install and Restart downloads the package,
// swaps it in and starts the next release, which comes up as build 891. A new build that
// does not start is rolled back, and every hostile manifest or package is refused with
// its message, the installed program byte for byte as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/json/json_value.h"
#include "peer_required.h"
#include "python_peer.h"
#include "support/snapshot_state.h"
#include "support/test_authority.h"
#include "support/test_support.h"
#include "support/windowed_run.h"
#include "support/xvfb_rerun.h"
#include "update/release_marker.h"
#include "update/sha256.h"
#include "support/program_paths.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// Plays the whole update from the check to the restart. The test starts itself again under
// xvfb-run, and the child runs chain(): ServerCases makes the certificates, starts the Python
// server and has a second script write one folder per case, then each CaseRun starts a copy of the
// program against its case's folder. That program's script writes numbered state files at
// intervals, and the test reads them in order to learn when to click and what came of it. The
// cases share one server and one display.
constexpr const char* kTest = "UpdateServerWindow.OffersInstallsRollsBackAndRefuses";
constexpr const char* kChildVariable = "ORVANE_UPDATE_SERVER_WINDOW_DIR";

// Serves the files under its root folder on a loopback port. A file whose name holds
// "truncated" is cut off after half its bytes; one whose name holds "oversized" declares
// 300 MiB and sends nothing. Ends by itself after its lifetime.
constexpr const char* kServerScript = R"(
import http.server, os, ssl, sys, threading, time
root, cert, key, port_file, log_file, lifetime = sys.argv[1:]

class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def log_message(self, *args):
        pass
    def do_GET(self):
        with open(log_file, "a") as log:
            log.write(self.path + "\n")
        path = os.path.normpath(self.path.split("?")[0]).lstrip("/")
        full = os.path.join(root, path)
        if path.startswith("..") or not os.path.isfile(full):
            self.send_response(404)
            self.send_header("Content-Length", "2")
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(b"no")
            return
        data = open(full, "rb").read()
        declared = len(data)
        name = os.path.basename(path)
        if "oversized" in name:
            declared, data = 300 << 20, b""
        if "truncated" in name:
            data = data[: len(data) // 2]
        self.send_response(200)
        self.send_header("Content-Length", str(declared))
        self.send_header("Connection", "close")
        self.end_headers()
        try:
            self.wfile.write(data)
            self.wfile.flush()
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            pass
        self.close_connection = True

server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
with open(port_file + ".tmp", "w") as f:
    f.write("%d\n" % server.server_address[1])
os.rename(port_file + ".tmp", port_file)
time.sleep(float(lifetime))
)";

// Writes each case's manifest and package under root/<case>/software/orvane/.
constexpr const char* kCasesScript = R"(
import hashlib, json, os, sys, zipfile
root, origin, next_program, marker = sys.argv[1:]
program = open(next_program, "rb").read()
fails_to_start = ("#!/bin/sh\n# " + marker + "\nexit 3\n").encode()
notes = b"Read me: the next release.\n"

def sha(data):
    return hashlib.sha256(data).hexdigest()

def folder(case):
    path = os.path.join(root, case, "software", "orvane")
    os.makedirs(path, exist_ok=True)
    return path

def manifest(case, text):
    with open(os.path.join(folder(case), "latest.json"), "w") as f:
        f.write(text)

# entries: (name, bytes) plain files, ("link", name, target) symbolic links.
def package(case, name, entries, listed=None, size=None, digest=None):
    path = os.path.join(folder(case), name)
    with zipfile.ZipFile(path, "w") as z:
        for entry in entries:
            if entry[0] == "link":
                info = zipfile.ZipInfo(entry[1])
                info.create_system = 3
                info.external_attr = 0o120777 << 16
                z.writestr(info, entry[2])
            else:
                info = zipfile.ZipInfo(entry[0])
                info.create_system = 3
                info.external_attr = 0o755 << 16
                info.compress_type = zipfile.ZIP_DEFLATED
                z.writestr(info, entry[1])
    data = open(path, "rb").read()
    files = listed if listed is not None else [[e[0], sha(e[1])] for e in entries if e[0] != "link"]
    asset = {"url": origin + "/" + case + "/software/orvane/" + name, "size": size or len(data),
             "sha256": digest or sha(data), "files": files}
    manifest(case, json.dumps({"version": "0.2.0", "build": 891, "notes_en": "Faster brushes.", "linux": asset}))

package("install", "orvane-891.zip", [("orvane", program), ("lib/readme.txt", notes)])
package("rollback", "orvane-891.zip", [("orvane", fails_to_start), ("lib/readme.txt", notes)])
package("climbing", "orvane-891.zip", [("orvane", program), ("../outside.txt", notes)],
        listed=[["orvane", sha(program)]])
package("symlink", "orvane-891.zip", [("link", "orvane", "/bin/sh")], listed=[["orvane", sha(program)]])
package("oversized", "orvane-891-oversized.zip", [("orvane", program)], size=300 << 20)
package("truncated", "orvane-891-truncated.zip", [("orvane", program)])
package("checksum", "orvane-891.zip", [("orvane", program)], digest=sha(b"another package"))
manifest("types", json.dumps({"version": "0.2.0", "build": "891", "linux": None}))
# A manifest of 6 MiB, past the updater's limit for one.
manifest("huge", json.dumps({"version": "0.2.0", "build": 891, "notes_en": "Faster brushes. " * (6 << 16)}))
)";

// Longest the server lives, whatever happens to the test.
constexpr int kServerLifetimeSeconds = 600;

// Ends with the blank line between headline and reason, so a full expected message is this text
// followed by the reason.
const std::string kFailedText = "The update could not be installed.\n\n";
const std::string kNotStartedText =
    "The new version did not start (Windows may have blocked it). Orvane kept the version you have.";

// Reads the whole file into memory. Comparing digests keeps a failed check down to two short
// strings where comparing contents would print two programs.
std::string file_sha256(const fs::path& file) {
    const std::string bytes = test::read_text(file);
    return sha256_hex(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// The next state the old program's script writes (t-1.json, t-2.json, …) for which
// `done` holds, waiting for each in turn; none when the script ended first.
template <class Done>
std::optional<JsonValue> first_state(const fs::path& dir, int& tick, int last_tick, Done done) {
    // The caller's tick stays on the state that matched, so a later search with the same counter
    // begins at that state and never goes back. After a match in t-7.json, the next call reads
    // t-7.json first.
    for (; tick <= last_tick; ++tick) {
        const fs::path file = dir / ("t-" + std::to_string(tick) + ".json");
        // Waits up to 150 × 100 ms, about 15 s, for one file, though the script writes one every
        // 400 ms or so. The margin covers the program's start and slow machines; a file that still
        // does not come ends the search.
        for (int i = 0; i < 150 && !fs::exists(file); ++i) test::pause_ms(100);
        test::pause_ms(50);  // written whole
        if (!fs::exists(file)) return std::nullopt;
        JsonValue state = test::state_file(file);
        if (done(state)) return state;
    }
    return std::nullopt;
}

// True once the offer is a number and the install button has a known place as well. Both are
// needed, because install() takes the button's centre from the same state without testing it
// again.
bool offered(const JsonValue& state) {
    const JsonValue* update = test::state_key(state, "update");
    const JsonValue* offer = update && update->kind() == JsonValue::Kind::Object ? update->find("offer") : nullptr;
    return offer && offer->kind() == JsonValue::Kind::Number && test::control_centre(state, "updates.install");
}

// A key of the state's "update" object as compact JSON, or as its text.
std::string update_key(const JsonValue& state, const char* key) {
    // A state without an update object gives <missing>, which equals none of the expected values,
    // so the check fails with readable output.
    const JsonValue* update = test::state_key(state, "update");
    return update ? test::key_text(*update, key) : "<missing>";
}
// Gives the bare text where update_key gives JSON, so messages can be compared, searched by their
// start and cut without quotes in the way.
std::string update_text(const JsonValue& state, const char* key) {
    const JsonValue* update = test::state_key(state, "update");
    return update ? test::text_at(*update, key) : "<missing>";
}

// Owns the server process for as long as chain() runs. Every failing step of the constructor
// leaves ready_ false, so the caller must test ready() before it uses the rest; the destructor
// ends a server that did start even when a later step failed.
class ServerCases {
public:
    explicit ServerCases(const fs::path& dir) : dir_(dir) {
        if (!test::make_test_authority(dir_, "127.0.0.1", "IP:127.0.0.1")) return;
        fs::create_directories(dir_ / "root");
        test::write_text(dir_ / "server.py", std::string(kServerScript));
        // The arguments are positional: root, certificate, key, port file, log file and lifetime,
        // in the order the script unpacks sys.argv. One too many or too few stops the script at
        // that line.
        server_ = test::start_tool({test::kSystemPython, (dir_ / "server.py").string(), (dir_ / "root").string(),
                                    (dir_ / "server.pem").string(), (dir_ / "server.key").string(),
                                    (dir_ / "port").string(), (dir_ / "requests.log").string(),
                                    std::to_string(kServerLifetimeSeconds)},
                                   (dir_ / "server.err").string());
        if (server_ < 0) return;
        // The server binds port 0, so the system picks a free port. The script writes the number
        // under a temporary name and then renames it, so once the port file exists it is complete.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!fs::exists(dir_ / "port") && std::chrono::steady_clock::now() < deadline) test::pause_ms(20);
        // Text without a number leaves port_ at 0, which the next line takes to mean that no
        // server came up.
        std::istringstream(test::read_text(dir_ / "port")) >> port_;
        if (port_ == 0) return;
        // The constant holds the marker backwards, so it is turned round here at run time. The
        // cases script puts the forward text into the shell script that fails to start.
        const std::string marker(kReleaseMarkerReversed.rbegin(), kReleaseMarkerReversed.rend());
        test::write_text(dir_ / "cases.py", std::string(kCasesScript));
        // Has to follow the wait for the port: the manifests hold full package addresses, which
        // begin with origin().
        const test::ToolRun made = test::run_tool(
            {test::kSystemPython, (dir_ / "cases.py").string(), (dir_ / "root").string(), origin(), test::next_build_editor_program(), marker});
        EXPECT_EQ(made.exit_code, 0) << made.err;
        ready_ = made.exit_code == 0;
    }
    ~ServerCases() {
        // A start that failed leaves a negative id here, and kill() with -1 would signal every
        // process the user may signal.
        if (server_ > 0) {
            ::kill(server_, SIGTERM);
            int status = 0;
            // Collects the ended child so that it does not stay behind as a zombie, and waits
            // again when another signal breaks the wait off.
            while (::waitpid(server_, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    bool ready() const { return ready_; }
    std::string origin() const { return "https://127.0.0.1:" + std::to_string(port_); }
    // The server logs one path per line, so searching for a path together with its newline matches
    // up to the path's very end.
    std::string requests() const { return test::read_text(dir_ / "requests.log"); }
    std::string server_errors() const { return test::read_text(dir_ / "server.err"); }

private:
    fs::path dir_;
    pid_t server_ = -1;
    int port_ = 0;
    bool ready_ = false;
};

// 120 states at 400 ms make at least 48 s of script, which leaves room under the 150 s after which
// timeout ends the program.
constexpr int kLastTick = 120;  // the old program's states, 400 ms apart

// One case: a fresh program folder holding a copy of the built program, started
// windowed against the case's folder on the server.
struct CaseRun {
    // The order matters: dir comes first and program_folder before program, since each path is
    // built from an earlier member and members are initialised as declared.
    fs::path dir, program_folder, program, settings, tmp;
    std::string installed_sha;
    std::unique_ptr<test::WindowedRun> run;
    int tick = 1;

    CaseRun(const fs::path& root, const ServerCases& server, const std::string& name, const fs::path& picture)
        : dir(root / name), program_folder(dir / "program"), program(program_folder / "orvane"),
          settings(dir / "settings"), tmp(dir / "tmp") {
        fs::create_directories(program_folder);
        fs::create_directories(settings);
        fs::create_directories(tmp);
        // Each case works on its own copy, because an install replaces this file and the built
        // program is needed unchanged by the cases that follow. The digest is taken before the
        // start, as the measure for what is there afterwards.
        fs::copy_file(test::editor_program(), program);
        installed_sha = file_sha256(program);
        std::string script;
        // The script only waits and writes states. Everything that answers the dialog comes from
        // outside through the X server, as a user's input would.
        for (int i = 1; i <= kLastTick; ++i)
            script += "wait 400\nstate " + (dir / ("t-" + std::to_string(i) + ".json")).string() + "\n";
        script += "quit\n";
        // Settings, temporary folder and server path all belong to this case alone, so a download,
        // a log line or a leftover from one case cannot show up in another.
        run = std::make_unique<test::WindowedRun>(test::WindowedRunSetup{
            .dir = settings,
            .script = script,
            .args = {picture.string(), "--lang", "en"},
            .env = {"ORVANE_UPDATE_SERVER=" + server.origin() + "/" + name,
                    "ORVANE_UPDATE_CA_FILE=" + (root / "ca.pem").string(), "TMPDIR=" + tmp.string(),
                    "ORVANE_OPEN_PATH=" + picture.string(), "-u ORVANE_UPDATE_MANIFEST"},
            .prefix = "timeout 150",
            .program = program});
    }

    // Waits for the offer, then clicks Install and Restart with the X server's pointer.
    // `next_script`, when given, is what the new build will play (this one read its own).
    void install(const std::string& next_script = "") {
        const std::optional<JsonValue> state = first_state(dir, tick, kLastTick, offered);
        // A fatal assertion returns from install() only. The calling case goes on, so its later
        // checks may fail as well when no offer came.
        ASSERT_TRUE(state) << "no offer came";
        // Must be written before the click: once the package is swapped in, the new build may read
        // the file at any moment.
        if (!next_script.empty()) test::write_text(settings / "script.txt", next_script);
        EXPECT_EQ(update_key(*state, "offer"), "891");
        EXPECT_EQ(update_text(*state, "last"), "build 891 available");
        const std::array<int, 2> at = *test::control_centre(*state, "updates.install");
        test::xdotool({"mousemove", std::to_string(at[0]), std::to_string(at[1])});
        // Gives the program time to see the pointer over the button before the press arrives.
        test::pause_ms(200);
        test::xdotool({"click", "1"});
    }

    // The message box the install ended in.
    std::string outcome() {
        // Goes on from the state in which install() found the offer and stops at the first one
        // that lists a message box.
        const std::optional<JsonValue> state =
            first_state(dir, tick, kLastTick, [](const JsonValue& s) { return test::list_size_at(s, "alerts", 0) > 0; });
        if (!state) return "<no message>";
        return test::strings_at(*state, "alerts")[0];
    }

    // Ends the old program through its window: the box answered, then Ctrl+Q.
    void quit() {
        test::xdotool({"key", "Escape"});
        test::pause_ms(300);
        // Without this the case would last until the script's own quit, after all 120 states.
        test::xdotool({"key", "ctrl+q"});
        const test::ProgramRun& ended = run->stop();
        EXPECT_EQ(ended.exit_code, 0) << ended.err;
    }

    // Meant to be called after quit(), when the program no longer touches its folder. The listing
    // must be exactly orvane, so a leftover .old file, the update note, a start marker or an
    // unpacked lib folder each fail it.
    void expect_installed_program_unchanged() const {
        EXPECT_EQ(file_sha256(program), installed_sha);
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(program_folder)) left.push_back(e.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"orvane"}) << "nothing set aside, noted or added is left";
        EXPECT_FALSE(fs::exists(tmp / "Orvane-update-891")) << "the download is removed";
    }
};

// The cases run strictly one after another, because xdotool acts on the display's pointer and
// keyboard focus and not on a chosen program.
void chain(const fs::path& dir) {
    ORVANE_REQUIRE_PEER(test::tool_present("/usr/bin/convert", "imagemagick"));
    const fs::path picture = dir / "in.png";
    ASSERT_EQ(test::run_tool({"/usr/bin/convert", "-size", "400x300", "xc:#808080", "PNG24:" + picture.string()}).exit_code, 0);
    ServerCases server(dir);
    ASSERT_TRUE(server.ready()) << server.server_errors();

    {
        SCOPED_TRACE("offered, downloaded, swapped, restarted as build 891");
        CaseRun c(dir, server, "install", picture);
        const fs::path next_state = c.dir / "next.json";
        // The new build starts with no document: it opens one to show its state.
        c.install("wait 1000\nthen-action file.open\nwait 2500\nstate " + next_state.string() + "\nwait 300\nquit\n");
        // This covers the old program only. The new build is a process of its own, known to the
        // test just through the state file and the log it writes.
        const test::ProgramRun& old = c.run->stop();
        EXPECT_EQ(old.exit_code, 0) << "the old build ends once the new one confirmed: " << old.err;
        // Waits up to 300 × 100 ms, 30 s, for the new build's state. The pause after it lets the
        // file be written to its end, since it exists before it is complete.
        for (int i = 0; i < 300 && !fs::exists(next_state); ++i) test::pause_ms(100);
        test::pause_ms(300);
        const JsonValue next = test::state_file(next_state);
        EXPECT_EQ(test::text_at(next, "build"), "891");
        EXPECT_EQ(update_text(next, "last"), "up to date") << "the next release checks at start too";
        EXPECT_EQ(file_sha256(c.program), file_sha256(test::next_build_editor_program()));
        // The set-aside program and the note further down are still expected at this point, so a
        // clean-up during the new build's first seconds would break both checks.
        EXPECT_EQ(file_sha256(c.program_folder / "orvane.old"), c.installed_sha);
        EXPECT_EQ(test::read_text(c.program_folder / "lib" / "readme.txt"), "Read me: the next release.\n");
        EXPECT_TRUE(fs::exists(c.program_folder / "Orvane-update.json"));
        EXPECT_NE(test::read_text(c.settings / "run.log").find(" build 891 "), std::string::npos);
        EXPECT_NE(server.requests().find("/install/software/orvane/orvane-891.zip\n"), std::string::npos);
    }
    {
        SCOPED_TRACE("a new build that does not start is rolled back");
        // This package is sound in size, digest and file list, so it is downloaded and swapped in.
        // Its orvane is a shell script that ends with code 3, so it fails only when it is started.
        CaseRun c(dir, server, "rollback", picture);
        c.install();
        EXPECT_EQ(c.outcome(), kFailedText + kNotStartedText);
        c.quit();
        c.expect_installed_program_unchanged();
    }
    struct Refusal {
        std::string name;
        std::string text;  // the message after "The update could not be installed."
        // Compares just the start of the reason, for a message whose ending is not fixed here.
        bool prefix_only = false;
    };
    // The names are the folders the cases script wrote. "climbing" carries an entry its file list
    // leaves out; "symlink" has a link to /bin/sh where the list gives the real program's digest;
    // for "oversized" manifest and server both declare 300 MiB; "truncated" sends half the bytes
    // it declares; "checksum" gives the digest of other bytes.
    const std::vector<Refusal> refusals = {
        {"climbing", "zip: unsafe name ../outside.txt"},
        {"symlink", "invalid file format: update: orvane is not the file described"},
        {"oversized", "the download is too large"},
        {"truncated", "read: ", true},
        {"checksum", "the download's size or SHA-256 does not match"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        CaseRun c(dir, server, r.name, picture);
        c.install();
        const std::string text = c.outcome();
        if (r.prefix_only) EXPECT_TRUE(text.starts_with(kFailedText + r.text)) << text;
        else EXPECT_EQ(text, kFailedText + r.text);
        c.quit();
        c.expect_installed_program_unchanged();
        // Unpacked in the program folder, ../outside.txt would land in c.dir; unpacked in the
        // download folder, it would land in c.tmp. Both places are checked.
        EXPECT_FALSE(fs::exists(c.dir / "outside.txt"));
        EXPECT_FALSE(fs::exists(c.tmp / "outside.txt"));
    }
    struct FailedCheck {
        std::string name;
        std::string reason;  // the reason's start
    };
    // Found by the check at start: a manifest of wrong types, and one past the limit,
    // whose transfer ends there.
    for (const FailedCheck& f : std::vector<FailedCheck>{{"types", "invalid file format: update manifest: "},
                                                         {"huge", "the download is too large"}}) {
        SCOPED_TRACE(f.name);
        CaseRun c(dir, server, f.name, picture);
        // Nothing is offered in these cases, so install() has no part in them: the failure has to
        // appear without a click.
        const std::optional<JsonValue> state = first_state(c.dir, c.tick, kLastTick, [](const JsonValue& s) {
            return update_text(s, "last").starts_with("check failed: ");
        });
        ASSERT_TRUE(state) << "the check at start said nothing";
        // Only the start of the reason is fixed above. The rest is taken from this state and must
        // then appear word for word in the status line and in the log.
        const std::string reason = update_text(*state, "last").substr(std::string("check failed: ").size());
        EXPECT_TRUE(reason.starts_with(f.reason)) << reason;
        EXPECT_EQ(test::text_at(*state, "status"), "Could not check for updates. — " + reason);
        EXPECT_EQ(test::key_text(*state, "alerts"), "[]") << "no box for a check nobody asked for";
        EXPECT_EQ(update_key(*state, "offer"), "null");
        c.quit();
        // Read after quit(), so the log holds everything the run wrote and a second report would
        // be seen.
        const std::string log = test::read_text(c.settings / "run.log");
        const std::string line = "update check failed: " + reason + "\r\n";
        EXPECT_NE(log.find(line), std::string::npos) << log;
        EXPECT_EQ(log.find(line), log.rfind(line)) << "logged once";
        c.expect_installed_program_unchanged();
    }
}

TEST(UpdateServerWindow, OffersInstallsRollsBackAndRefuses) {
    // The variable is set in the child alone and holds its folder. Without this branch the child
    // would start yet another child.
    if (const char* child_dir = std::getenv(kChildVariable)) {
        chain(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("xdotool", "xdotool"));
    ORVANE_REQUIRE_PEER(test::tool_present("openssl", "openssl"));
    ORVANE_REQUIRE_PEER(test::python_imports("http.server, ssl, zipfile", "python3"));
    // kTest names the test the child is to run, so it must be changed together with this test's
    // suite or name.
    test::expect_child_passes_under_xvfb(kTest, kChildVariable, "update-server-window");
}

}  // namespace
}  // namespace orvane
