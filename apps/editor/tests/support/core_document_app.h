#pragma once
// A windowless App over the real core, holding one new white document: the start of the
// tests that edit type layers, spelling and type options in-process. The App takes the
// interface language of its settings (Vietnamese by default); the language before is put
// back when the record ends, so that the next test starts where this one started.
#include <memory>
#include <string>
#include <variant>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "canvas/doc_view.h"
#include "commands/core_startup.h"
#include "language_guard.h"
#include "settings/settings.h"

namespace orvane::test {

struct CoreDocumentApp {
    std::unique_ptr<LanguageGuard> language;  // first made, last ended
    std::unique_ptr<App> app;
    EditSession* session = nullptr;  // the document's session; null when it could not be made
};

// `lang` is the settings' language (the spelling dictionary follows it); empty keeps
// the default.
inline CoreDocumentApp core_document_app(int32_t width, int32_t height, const std::string& lang = {}) {
    start_core(CoreServices{});
    auto language = std::make_unique<LanguageGuard>(UiLanguage::English);
    Settings s = default_settings();
    s.test_run = true;
    if (!lang.empty()) s.lang = lang;
    CoreDocumentApp r{std::move(language), std::make_unique<App>(App::make(s, true))};
    auto made = new_document_view("t", width, height, {1.f, 1.f, 1.f, 1.f}, 72.f);
    if (!std::holds_alternative<DocView>(made)) return r;
    r.app->add_document(std::get<DocView>(std::move(made)));
    r.session = &dynamic_cast<CoreDocumentSession&>(*r.app->active_view()->session).session();
    return r;
}

}  // namespace orvane::test
