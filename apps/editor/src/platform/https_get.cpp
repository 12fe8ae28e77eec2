/*
 * Fetches one HTTPS address into memory through libcurl, whose functions are bound at run time.
 * https_get checks the address by its own rules first, then loads the library, sets up one easy
 * handle and runs it on the calling thread. While it runs, libcurl hands the body to take_body and
 * asks ask_stop whether to give up; what take_body finds out travels back in Body. Afterwards the
 * possible causes of failure are tested from the most specific to the least. The test route is
 * shared between threads under route_mutex.
 */
#include "platform/https_get.h"

// The entry points are called through pointers, which the type-checking macros would hide.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/https_test_route.h"
#include "platform/shared_library.h"
#include "update/update_server.h"

namespace orvane {

namespace {

constexpr std::string_view kHttpsPrefix = "https://";
const std::string kUserAgent = "Orvane/" + std::string(kRunningVersion);
// What the system's own HTTP service waits by default: a minute to connect, half a minute
// without a byte while receiving.
constexpr long kConnectTimeoutSeconds = 60;
constexpr long kStallSeconds = 30;

struct TestRoute {
    uint16_t port = 0;
    std::string ca_file;
};

std::mutex route_mutex;
std::optional<TestRoute> test_route;

// Hands out a copy made under the lock, so a request keeps one consistent port and file even if
// the route changes meanwhile.
std::optional<TestRoute> current_test_route() {
    std::lock_guard lock(route_mutex);
    return test_route;
}

// libcurl is loaded the first time a request is made.
struct LibCurl {
    // decltype takes each signature from curl's header without calling or linking the function;
    // the leading :: is needed because the member has the same name.
    decltype(&::curl_easy_cleanup) curl_easy_cleanup = nullptr;
    decltype(&::curl_easy_getinfo) curl_easy_getinfo = nullptr;
    decltype(&::curl_easy_init) curl_easy_init = nullptr;
    decltype(&::curl_easy_perform) curl_easy_perform = nullptr;
    decltype(&::curl_easy_setopt) curl_easy_setopt = nullptr;
    decltype(&::curl_easy_strerror) curl_easy_strerror = nullptr;
    decltype(&::curl_global_init) curl_global_init = nullptr;
    decltype(&::curl_slist_append) curl_slist_append = nullptr;
    decltype(&::curl_slist_free_all) curl_slist_free_all = nullptr;
};

// The pointers are null until load_curl has run, so nothing may be called through this table
// before load_curl has returned an empty string.
LibCurl& libcurl() {
    static LibCurl api;
    return api;
}

// The library, its entry points and its global set-up once; why they did not load, else
// empty.
const std::string& load_curl() {
    static platform::SharedLibrary lib("libcurl.so.4");
    // A function-local static is initialised once even when several threads arrive together, so
    // the binding and curl_global_init are not repeated; a failure is kept too, and later requests
    // get the same text.
    static const std::string error = [] {
        LibCurl& api = libcurl();
        lib.bind(api.curl_easy_cleanup, "curl_easy_cleanup");
        lib.bind(api.curl_easy_getinfo, "curl_easy_getinfo");
        lib.bind(api.curl_easy_init, "curl_easy_init");
        lib.bind(api.curl_easy_perform, "curl_easy_perform");
        lib.bind(api.curl_easy_setopt, "curl_easy_setopt");
        lib.bind(api.curl_easy_strerror, "curl_easy_strerror");
        lib.bind(api.curl_global_init, "curl_global_init");
        lib.bind(api.curl_slist_append, "curl_slist_append");
        lib.bind(api.curl_slist_free_all, "curl_slist_free_all");
        if (lib.ok()) api.curl_global_init(CURL_GLOBAL_DEFAULT);
        return lib.error();
    }();
    return error;
}

// Letters, digits, dots and hyphens: a host name libcurl reads as we do.
bool is_plain_host(std::string_view host) {
    // all_of is true for an empty range, so an empty host needs its own test.
    if (host.empty()) return false;
    return std::all_of(host.begin(), host.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
    });
}

// Shared by https_get and take_body through CURLOPT_WRITEDATA. The two flags keep the reason for a
// refusal, since libcurl itself reports just a write error.
struct Body {
    CURL* curl = nullptr;
    std::vector<uint8_t> bytes;
    uint64_t limit = kMaxHttpsBodyBytes;
    long refused_status = 0;  // a status other than 200, seen before the body
    bool too_large = false;
};

// libcurl's write callback, called once per piece of the body. Returning a count other than the
// one offered makes libcurl end the transfer, which is how an unwanted status or an oversized body
// is cut short.
size_t take_body(char* data, size_t size, size_t count, void* user) {
    Body& body = *static_cast<Body*>(user);
    const size_t n = size * count;
    long status = 0;
    libcurl().curl_easy_getinfo(body.curl, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200) {
        body.refused_status = status;
        return 0;
    }
    if (body.bytes.size() + n > body.limit) {
        body.too_large = true;
        return 0;
    }
    // Grows by doubling but never past the limit.
    if (body.bytes.size() + n > body.bytes.capacity())
        body.bytes.reserve(std::min<size_t>(body.limit, std::max(body.bytes.size() + n, 2 * body.bytes.capacity())));
    // The reserve above keeps memory within the limit: with a limit of 100 and 80 bytes filling a
    // capacity of 80, 10 more would double to 160 but reserve 100.
    body.bytes.insert(body.bytes.end(), data, data + n);
    return n;
}

// Joins libcurl's general text, the detail from the error buffer if there is one, and the code, as
// in "Couldn't connect to server: ... (7)".
std::string describe(CURLcode code, const char* detail) {
    std::string text = libcurl().curl_easy_strerror(code);
    if (detail[0] != '\0') text += std::string(": ") + detail;
    return text + " (" + std::to_string(int(code)) + ")";
}

// The step a failed transfer stopped in: nothing answered yet, the answer's head, or its body.
// libcurl's progress callback: non-zero ends the transfer.
int ask_stop(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return (*static_cast<const std::function<bool()>*>(stop))() ? 1 : 0;
}

// A non-zero status means the answer's head had begun to arrive, so the failure came while
// reading. Without one, a receive error or an empty reply counts as "receive: ", and the rest,
// name lookup and connecting included, as "send: ".
std::string failed_step(CURLcode code, long status) {
    if (status != 0) return "read: ";
    return code == CURLE_RECV_ERROR || code == CURLE_GOT_NOTHING ? "receive: " : "send: ";
}

struct CurlCloser {
    void operator()(CURL* curl) const { libcurl().curl_easy_cleanup(curl); }
};
struct ListCloser {
    void operator()(curl_slist* list) const { libcurl().curl_slist_free_all(list); }
};

}  // namespace

void route_https_to_loopback_for_tests(uint16_t port, std::string ca_file) {
    std::lock_guard lock(route_mutex);
    test_route = TestRoute{port, std::move(ca_file)};
}

void clear_https_test_route() {
    std::lock_guard lock(route_mutex);
    test_route.reset();
}

Result<std::vector<uint8_t>> https_get(std::string_view url, const HttpsOptions& options) {
    if (!url.starts_with(kHttpsPrefix)) return CoreError::message("not https");
    const std::string_view rest = url.substr(kHttpsPrefix.size());
    const size_t slash = rest.find('/');
    const std::string_view authority = rest.substr(0, slash);
    const std::string path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    const size_t colon = authority.find(':');
    const std::string_view host = authority.substr(0, colon);
    if (!is_plain_host(host)) return CoreError::message("bad host");
    // A port only when it is the one the run's own server named: never ":443" spelt out.
    if (colon != std::string_view::npos &&
        (options.port == 443 || authority.substr(colon + 1) != std::to_string(options.port)))
        return CoreError::message("bad host");

    // Comes after the address checks, so a bad address is refused without loading the library, and
    // before the first call through the table.
    if (const std::string& missing = load_curl(); !missing.empty()) return CoreError::message("curl: " + missing);
    std::unique_ptr<CURL, CurlCloser> curl(libcurl().curl_easy_init());
    if (!curl) return CoreError::message("curl: a request could not be made");
    const std::string address = "https://" + std::string(authority) + path;
    char detail[CURL_ERROR_SIZE] = {};
    Body body;
    body.curl = curl.get();
    // The options can lower the limit but not raise it above the fixed maximum.
    body.limit = std::min(options.max_body_bytes, kMaxHttpsBodyBytes);
    CURL* c = curl.get();
    libcurl().curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
    libcurl().curl_easy_setopt(c, CURLOPT_URL, address.c_str());
    libcurl().curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    libcurl().curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    libcurl().curl_easy_setopt(c, CURLOPT_USERAGENT, kUserAgent.c_str());
    libcurl().curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    libcurl().curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for its timeouts, which would be unsafe in a program with
    // several threads.
    libcurl().curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    libcurl().curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    // Together with the next option: a transfer averaging under 1 byte a second for 30 seconds is
    // ended.
    libcurl().curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    libcurl().curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    // Refuses a body whose announced length is over the limit before it is received; take_body
    // still counts, for answers that announce no length.
    libcurl().curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(body.limit));
    libcurl().curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, take_body);
    libcurl().curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
    if (libcurl().curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L) != CURLE_OK)
        return CoreError::message("redirects could not be turned off");

    // libcurl leaves the progress callback uncalled while CURLOPT_NOPROGRESS has its default of 1.
    // The pointer is to the caller's own options, which outlive the blocking transfer.
    if (options.stop) {
        libcurl().curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        libcurl().curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, ask_stop);
        libcurl().curl_easy_setopt(c, CURLOPT_XFERINFODATA, &options.stop);
    }
    if (!options.ca_file.empty()) {
        libcurl().curl_easy_setopt(c, CURLOPT_CAINFO, options.ca_file.c_str());
        // Clears the default certificate directory as well, else its certificates would be trusted
        // beside those of the file.
        libcurl().curl_easy_setopt(c, CURLOPT_CAPATH, nullptr);
    }
    // libcurl does not copy this list, so it is declared out here to live until the transfer is
    // over.
    std::unique_ptr<curl_slist, ListCloser> connect_to;
    const std::optional<TestRoute> route = current_test_route();
    if (route) {
        // The form is host:port:new host:new port; the two empty fields at the front match every
        // host and port. Set after the options' file, so the route's certificates replace it.
        connect_to.reset(libcurl().curl_slist_append(nullptr, ("::127.0.0.1:" + std::to_string(route->port)).c_str()));
        libcurl().curl_easy_setopt(c, CURLOPT_CONNECT_TO, connect_to.get());
        libcurl().curl_easy_setopt(c, CURLOPT_CAINFO, route->ca_file.c_str());
        libcurl().curl_easy_setopt(c, CURLOPT_CAPATH, nullptr);
        libcurl().curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    }

    const CURLcode code = libcurl().curl_easy_perform(c);
    long status = 0;
    libcurl().curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // Stopping, size and status are tested before the general code, because a refusal by take_body
    // would otherwise show as a plain write error.
    if (code == CURLE_ABORTED_BY_CALLBACK) return CoreError::stopped();
    if (body.too_large || code == CURLE_FILESIZE_EXCEEDED) return CoreError::message(std::string(kBodyTooLargeText));
    if (body.refused_status != 0) return CoreError::message("HTTP " + std::to_string(body.refused_status));
    if (code != CURLE_OK) return CoreError::message(failed_step(code, status) + describe(code, detail));
    // An answer without a body, such as an empty 404, never reaches take_body and ends with
    // CURLE_OK, so the status is tested again here.
    if (status != 200) return CoreError::message("HTTP " + std::to_string(status));
    return std::move(body.bytes);
}

}  // namespace orvane
