// https_get against a loopback HTTPS server (python3's http.server with ssl) whose
// certificate is signed by a certificate authority this test makes with openssl.
#include "platform/https_get.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "file_bytes.h"
#include "peer_required.h"
#include "platform/https_test_route.h"
#include "python_peer.h"
#include "run_tool.h"
#include "support/test_authority.h"
#include "temp_folder.h"
#include "update/update_server.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// Both certificates are made for this name, and most addresses below use it. The loopback route
// decides where such an address really leads.
const std::string kHost(kUpdateServerHost);

// Serves on two loopback ports, one with the certificate our authority signed, one with a
// self-signed certificate for the same name; ends by itself after its lifetime.
constexpr const char* kServerScript = R"(
import http.server, os, ssl, sys, threading, time
cert, key, rogue_cert, rogue_key, port_file, log_file, lifetime = sys.argv[1:]

class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def log_message(self, *args):
        pass
    def answer(self, status, body, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)
    def do_GET(self):
        with open(log_file, "a") as log:
            log.write(self.path + " " + self.headers.get("User-Agent", "") + "\n")
        path = self.path
        if path == "/":
            return self.answer(200, b"root")
        if path == "/ok?a=1":
            return self.answer(200, b"hello")
        if path == "/moved":
            return self.answer(301, b"moved", [("Location", "https://%s/ok?a=1" % self.headers["Host"])])
        if path == "/missing":
            return self.answer(404, b"no")
        kind, _, count = path[1:].partition("/")
        if kind in ("sized", "chunked"):
            self.send_response(200)
            self.send_header("Connection", "close")
            n = int(count)
            if kind == "sized":
                self.send_header("Content-Length", str(n))
            else:
                self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            piece = b"\0" * (1 << 20)
            sent = 0
            while n > 0:
                part = piece[: min(n, len(piece))]
                try:
                    if kind == "sized":
                        self.wfile.write(part)
                    else:
                        self.wfile.write(b"%x\r\n" % len(part) + part + b"\r\n")
                    self.wfile.flush()
                except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
                    with open(log_file, "a") as log:
                        log.write("%s cut after %d\n" % (path, sent))
                    return
                sent += len(part)
                n -= len(part)
            if kind == "chunked":
                self.wfile.write(b"0\r\n\r\n")
            return
        self.answer(404, b"unknown")

def serve(certificate, private_key):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, private_key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]

ports = "%d %d\n" % (serve(cert, key), serve(rogue_cert, rogue_key))
with open(port_file + ".tmp", "w") as f:
    f.write(ports)
os.rename(port_file + ".tmp", port_file)
time.sleep(float(lifetime))
)";

// Longest the server lives, whatever happens to this test program.
constexpr int kServerLifetimeSeconds = 240;

// One server process serves the whole suite, started before the first test and ended after the
// last. The route is set anew before each test and cleared after it, so a test may point it at
// another port or authority file without touching its neighbours. The request log keeps growing
// across tests, so a test that asserts what was asked for compares the log before and after.
class HttpsGet : public ::testing::Test {
protected:
    // An early return leaves both ports at 0. SetUp then reports it in each test: a missing tool
    // through the peer checks, anything else through the port check.
    static void SetUpTestSuite() {
        if (!test::on_path("openssl") || !test::on_path(test::kSystemPython)) return;
        dir_ = std::make_unique<test::TempDir>("orvane-https");
        const fs::path d = dir_->path();
        auto p = [&](const char* name) { return (d / name).string(); };
        // Same common name and alternative name as the signed certificate, but self-signed, so
        // only the issuer can be the cause when it is refused.
        const std::vector<std::string> rogue =
            test::with_new_key({"req", "-x509", "-keyout", p("rogue.key"), "-out", p("rogue.pem"), "-days", "2", "-subj",
                                "/CN=" + kHost, "-addext", "subjectAltName=DNS:" + kHost},
                               2);
        if (!test::make_test_authority(d, kHost, "DNS:" + kHost) || !test::run_openssl(rogue)) return;
        test::write_text(d / "server.py", kServerScript);
        // The order must match the unpacking of sys.argv[1:] at the top of the script, which takes
        // exactly seven words after the script's own path; one more or fewer ends the server
        // before it listens.
        const std::vector<std::string> words = {test::kSystemPython, p("server.py"), p("server.pem"),
                                                p("server.key"), p("rogue.pem"),  p("rogue.key"),
                                                p("ports"),      p("requests.log"), std::to_string(kServerLifetimeSeconds)};
        server_ = test::start_tool(words, p("server.err"));
        if (server_ < 0) return;
        // The server names its ports once it listens; a server that never does fails the tests.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The script writes ports.tmp and renames it once both numbers are in, so a file found
        // here is never half written.
        while (!fs::exists(d / "ports") && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Same order as the script prints them: the signed server's port first, then the
        // self-signed one's.
        std::istringstream(test::read_text(d / "ports")) >> trusted_port_ >> rogue_port_;
    }
    static void TearDownTestSuite() {
        clear_https_test_route();
        // The check matters because kill with -1 would signal every process this user may signal,
        // and with 0 our own process group.
        if (server_ > 0) {
            ::kill(server_, SIGTERM);
            int status = 0;
            // Reaps the child so that no zombie stays behind. A signal arriving during the wait
            // gives EINTR and the wait is repeated; any other failure ends the loop.
            while (::waitpid(server_, &status, 0) < 0 && errno == EINTR) {
            }
            server_ = -1;
        }
        // Let go of only after the server has been reaped, since the server opens its log in this
        // folder for each request.
        dir_.reset();
    }
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("openssl", "openssl"));
        ORVANE_REQUIRE_PEER(test::python_imports("http.server, ssl", "python3"));
        // The system never hands out port 0 to a listening socket, so 0 can only mean that the
        // suite's setup stopped early or the server did not name its ports in time.
        ASSERT_GT(trusted_port_, 0) << test::read_text(dir_->file("server.err"));
        route_https_to_loopback_for_tests(trusted_port_, dir_->file("ca.pem").string());
    }
    void TearDown() override { clear_https_test_route(); }

    // The whole log so far: a line with path and User-Agent for each GET, written before the
    // answer is sent, and a "cut after" line where a body could not be sent to its end.
    static std::string requests() { return test::read_text(dir_->file("requests.log")); }
    // An unexpected success comes back as "(no error)", so a comparison with the expected message
    // fails readably instead of reading an error that is not there.
    static std::string error_text(std::string_view url) {
        const Result<std::vector<uint8_t>> r = https_get(url);
        return r.ok() ? "(no error)" : r.error().text();
    }

    // Static because googletest builds a new fixture object for each test, while the server and
    // its folder have to outlive them all.
    static inline std::unique_ptr<test::TempDir> dir_;
    static inline pid_t server_ = -1;
    static inline uint16_t trusted_port_ = 0;
    static inline uint16_t rogue_port_ = 0;
};

std::string text_of(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST_F(HttpsGet, FetchesTheBodyWithOurUserAgent) {
    const Result<std::vector<uint8_t>> r = https_get("https://" + kHost + "/ok?a=1");
    ASSERT_TRUE(r.ok()) << r.error().text();
    EXPECT_EQ(text_of(*r), "hello");
    // The logged path includes the query, so this also shows that "?a=1" reached the server.
    EXPECT_NE(requests().find("/ok?a=1 Orvane/0.1.0\n"), std::string::npos) << requests();
}

TEST_F(HttpsGet, AsksForTheRootWhenTheAddressEndsAfterTheHost) {
    const Result<std::vector<uint8_t>> r = https_get("https://" + kHost);
    ASSERT_TRUE(r.ok()) << r.error().text();
    EXPECT_EQ(text_of(*r), "root");
}

TEST_F(HttpsGet, NeverFollowsARedirect) {
    // The log is only appended to, so cutting off the length read here leaves just the lines this
    // test caused.
    const std::string before = requests();
    // The Location header points at /ok?a=1 on the same host, which answers 200 "hello"; following
    // it would give a success here and a second line in the log.
    EXPECT_EQ(error_text("https://" + kHost + "/moved"), "HTTP 301");
    const std::string after = requests().substr(before.size());
    EXPECT_EQ(after, "/moved Orvane/0.1.0\n") << "the redirect's target was asked for";
}

TEST_F(HttpsGet, ReportsAStatusOtherThan200) { EXPECT_EQ(error_text("https://" + kHost + "/missing"), "HTTP 404"); }

TEST_F(HttpsGet, ReturnsABodyOfExactlyTheLimit) {
    for (const char* kind : {"sized", "chunked"}) {
        const Result<std::vector<uint8_t>> r = https_get("https://" + kHost + "/" + kind + "/" + std::to_string(kMaxHttpsBodyBytes));
        ASSERT_TRUE(r.ok()) << kind << ": " << r.error().text();
        EXPECT_EQ(r->size(), kMaxHttpsBodyBytes) << kind;
        // A vector that grows by doubling could end up holding nearly twice the limit. As capacity
        // is never below size, this and the line above together require exactly the limit.
        EXPECT_LE(r->capacity(), kMaxHttpsBodyBytes) << kind;
    }
}

TEST_F(HttpsGet, RefusesABodyOneByteOverTheLimit) {
    // With a declared length libcurl refuses at once; without one the write callback does.
    for (const char* kind : {"sized", "chunked"})
        EXPECT_EQ(error_text("https://" + kHost + "/" + kind + "/" + std::to_string(kMaxHttpsBodyBytes + 1)),
                  "the download is too large")
            << kind;
}

// A request that accepts less (the update manifest's limit) ends the transfer once the
// body grows past it: with a declared length at once, without one as the bytes come.
TEST_F(HttpsGet, StopsTheTransferAtTheRequestsOwnLimit) {
    // 1 MiB is also the size of the server's pieces: the body of exactly the limit comes as one
    // chunk, and the body one byte longer adds a second chunk of a single byte.
    constexpr uint64_t kLimit = uint64_t(1) << 20;
    // 128 MiB, or 128 of the server's pieces, far more than socket buffers are expected to take in
    // before the server notices the closed connection.
    constexpr uint64_t kLarge = uint64_t(128) << 20;
    HttpsOptions limited;
    limited.max_body_bytes = kLimit;
    for (const char* kind : {"sized", "chunked"}) {
        SCOPED_TRACE(kind);
        const std::string base = "https://" + kHost + "/" + kind + "/";
        const Result<std::vector<uint8_t>> exact = https_get(base + std::to_string(kLimit), limited);
        ASSERT_TRUE(exact.ok()) << exact.error().text();
        EXPECT_EQ(exact->size(), kLimit);
        EXPECT_LE(exact->capacity(), kLimit);

        const Result<std::vector<uint8_t>> over = https_get(base + std::to_string(kLimit + 1), limited);
        ASSERT_FALSE(over.ok());
        EXPECT_EQ(over.error().text(), "the download is too large");

        const Result<std::vector<uint8_t>> large = https_get(base + std::to_string(kLarge), limited);
        ASSERT_FALSE(large.ok());
        EXPECT_EQ(large.error().text(), "the download is too large");
        // The server finds the connection closed long before its body ends (what the
        // sockets between hold aside).
        const std::string mark = "/" + std::string(kind) + "/" + std::to_string(kLarge) + " cut after ";
        std::string log;
        // The server writes its line on its own thread once a write fails, which may be after
        // https_get has returned, so the log is polled for up to 100 × 50 ms = 5 s.
        for (int i = 0; i < 100 && log.find(mark) == std::string::npos; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            log = requests();
        }
        const size_t at = log.find(mark);
        ASSERT_NE(at, std::string::npos) << "the server sent the whole body:\n" << log;
        // stoull stops at the newline after the number. The count covers only pieces written in
        // full, and must stay below 32 MiB, a quarter of the body.
        EXPECT_LT(std::stoull(log.substr(at + mark.size())), kLarge / 4) << log;
    }
}

TEST_F(HttpsGet, RefusesAddressesBeforeAnyRequest) {
    // The messages alone would not show that nothing was sent; the unchanged log at the end does.
    const std::string before = requests();
    EXPECT_EQ(error_text("http://" + kHost + "/ok?a=1"), "not https");
    // The scheme is compared by case, so capitals are refused too.
    EXPECT_EQ(error_text("HTTPS://" + kHost + "/ok?a=1"), "not https");
    // Without a port in the options any port in the address is refused, even the one the server
    // really listens on and, below, the default 443.
    EXPECT_EQ(error_text("https://" + kHost + ":" + std::to_string(trusted_port_) + "/ok?a=1"), "bad host");
    EXPECT_EQ(error_text("https://" + kHost + ":443/ok?a=1"), "bad host");
    EXPECT_EQ(error_text("https://user@" + kHost + "/ok?a=1"), "bad host");
    EXPECT_EQ(error_text("https:///ok?a=1"), "bad host");
    EXPECT_EQ(error_text("https://"), "bad host");
    EXPECT_EQ(requests(), before);
}

TEST_F(HttpsGet, RefusesACertificateOurAuthorityDidNotSign) {
    // Only the port differs from SetUp's route. The name still matches and the authority file is
    // the same, so the refusal comes from the issuer.
    route_https_to_loopback_for_tests(rogue_port_, dir_->file("ca.pem").string());
    const std::string text = error_text("https://" + kHost + "/ok?a=1");
    EXPECT_TRUE(text.starts_with("send: ")) << text;
    EXPECT_NE(text.find("(60)"), std::string::npos) << text;  // CURLE_PEER_FAILED_VERIFICATION
}

// The reverse of the self-signed case: SetUp's route still leads to the server our authority
// signed, but its certificate names kHost and not localhost. libcurl reports 60 for both.
TEST_F(HttpsGet, RefusesACertificateForAnotherName) {
    const std::string text = error_text("https://localhost/ok?a=1");
    EXPECT_TRUE(text.starts_with("send: ")) << text;
    EXPECT_NE(text.find("(60)"), std::string::npos) << text;
}

TEST_F(HttpsGet, NamesAPortOnlyWhenItIsTheNamedServers) {
    const std::string before = requests();
    const std::string port = std::to_string(trusted_port_);
    const auto error_with = [](std::string_view url, HttpsOptions options) {
        const Result<std::vector<uint8_t>> r = https_get(url, options);
        return r.ok() ? "(no error)" : r.error().text();
    };
    // One above the real port, so the server's own port counts as a wrong one in the first check.
    const HttpsOptions named{.port = uint16_t(trusted_port_ + 1), .ca_file = "", .max_body_bytes = kMaxHttpsBodyBytes, .stop = {}};
    EXPECT_EQ(error_with("https://" + kHost + ":" + port + "/ok?a=1", named), "bad host");
    EXPECT_EQ(error_with("https://" + kHost + ":443/ok?a=1", named), "bad host");
    // A colon with no digits after it does not pass as "no port given".
    EXPECT_EQ(error_with("https://" + kHost + ":/ok?a=1", named), "bad host");
    // Here the port is the one named in the options, so the user part alone causes the refusal.
    EXPECT_EQ(error_with("https://user@" + kHost + ":" + std::to_string(named.port) + "/ok?a=1", named), "bad host");
    EXPECT_EQ(requests(), before);
}

TEST_F(HttpsGet, TheNamedServersTrustFileStillVerifiesTheName) {
    // Straight to the loopback port, trusting our authority through the options: the
    // certificate is ours but names another host, so it is refused.
    clear_https_test_route();
    // The port in the address equals the one in the options, so the address is accepted and the
    // request gets as far as the handshake. The certificate was requested with a DNS entry for
    // kHost only, which does not cover 127.0.0.1.
    const Result<std::vector<uint8_t>> r = https_get("https://127.0.0.1:" + std::to_string(trusted_port_) + "/ok?a=1",
                                                     HttpsOptions{.port = trusted_port_, .ca_file = dir_->file("ca.pem").string(), .max_body_bytes = kMaxHttpsBodyBytes, .stop = {}});
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().text().starts_with("send: ")) << r.error().text();
    EXPECT_NE(r.error().text().find("(60)"), std::string::npos) << r.error().text();
}

TEST_F(HttpsGet, TrustsOnlyTheAuthorityItIsGiven) {
    // The signed server, but another authority: its certificate is refused.
    route_https_to_loopback_for_tests(trusted_port_, dir_->file("rogue.pem").string());
    const std::string text = error_text("https://" + kHost + "/ok?a=1");
    EXPECT_TRUE(text.starts_with("send: ")) << text;
    EXPECT_NE(text.find("(60)"), std::string::npos) << text;
}

// A server that takes the connection and never answers: libcurl would wait out its
// connect timeout (a minute) in the handshake; the request's stop ends it instead.
TEST_F(HttpsGet, AServerThatNeverAnswersIsGivenUpOnceTheStopSaysSo) {
    // Nothing ever calls accept on this socket. The kernel still completes the TCP connection from
    // the listen queue, so the client connects and then waits for a TLS answer that does not come.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    // The port was left at 0 in the zeroed address, so the system chose one at bind; this reads it
    // back for the route.
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&at), &size), 0);
    route_https_to_loopback_for_tests(ntohs(at.sin_port), dir_->file("ca.pem").string());
    // Atomic because the helper thread sets it while https_get reads it through the stop callback.
    std::atomic<bool> raised{false};
    HttpsOptions options;
    options.stop = [&raised] { return raised.load(); };
    std::thread raise([&raised] {
        // Long enough for the request to be under way, so the stop interrupts a wait rather than
        // being found already raised at the start.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        raised.store(true);
    });
    const auto start = std::chrono::steady_clock::now();
    const Result<std::vector<uint8_t>> r = https_get("https://" + kHost + "/ok?a=1", options);
    const auto took = std::chrono::steady_clock::now() - start;
    // Joined before the first assertion that could leave the test: destroying a thread that is
    // still joinable would end the whole program.
    raise.join();
    ::close(listener);
    ASSERT_FALSE(r.ok());
    // A stop is told apart from other failures, so a connect timeout or a refused connection would
    // not pass here.
    EXPECT_TRUE(r.error().is_stopped()) << r.error().text();
    // The stop comes after 0.3 s; 20 s leaves room for a slow machine and is still well under the
    // one-minute connect timeout.
    EXPECT_LT(took, std::chrono::seconds(20)) << "the request waited for its timeout";
}

}  // namespace
}  // namespace orvane
