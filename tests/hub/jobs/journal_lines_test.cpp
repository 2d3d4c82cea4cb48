/*
 * Checks how an outcome becomes a journal line, which is a short result name plus one sentence of
 * text. The tables pair number codes with names and include codes outside the known range, which
 * must still give a name. They also pin down which parts vanish when there is nothing to say: the
 * folder in brackets, the count of skipped files and the backup note.
 */
#include "hub/jobs/journal_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hub {
namespace {

TEST(JournalLines, OfASnapshot) {
    struct Case {
        int code;
        int files;
        const char* folder;
        std::vector<std::string> passed_over;
        const char* result;
        const char* text;
    };
    // The first two rows differ only in the passed-over list: two names add ", 2 skipped", an
    // empty list adds nothing. Code -1 gets the same name as code 3, copy-failed.
    const Case cases[] = {
        {0,
         3,
         "/b/snap-2026-01-02_03-04-05",
         {"a.lua", "b.lua"},
         "ok",
         "Made, 3 file(s) (/b/snap-2026-01-02_03-04-05), 2 skipped"},
        {0, 3, "/b/snap-2026-01-02_03-04-05", {}, "ok", "Made, 3 file(s) (/b/snap-2026-01-02_03-04-05)"},
        {1, 0, "", {}, "nothing-to-copy", "Made, 0 file(s)"},
        {2, 0, "", {"a.lua"}, "no-backup-folder", "Made, 0 file(s), 1 skipped"},
        {3, 1, "/b/snap-x", {}, "copy-failed", "Made, 1 file(s) (/b/snap-x)"},
        {-1, 0, "", {}, "copy-failed", "Made, 0 file(s)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const lw::SnapshotOutcome outcome{c.code, "Made", c.folder, c.files, c.passed_over};
        EXPECT_EQ(snapshot_journal_line(outcome), (JournalLine{c.result, c.text}));
    }
}

TEST(JournalLines, OfAChangeToASavedFile) {
    lw::SavedVarsFile account;
    // Only the last part of this path, _forever_, appears in the expected line; what stands before
    // it is left out.
    account.folder = "/g/World of Warcraft/_forever_";
    account.flavor = lw::Flavor::forever;
    account.account = "ACCT1";
    lw::SavedVarsFile character;
    character.folder = "/g/World of Warcraft/_classic_era_";
    character.flavor = lw::Flavor::classic_era;
    // With this scope, realm and character become two more folders in the path, and the legacy
    // flag below goes with Lanternway.lua instead of CorvaneSuite.lua.
    character.scope = 1;
    character.account = "ACCT1";
    character.realm = "Mistvale";
    character.character = "Aldra";
    character.legacy = true;

    // The position is the code, 0 to 13, so a new name must go in at its code's place.
    const char* names[] = {"ok",
                           "not-our-file",
                           "table-not-allowed",
                           "bad-value",
                           "wow-running",
                           "file-not-readable",
                           "backup-failed",
                           "write-failed",
                           "wow-started",
                           "file-changed",
                           "swap-failed",
                           "verify-failed",
                           "wow-started-put-back",
                           "put-back-failed"};
    // Goes one step past both ends: -1 and 14 have no entry in names and must read "unknown". The
    // known flag also keeps those two from indexing the array.
    for (int code = -1; code <= 14; ++code) {
        SCOPED_TRACE(code);
        const bool known = code >= 0 && code <= 13;
        // Only code 0 carries a backup folder, so the other rounds check that the bracketed note
        // is left out when the folder is empty.
        const lw::EditOutcome outcome{code, "written", code == 0 ? "/b/sv-2026-01-02_03-04-05" : "", false};
        const std::string backup = code == 0 ? " (backup: /b/sv-2026-01-02_03-04-05)" : "";
        EXPECT_EQ(
            edit_journal_line(outcome, account, "CorvaneSuiteDB"),
            (JournalLine{
                known ? names[code] : "unknown",
                "CorvaneSuiteDB in _forever_/WTF/Account/ACCT1/SavedVariables/CorvaneSuite.lua: written" + backup}));
    }

    const lw::EditOutcome outcome{4, "World of Warcraft is running; nothing was changed", "", true};
    EXPECT_EQ(edit_journal_line(outcome, character, "the note").text,
              "the note in _classic_era_/WTF/Account/ACCT1/Mistvale/Aldra/SavedVariables/Lanternway.lua: World of "
              "Warcraft is running; nothing was changed");
}

}  // namespace
}  // namespace hub
