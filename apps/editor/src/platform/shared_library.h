#pragma once
// A system library loaded on first use instead of with the program: FFmpeg, tesseract and
// libcurl bring in over a hundred libraries between them that a start-up would map and
// bind for features few runs reach. The entry points are bound by their own declared types:
//     SharedLibrary lib("libcurl.so.4");
//     decltype(&curl_easy_init) easy_init = nullptr;
//     lib.bind(easy_init, "curl_easy_init");
#include <string>

namespace orvane::platform {

class SharedLibrary {
public:
    // The library stays loaded until the program ends: its code may still run at exit.
    explicit SharedLibrary(const char* soname);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Why the library or its last missing entry point did not load; empty when all did.
    const std::string& error() const { return error_; }
    bool ok() const { return error_.empty(); }

    template <class F>
    void bind(F*& slot, const char* name) {
        slot = reinterpret_cast<F*>(symbol(name));
    }

private:
    void* symbol(const char* name);

    void* handle_ = nullptr;
    std::string name_;
    std::string error_;
};

}  // namespace orvane::platform
