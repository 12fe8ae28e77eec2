#pragma once
// The Notes flyout: a free note per document. A document with a file keeps its note in the
// settings under its path; one without keeps it with its window for the run, so two
// windows of the same title never share a note.
#include <string>

#include "panels/panel.h"

namespace orvane {

struct DocView;

// The note the Notes panel shows for the view.
std::string shown_document_note(const App& app, const DocView& view);
// Stores the view's note; an empty text removes it.
void store_shown_document_note(App& app, const DocView& view, const std::string& text);

class NotesPanel final : public Panel {
public:
    std::string_view id() const override { return "notes"; }
    std::string_view title() const override { return "Notes"; }
    void draw(App& app) override;

private:
    std::string editing_;
};

}  // namespace orvane
