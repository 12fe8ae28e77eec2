#include "platform/shared_library.h"

#include <dlfcn.h>

namespace orvane::platform {

SharedLibrary::SharedLibrary(const char* soname) : name_(soname) {
    // Bound at once and kept to itself, so its symbols never stand in for the program's.
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error_ = why ? why : name_ + ": cannot be loaded";
    }
}

void* SharedLibrary::symbol(const char* name) {
    if (!handle_) return nullptr;
    void* p = dlsym(handle_, name);
    if (!p) error_ = name_ + ": no " + name;
    return p;
}

}  // namespace orvane::platform
