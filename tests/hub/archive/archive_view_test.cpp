/*
 * Pins the wording and order of the archive page, from a single record up to a whole look at the
 * saved files. The plain tests feed Lua text through lua() into the text builders and compare full
 * sentences. Most fixture tests work on real files in a temporary folder, which the archive reads
 * back through archive_page_view or archive_look_again. Within a test the stores share that
 * folder, so what an earlier store() call left there still counts in later expectations. Dates
 * come out in local time, which the fixture holds at UTC.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/file_system.h"
#include "core/store/hub_store.h"
#include "hub/archive/archive_store.h"
#include "hub/archive/archive_view.h"
#include "tests/hub/archive/archive_test_support.h"
#include "tests/support/fakes.h"
#include "tests/support/temp_folder.h"

namespace hub {
namespace {

using test::lua;

// These three helpers need text that parses to a table, because they dereference as_table()
// directly. The parsed value is a temporary that lives until the return expression ends, long
// enough for the text to be built from it.
std::string death(const char* record) { return death_row_text(*lua(record).as_table()); }
std::string session(const char* record) { return session_details_text(*lua(record).as_table()); }
std::string details(const char* record) { return archive_record_details(*lua(record).as_table()); }

// The number is shown rounded, but the singular is picked from the exact value: 1.4 and 0.6 both
// show as 1 and still read "deaths". The half in 2.5 goes to the even neighbour, 2.
TEST(ArchiveTexts, Counts) {
    struct Case {
        double x;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{1, "1 death"},
                                           {0, "0 deaths"},
                                           {2, "2 deaths"},
                                           {1.4, "1 deaths"},
                                           {0.6, "1 deaths"},
                                           {2.5, "2 deaths"},
                                           {-1, "-1 deaths"}}) {
        EXPECT_EQ(count_text_real(c.x, "death", "deaths"), c.text) << c.x;
    }
    EXPECT_EQ(count_text_real(2, "level gained", "levels gained"), "2 levels gained");
}

// A usable level or zone starts the sentence; the other fields only add to it. A sub-zone needs a
// zone before it, so level 5 with 'Goldshire' gives just "Died at level 5." With neither level nor
// zone the text falls back to a plain list of fields, as in "hc yes".
TEST(ArchiveTexts, Deaths) {
    struct Case {
        const char* record;
        const char* text;
    };
    // Flags count only as Lua true, so inst = 1 and hc = 'yes' add nothing. In the row with level
    // -1, Lua reads a real line break in the zone; that zone is left out even of the fallback
    // list, while the refused level is still printed there.
    for (const Case& c : std::vector<Case>{
             {"{ t = 1, level = 23, zone = 'Duskwood', sub = 'Raven Hill', inst = true, hc = true }",
              "Died at level 23 in Duskwood (Raven Hill), inside a dungeon. Hardcore."},
             {"{ level = 60, hc = true }", "Died at level 60. Hardcore."},
             {"{ zone = 'Elwynn' }", "Died in Elwynn."},
             {"{ zone = 'Elwynn', sub = 'Goldshire' }", "Died in Elwynn (Goldshire)."},
             {"{ level = 5, sub = 'Goldshire' }", "Died at level 5."},
             {"{ level = 12.5, zone = 'Elwynn', inst = 1, hc = 'yes' }", "Died at level 12 in Elwynn."},
             {"{ hc = true }", "hc yes"},
             {"{ sub = 'Goldshire' }", "sub Goldshire"},
             // Fields of another kind or shape count as absent.
             {"{ level = '12', zone = '' }", "level 12, zone "},
             {"{ level = -1, zone = 'A\\nB', t = 5 }", "level -1, t 5"},
             {"{}", "(no details saved)"},
         }) {
        EXPECT_EQ(death(c.record), c.text) << c.record;
    }
}

// Play time is at minus start in whole minutes, rounded down: 4725 - 1000 = 3725 seconds, or 62
// minutes and 5 seconds, gives "1 h 2 min". An end before the start drops the play time but keeps
// the counts, hence "5 XP." alone.
TEST(ArchiveTexts, Sessions) {
    struct Case {
        const char* record;
        const char* text;
    };
    // When no sentence can be formed, two outcomes stay apart. With a usable at the text is empty,
    // as for start 100 and at 50; with at missing or negative the plain field list is shown
    // instead.
    for (const Case& c : std::vector<Case>{
             {"{ start = 1000, at = 4725, xp = 1200, levels = 2, runs = 1, deaths = 0 }",
              "Played 1 h 2 min. 1200 XP, 2 levels gained, 1 dungeon run, 0 deaths."},
             {"{ start = 100, at = 145 }", "Played 0 min."},
             {"{ start = 0, at = 7200 }", "Played 2 h 0 min."},
             {"{ start = 100, at = 50, xp = 5 }", "5 XP."},
             {"{ start = 100, at = 50 }", ""},
             {"{ at = 50 }", ""},
             {"{ start = 0, at = -5 }", "start 0, at -5"},
             {"{ start = 0, at = 1e300, runs = 2 }", "2 dungeon runs."},
             {"{ levels = 1, deaths = 1 }", "1 level gained, 1 death."},
             {"{ start = 100 }", "start 100"},
             {"{ start = 100, xp = 'lots', id = 's1' }", "start 100, xp lots, id s1"},
         }) {
        EXPECT_EQ(session(c.record), c.text) << c.record;
    }
}

// Nested tables and keys that are not strings are skipped, and the rest keep their order. Eight
// fields are the limit: exactly eight end without a mark, while further ones are replaced by a
// single "...". A record with nothing left to list reads like an empty one.
TEST(ArchiveTexts, RecordDetails) {
    struct Case {
        const char* record;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{
             {"{ p = 'x', q = 12, r = true }", "p x, q 12, r yes"},
             {"{ f = 1.5, n = -3, b = false, [1] = 'positional', t = { 1 } }", "f 1.500000, n -3, b no"},
             {"{ a = 1, b = 2, c = 3, d = 4, e = 5, f = 6, g = 7, h = 8 }", "a 1, b 2, c 3, d 4, e 5, f 6, g 7, h 8"},
             {"{ a = 1, b = 2, c = 3, d = 4, e = 5, f = 6, g = 7, h = 8, i = 9, j = 10 }",
              "a 1, b 2, c 3, d 4, e 5, f 6, g 7, h 8, ..."},
             {"{ x = { y = 1 } }", "(no details saved)"},
         }) {
        EXPECT_EQ(details(c.record), c.text) << c.record;
    }
    // The limit of 60 bytes applies to the value alone; the field name and the space come on top,
    // and the cut leaves no mark.
    const std::string long_text(70, 'z');
    EXPECT_EQ(details(("{ s = '" + long_text + "' }").c_str()), "s " + std::string(60, 'z'));
    // Cut where a character begins, never inside one.
    const std::string accented = std::string(59, 'a') + "é";
    // The accented letter takes two bytes in UTF-8, so after 59 letters it would fill bytes 60 and
    // 61. A plain cut at 60 would leave half a character, so the value ends at 59.
    EXPECT_EQ(details(("{ s = '" + accented + "tail' }").c_str()), "s " + std::string(59, 'a'));
}

// Rows and pages show local dates; the tests fix the zone.
class ArchivePage : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("TZ");
        had_tz_ = old != nullptr;
        // Copied because the pointer from getenv may stop being valid once setenv changes the same
        // variable.
        if (had_tz_) old_tz_ = old;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    void TearDown() override {
        // An unset TZ is not the same as an empty one, so the flag decides between restoring and
        // removing. tzset must follow either way, or the C library could go on using UTC in later
        // tests of this process.
        if (had_tz_) {
            ::setenv("TZ", old_tz_.c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

    // Writes the whole store of one kind: a second call replaces that kind's entries and leaves
    // the other kind alone. A failed ASSERT_EQ leaves only this helper, and the calling test runs
    // on.
    void store(int kind, std::vector<ArchiveEntry> entries) {
        ArchiveStore s;
        s.kind = kind;
        // 0 when the store file is already there, 1 for its first write. It is worked out on each
        // call because a test may store the same kind more than once.
        s.code = fs_->exists(hub_store_.path_of(archive_store_name(kind))) ? 0 : 1;
        for (ArchiveEntry& entry : entries)
            entry.kind = kind;
        s.entries = std::move(entries);
        // Sized from s.entries because the parameter has just been moved from; each entry gets one
        // default slot.
        s.entry_tables.resize(s.entries.size());
        ASSERT_EQ(save_archive(s, hub_store_).code, 0);
    }
    // An empty character leaves realm and name empty, which archive_row shows as "Whole account".
    // The kind keeps its default, under which the first row in OneRow reads as a death.
    static ArchiveEntry entry(const char* character, const char* record, const char* first_seen = "") {
        ArchiveEntry e;
        e.character.flavor = "_classic_era_";
        e.character.account = "ACCT1";
        if (*character != '\0') {
            e.character.realm = "Mistvale";
            e.character.name = character;
        }
        e.firstSeen = first_seen;
        e.record = lua(record);
        return e;
    }
    static std::vector<std::string> details_of(const std::vector<ArchiveRow>& rows) {
        std::vector<std::string> out;
        for (const ArchiveRow& row : rows)
            out.push_back(row.details);
        return out;
    }

    // Declaration order matters: hub_store_ takes a pointer from fs_ and a path from dir_, and
    // archive_ points to hub_store_ and clock_. Members are built top down and destroyed bottom
    // up, so each outlives what points to it.
    lw::test::TempFolder dir_;
    std::unique_ptr<lw::IFileSystem> fs_ = lw::make_real_file_system();
    lw::HubStore hub_store_{fs_.get(), dir_.at("data")};
    lw::test::FixedClock clock_;
    DeathSessionArchive archive_{&hub_store_, &clock_};

private:
    bool had_tz_ = false;
    std::string old_tz_;
};

TEST_F(ArchivePage, OneRow) {
    ArchiveEntry e = entry("Aldra", "{ t = 1714586853, level = 12, zone = 'Elwynn' }", "2024-05-01_18-07-33");
    // Starts at -1 so that the value checked below must have been written by archive_row.
    double time = -1;
    ArchiveRow row = archive_row(e, &time);
    EXPECT_EQ(row.when, "2024-05-01 18:07");
    EXPECT_EQ(row.who, "Aldra (Mistvale)");
    EXPECT_EQ(row.game, "Classic Era");
    EXPECT_EQ(row.details, "Died at level 12 in Elwynn.");
    EXPECT_EQ(row.since, "2024-05-01 18:07:33");
    EXPECT_EQ(time, 1714586853);

    // A session row is dated by its start: 1714500000 is 18:00 UTC on 30 April, and the end lies
    // 3600 seconds later. A first-seen text of another shape passes through unchanged.
    e = entry("", "{ start = 1714500000, at = 1714503600 }", "yesterday");
    e.kind = archive_kind_sessions;
    e.character.flavor = "_forever_";
    row = archive_row(e, &time);
    EXPECT_EQ(row.when, "2024-04-30 18:00");
    EXPECT_EQ(row.who, "Whole account");
    EXPECT_EQ(row.game, "WoW Forever");
    EXPECT_EQ(row.details, "Played 1 h 0 min.");
    EXPECT_EQ(row.since, "yesterday");

    // A time too far ahead gives no date and a time of 0. A name that already carries a realm
    // after its hyphen gets no second one in brackets, and a flavour without a display name shows
    // its folder name.
    e = entry("Aldra-Elsewhere", "{ t = 40000000000, zone = 'X' }", "2024-05-01_18-07");
    e.character.flavor = "_retail_";
    row = archive_row(e, &time);
    EXPECT_EQ(row.when, "");
    EXPECT_EQ(time, 0);
    EXPECT_EQ(row.who, "Aldra-Elsewhere");
    EXPECT_EQ(row.game, "_retail_");
    EXPECT_EQ(row.since, "2024-05-01_18-07");
}

TEST_F(ArchivePage, NothingArchivedYet) {
    // No store file exists yet, and that counts as an empty archive, not as a failed read, so ok
    // stays true.
    const ArchiveView view = archive_page_view(dir_.at("data"), archive_);
    EXPECT_TRUE(view.ok);
    EXPECT_EQ(view.text.headline, "Nothing is archived yet.");
    EXPECT_EQ(view.text.lines,
              (std::vector<std::string>{"Corvane Zovor saves your Death Log and your Session Summary when you log out. "
                                        "Corvane Hub copies them here while its window is open.",
                                        "This is Corvane Hub's own copy. It only grows, and the game's files are only "
                                        "read."}));
    EXPECT_TRUE(view.deaths.empty());
    EXPECT_TRUE(view.sessions.empty());

    const ArchiveView nowhere = archive_page_view("", archive_);
    EXPECT_FALSE(nowhere.ok);
    EXPECT_EQ(nowhere.text.headline, "Corvane Hub's own folder could not be found, so there is no archive to show.");
    EXPECT_TRUE(nowhere.text.lines.empty());
}

TEST_F(ArchivePage, RowsNewestFirstAndCounts) {
    // Times 300, 100 and 100 come first; a missing t, 0 and 'soon' all count as no time and go
    // last. Ties keep their stored order, so A stays before D, and B, E, F follow as written.
    store(archive_kind_deaths, {entry("A", "{ t = 100, zone = 'a' }"), entry("B", "{ zone = 'b' }"),
                                entry("C", "{ t = 300, zone = 'c' }"), entry("D", "{ t = 100, zone = 'd' }"),
                                entry("E", "{ t = 0, zone = 'e' }"), entry("F", "{ t = 'soon', zone = 'f' }")});
    store(archive_kind_sessions, {entry("A", "{ start = 5, xp = 1 }")});
    const ArchiveView view = archive_page_view(dir_.at("data"), archive_);
    ASSERT_TRUE(view.ok);
    EXPECT_EQ(details_of(view.deaths), (std::vector<std::string>{"Died in c.", "Died in a.", "Died in d.", "Died in b.",
                                                                 "Died in e.", "Died in f."}));
    EXPECT_EQ(view.text.headline, "6 deaths and 1 session are kept in Corvane Hub's archive.");
    EXPECT_EQ(view.text.lines,
              (std::vector<std::string>{"This is Corvane Hub's own copy. It only grows, and the game's files are only "
                                        "read."}));

    store(archive_kind_deaths, {entry("A", "{ t = 100, zone = 'a' }")});
    store(archive_kind_sessions, {entry("A", "{ start = 5, xp = 1 }")});
    EXPECT_EQ(archive_page_view(dir_.at("data"), archive_).text.headline,
              "1 death and 1 session are kept in Corvane Hub's archive.");
    // Only the sessions are rewritten here; the single death still comes from the store written
    // just before.
    store(archive_kind_sessions, {entry("A", "{ start = 5, xp = 1 }"), entry("A", "{ start = 6, xp = 1 }")});
    EXPECT_EQ(archive_page_view(dir_.at("data"), archive_).text.headline,
              "1 death and 2 sessions are kept in Corvane Hub's archive.");
}

TEST_F(ArchivePage, AnUnreadableStoreHidesBoth) {
    store(archive_kind_deaths, {entry("A", "{ t = 100, zone = 'a' }")});
    // Being valid Lua is not enough: this file with version 2 is refused. The deaths store beside
    // it is readable and holds one row, which must then stay hidden too.
    dir_.write("data/archive-sessions.lua", "CorvaneHubData = { version = 2 }\n");
    const ArchiveView view = archive_page_view(dir_.at("data"), archive_);
    EXPECT_FALSE(view.ok);
    EXPECT_EQ(view.text.headline, "Corvane Hub's own archive could not be read.");
    EXPECT_EQ(view.text.lines,
              (std::vector<std::string>{"The archive file was left alone. Nothing in the game was changed."}));
    EXPECT_TRUE(view.deaths.empty());
    EXPECT_TRUE(view.sessions.empty());
}

// Codes 1, 2 and 3 have fixed headlines that ignore the counts, so code 3 with 2 deaths claims
// none as added. With code 0, an added or updated record gives the "Added" headline, even as two
// zeros; otherwise changed decides, 0 for "Nothing new since the last look" and 2 for "Looked at
// the saved files".
TEST(ArchiveTexts, LookOutcomes) {
    const std::string only_read = "Your game's files were only read.";
    const std::string passed_two =
        "2 saved files were passed over because the game was writing there or the file is not plain saved data. "
        "Corvane Hub tries again at the next look.";
    struct Case {
        int code;
        int changed;
        int deaths;
        int sessions;
        int updated;
        int passed;
        lw::TextBlock text;
    };
    const std::vector<Case> cases = {
        {0, 1, 1, 0, 0, 2, {"Added 1 death and 0 sessions to the archive.", {passed_two, only_read}}},
        {0,
         1,
         0,
         0,
         2,
         0,
         {"Added 0 deaths and 0 sessions to the archive.",
          {"2 records that went on were brought up to date. The earlier copy is kept too.", only_read}}},
        {0,
         1,
         3,
         1,
         1,
         0,
         {"Added 3 deaths and 1 session to the archive.",
          {"1 record that went on was brought up to date. The earlier copy is kept too.", only_read}}},
        {0, 0, 0, 0, 0, 0, {"Nothing new since the last look.", {only_read}}},
        {0,
         2,
         0,
         0,
         0,
         1,
         {"Looked at the saved files. Nothing new to archive.",
          {"1 saved file was passed over because the game was writing there or the file is not plain saved data. "
           "Corvane Hub tries again at the next look.",
           only_read}}},
        {1,
         1,
         0,
         0,
         0,
         0,
         {"A file that is not one of Corvane Zovor's saved files was passed over. Nothing was added.", {only_read}}},
        {2,
         1,
         0,
         0,
         0,
         0,
         {"Corvane Hub's own archive file could not be read, so nothing was added.",
          {"The archive file was left alone.", only_read}}},
        {3,
         1,
         2,
         0,
         0,
         2,
         {"The archive could not be saved. What was archived before is still there.", {passed_two, only_read}}},
    };
    for (const Case& c : cases) {
        ArchiveImportResult result;
        result.code = c.code;
        result.changed = c.changed;
        result.deaths_added = c.deaths;
        result.sessions_added = c.sessions;
        result.updated = c.updated;
        // Only the number of passed-over files reaches the text, not their reasons, so copies of
        // one string will do.
        result.passed_over.assign(static_cast<std::size_t>(c.passed), "/x: the file kept changing");
        EXPECT_EQ(archive_import_text(result), c.text) << c.code << " " << c.text.headline;
    }
}

TEST_F(ArchivePage, LookAgainWritesOneJournalLine) {
    dir_.write(
        "World of Warcraft/_forever_/WTF/Account/ACC/SavedVariables/CorvaneSuite.lua",
        "CorvaneSuiteDB = { deaths = { { t = 1714586853, zone = 'Elwynn' } }, session = { start = 7, at = 9 } }\n");
    const std::vector<lw::WowFlavor> flavours = {
        lw::WowFlavor{lw::Flavor::forever, dir_.at("World of Warcraft/_forever_")}};
    ArchiveImporter importer{fs_.get(), &archive_, {}};
    std::vector<std::string> journal;
    bool journal_works = true;
    // The flag is captured by reference, so the test can make later calls fail. The line is
    // recorded before the result is returned, which lets even a refused line be read back.
    const JournalAdd add = [&](std::string_view kind, std::string_view result, std::string_view text) {
        journal.push_back(std::string(kind) + "|" + std::string(result) + "|" + std::string(text));
        return journal_works;
    };

    ArchiveLookOutcome outcome = archive_look_again(dir_.at("data"), importer, flavours, add);
    EXPECT_TRUE(outcome.ok);
    // changed counts saved files, not records: this one file brings both a death and a session.
    EXPECT_EQ(outcome.changed, 1);
    EXPECT_EQ(outcome.deaths_added, 1);
    EXPECT_EQ(outcome.sessions_added, 1);
    EXPECT_EQ(outcome.updated, 0);
    EXPECT_EQ(outcome.text.headline, "Added 1 death and 1 session to the archive.");
    EXPECT_EQ(outcome.text.lines, (std::vector<std::string>{"Your game's files were only read."}));
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "import|ok|1 death(s) and 1 session(s) added, 0 brought up to date, from 1 saved file(s)"}));

    // Nothing new: no journal line.
    outcome = archive_look_again(dir_.at("data"), importer, flavours, add);
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.changed, 0);
    EXPECT_EQ(outcome.text.headline, "Nothing new since the last look.");
    EXPECT_EQ(journal.size(), 1u);

    // The running session went on, and the journal cannot be written.
    dir_.write("World of Warcraft/_forever_/WTF/Account/ACC/SavedVariables/CorvaneSuite.lua",
               "CorvaneSuiteDB = { deaths = { { t = 1714586853, zone = 'Elwynn' } }, session = { start = 7, at = 99 } "
               "}\n-- later\n");
    // The session keeps start = 7 while its end moves from 9 to 99, so it counts as the same
    // record brought up to date, not as a new one. The death is already archived and adds nothing.
    journal_works = false;
    outcome = archive_look_again(dir_.at("data"), importer, flavours, add);
    // A journal that cannot be written does not fail the look; it only adds a last line to the
    // text.
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.updated, 1);
    EXPECT_EQ(outcome.text.lines,
              (std::vector<std::string>{"1 record that went on was brought up to date. The earlier copy is kept too.",
                                        "Your game's files were only read.",
                                        "(Corvane Hub could not add this to its own journal.)"}));
    EXPECT_EQ(journal.back(),
              "import|ok|0 death(s) and 0 session(s) added, 1 brought up to date, from 1 saved file(s)");

    const ArchiveLookOutcome nowhere = archive_look_again("", importer, flavours, add);
    EXPECT_FALSE(nowhere.ok);
    EXPECT_EQ(nowhere.text.headline, "Corvane Hub's own folder could not be found, so the archive cannot be kept.");
    EXPECT_TRUE(nowhere.text.lines.empty());
}

}  // namespace
}  // namespace hub
