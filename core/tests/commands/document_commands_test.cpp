/*
 * Checks how document commands are registered and then run by id: what a handler receives, which
 * outcome kind comes back, and which entry wins when several could serve an id. Each test
 * registers entries under ids of its own, then passes a small session and an id to
 * run_document_command. An entry pairs a handler with an availability check, and a prefix entry
 * also hands its handler the rest of the id. Entries are registered apart from a session, so one
 * registration serves whichever session is passed later.
 */
#include "commands/document_commands.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

EditSession empty_session() {
    Document doc;
    doc.name = "commands";
    doc.width = 4;
    doc.height = 4;
    return EditSession(std::move(doc));
}

TEST(DocumentCommands, ARegisteredHandlerRunsOnTheSessionWithItsParameters) {
    ParamMap seen;
    // The second member of the entry is the availability check; left empty it blocks nothing, so
    // the handler runs.
    register_document_command("test.rename", {[&](EditSession& session, const ParamMap& params) -> Status {
                                                  seen = params;
                                                  session.document.name = "renamed";
                                                  return {};
                                              },
                                              {}});
    EditSession session = empty_session();
    const CommandOutcome out = run_document_command(session, "test.rename", {{"amount", 2.f}});
    EXPECT_EQ(out.kind, CommandOutcome::Kind::Done);
    EXPECT_TRUE(out.error_message.empty());
    EXPECT_EQ(session.document.name, "renamed");
    EXPECT_EQ(seen, (ParamMap{{"amount", 2.f}}));
}

TEST(DocumentCommands, ADisabledEntryIsUnavailableAndItsHandlerDoesNotRun) {
    int runs = 0;
    register_document_command("test.guarded",
                              {[&](EditSession&, const ParamMap&) -> Status {
                                   ++runs;
                                   return {};
                               },
                               [](const EditSession& session) { return session.document.selection.has_value(); }});
    EditSession session = empty_session();
    EXPECT_EQ(run_document_command(session, "test.guarded", {}).kind, CommandOutcome::Kind::Unavailable);
    EXPECT_EQ(runs, 0);
    // The check only asks whether a selection exists, so an empty mask is enough to turn
    // Unavailable into Done. The entry is not registered again, so the check is made anew on each
    // run.
    session.document.selection = MaskTiles{};
    EXPECT_EQ(run_document_command(session, "test.guarded", {}).kind, CommandOutcome::Kind::Done);
    EXPECT_EQ(runs, 1);
}

TEST(DocumentCommands, IdsWithoutAHandlerAreUnknown) {
    // The check says yes, so Unknown below can only come from the empty handler.
    register_document_command("test.no_handler", {{}, [](const EditSession&) { return true; }});
    EditSession session = empty_session();
    for (const char* id : {"test.nobody_registered", "", "test.no_handler", "TEST.RENAME"}) {
        SCOPED_TRACE(id);
        const CommandOutcome out = run_document_command(session, id, {});
        EXPECT_EQ(out.kind, CommandOutcome::Kind::Unknown);
        EXPECT_TRUE(out.error_message.empty());
    }
    EXPECT_FALSE(session.changed);
}

TEST(DocumentCommands, AHandlersErrorComesBackAsItsUserMessage) {
    register_document_command("test.fails", {[](EditSession&, const ParamMap&) -> Status {
                                                 return CoreError::message("nothing to fill");
                                             },
                                             {}});
    EditSession session = empty_session();
    const CommandOutcome out = run_document_command(session, "test.fails", {});
    EXPECT_EQ(out.kind, CommandOutcome::Kind::Error);
    // The expected text is built through user_message, so its wording may change freely; the next
    // check then rules out two empty strings.
    EXPECT_EQ(out.error_message, CoreError::message("nothing to fill").user_message());
    EXPECT_FALSE(out.error_message.empty());
}

TEST(DocumentCommands, AFamilyServesTheIdsItsPrefixBeginsExactEntriesAndLongerPrefixesFirst) {
    std::string ran;
    // The handlers outlive this call, so they copy the name pointer and refer only to ran, which
    // belongs to the test body.
    const auto family = [&](const char* name) {
        return DocumentPrefixCommand{[&ran, name](EditSession&, std::string_view rest, const ParamMap&) -> Status {
                                         ran = std::string(name) + ":" + std::string(rest);
                                         return {};
                                     },
                                     {}};
    };
    // The shorter prefix goes in first, so taking the first match in registration order would give
    // short:long.x instead of long:x.
    register_document_prefix("test.family.", family("short"));
    register_document_prefix("test.family.long.", family("long"));
    register_document_command("test.family.exact", {[&](EditSession&, const ParamMap&) -> Status {
                                                        ran = "exact";
                                                        return {};
                                                    },
                                                    {}});
    EditSession session = empty_session();
    struct Case {
        const char* id;
        const char* ran;
    };
    // For test.family.7 the prefix test.family. is cut off and 7 is passed on. test.family.exact
    // begins with that prefix too, but its exact entry wins.
    for (const Case& c : {Case{"test.family.7", "short:7"}, Case{"test.family.long.x", "long:x"},
                          Case{"test.family.exact", "exact"}}) {
        ran.clear();
        EXPECT_EQ(run_document_command(session, c.id, {}).kind, CommandOutcome::Kind::Done) << c.id;
        EXPECT_EQ(ran, c.ran);
    }
    EXPECT_EQ(run_document_command(session, "test.famil", {}).kind, CommandOutcome::Kind::Unknown);
}

}  // namespace
}  // namespace orvane
