#pragma once
#include "base/text/text_lookup.h"

namespace orvane {

// Sets the interface language for one test and restores the previous one after it.
class LanguageGuard {
public:
    explicit LanguageGuard(UiLanguage language) : saved_(ui_language()) { set_ui_language(language); }
    ~LanguageGuard() { set_ui_language(saved_); }
    LanguageGuard(const LanguageGuard&) = delete;
    LanguageGuard& operator=(const LanguageGuard&) = delete;

private:
    UiLanguage saved_;
};

}  // namespace orvane
