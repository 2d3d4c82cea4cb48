/*
 * Checks the archive's in-memory rules without touching a file: how values become comparable
 * texts, how records are found in a saved table, and how found records are merged into a store.
 * The tests follow the path the data takes. A table is located by its path,
 * collect_archive_records gathers the records in it together with their groups, and
 * merge_archive_entries compares them with what the store already holds. Records with an id are
 * updated in place, while records without one are counted by their content. Merging the same list
 * twice must therefore change nothing.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "hub/archive/archive.h"
#include "tests/hub/archive/archive_test_support.h"

namespace hub {
namespace {

using test::lua;

// Two different stamps let a test tell from firstSeen which of two merges added an entry.
const std::string stamp1 = "2026-01-02_03-04-05";
const std::string stamp2 = "2026-01-03_10-00-00";

// Only the character part is filled in. The merge supplies the rest of each new entry, such as
// record, id, kind and firstSeen, so one template serves a whole list of records.
ArchiveEntry character_template(std::string character = "Aldra") {
    ArchiveEntry entry;
    entry.character.flavor = "_classic_era_";
    entry.character.account = "ACCT1";
    entry.character.realm = "Mistvale";
    entry.character.name = std::move(character);
    return entry;
}

// Starts with an empty group at depth 0 and goes at most 3 levels down, so records directly in the
// list come out with an empty group.
std::vector<FoundRecord> records_of(const lw::Value& list) {
    std::vector<FoundRecord> found;
    collect_archive_records(list, "", 0, 3, found);
    return found;
}

TEST(ArchiveModel, NumberIdentityAndCanonicalTexts) {
    struct NumberCase {
        double x;
        const char* text;
    };
    // Equal numbers must give equal texts, so negative zero is written like zero. Whole numbers
    // such as 1e15 are written as plain digits, 1e17 takes an exponent, and 0.1 shows 17
    // significant digits so that nearby values stay distinct.
    for (const NumberCase& c : std::vector<NumberCase>{{0, "0"},
                                                       {-0.0, "0"},
                                                       {1714586853, "1714586853"},
                                                       {-12, "-12"},
                                                       {999999999999999, "999999999999999"},
                                                       {1e15, "1000000000000000"},
                                                       {1e17, "1e+17"},
                                                       {1.5, "1.5"},
                                                       {0.1, "0.10000000000000001"}}) {
        EXPECT_EQ(archive_number_text(c.x), c.text) << c.x;
    }
    // Any text serves for what is not finite, as long as it is always the same.
    EXPECT_EQ(archive_number_text(std::numeric_limits<double>::infinity()),
              archive_number_text(std::numeric_limits<double>::infinity()));

    ArchiveEntry entry;
    entry.character.flavor = "_forever_";
    entry.character.account = "ACC";
    // Each of the five parts is written as its length, a colon and its text: "_forever_" has 9
    // characters and "ACC" has 3. The three unset parts still appear as "0:", which keeps the
    // number of parts fixed.
    EXPECT_EQ(archive_identity_text(entry), "9:_forever_3:ACC0:0:0:");
    // Lengths keep parts apart that plain joining would run together.
    ArchiveEntry shifted = entry;
    shifted.character.account = "AC";
    shifted.character.realm = "C";
    // "AC" followed by "C" joins to the same letters as "ACC" alone, but the length prefixes 2 and
    // 1 differ from 3 and 0.
    EXPECT_NE(archive_identity_text(shifted), archive_identity_text(entry));

    // The 8 is the length of the pair that follows, "s1:a=d1;". In it, s1: announces a text of one
    // byte and d marks a number closed by a semicolon.
    EXPECT_EQ(canonical_value_text(lua("{ a = 1 }")), "{8:s1:a=d1;}");
    // The order of the pairs does not matter, and list items written by position equal those
    // written with explicit number keys. Without this, a record saved again in another key order
    // would look like a new one.
    EXPECT_EQ(canonical_value_text(lua("{ a = 1, b = { true, 'x' } }")),
              canonical_value_text(lua("{ b = { [2] = 'x', [1] = true }, a = 1 }")));
    EXPECT_NE(canonical_value_text(lua("{ a = 1 }")), canonical_value_text(lua("{ a = '1' }")));
    EXPECT_EQ(canonical_value_text(lw::Value()), "n");
    EXPECT_EQ(canonical_value_text(lw::Value(false)), "f");
    // The length counts bytes, not letters: the accented letter takes two bytes in UTF-8, which
    // makes 3 with the h.
    EXPECT_EQ(canonical_value_text(lw::Value("hé")), "s3:hé");
}

TEST(ArchiveModel, PathsFindTheFirstTable) {
    // A default archive needs neither store nor clock here; it only supplies its built-in list of
    // paths, which are tried in order.
    const std::vector<std::string> death_paths = DeathSessionArchive{}.death_tables;
    struct Case {
        const char* saved;
        const char* found;  // canonical text of what is found, or "" for none
    };
    // The first row finds deathLog.list and ignores both its neighbour and deaths. In the second,
    // list is a number, so the search falls back to deathLog itself, whose text still shows
    // list=d5. In the third, deathLog is no table at all and deaths is next. The last two rows
    // hold none of the paths.
    const std::vector<Case> cases = {
        {"{ deathLog = { list = { { t = 1 } }, other = { { t = 2 } } }, deaths = { { t = 3 } } }",
         "{16:d1;={8:s1:t=d1;}}"},
        {"{ deathLog = { list = 5, { t = 2 } }, deaths = { { t = 3 } } }", "{16:d1;={8:s1:t=d2;}11:s4:list=d5;}"},
        {"{ deathLog = 'text', deaths = { { t = 3 } } }", "{16:d1;={8:s1:t=d3;}}"},
        {"{ sessions = {} }", ""},
        {"{}", ""},
    };
    for (const Case& c : cases) {
        const lw::Value saved = lua(c.saved);
        // The result points into saved, so saved has to stay alive until the text has been made
        // from it.
        const lw::Value* found = first_table_at(saved, death_paths);
        EXPECT_EQ(found != nullptr ? canonical_value_text(*found) : "", c.found) << c.saved;
    }
    const lw::Value saved = lua("{ a = { b = { c = {} } }, ['a.b'] = {} }");
    // Dots split the path into nested keys. The key written as 'a.b' holds an empty table, so c
    // can only have been reached through a and then b.
    EXPECT_NE(table_at_path(saved, "a.b.c"), nullptr);
    EXPECT_EQ(table_at_path(saved, ""), nullptr);
    // An empty piece between dots or at the end matches nothing, and the whole path fails instead
    // of stopping at the table reached so far.
    EXPECT_EQ(table_at_path(saved, "a..b"), nullptr);
    EXPECT_EQ(table_at_path(saved, "a."), nullptr);
    EXPECT_EQ(table_at_path(saved, "a.x"), nullptr);
    EXPECT_EQ(table_at_path(lua("{ [1] = {} }"), "1"), nullptr);  // string keys only

    const lw::Value table = lua("{ s = 'x', n = 5, t = {} }");
    EXPECT_EQ(table_string(*table.as_table(), "s"), "x");
    // Only text values are returned. A number is not turned into text, and a wrong type gives the
    // same empty result as a missing key.
    EXPECT_EQ(table_string(*table.as_table(), "n"), "");
    EXPECT_EQ(table_string(*table.as_table(), "t"), "");
    EXPECT_EQ(table_string(*table.as_table(), "missing"), "");
}

TEST(ArchiveModel, RecordsAreFoundAtMostThreeLevelsDown) {
    const lw::Value list = lua(R"({
        { t = 1 },
        'not a table',
        Aldra = { { t = 2 }, { t = 3 } },
        Bryn = { [7] = { deeper = { { t = 4 }, evenDeeper = { { { t = 5 } } } } } },
        Cal = { { nested = { x = 1 } } },
        Empty = {},
    })");
    std::vector<FoundRecord> found;
    // Below the top, the tables here that hold a plain value are taken as records, and those that
    // hold only tables are walked into, adding their key to the group.
    collect_archive_records(list, "", 0, 3, found);
    std::vector<std::string> seen;
    for (const FoundRecord& item : found)
        seen.push_back(item.group + "=" + canonical_value_text(item.record));
    // Under Bryn the keys 7 and deeper use up the three levels, so { t = 4 } is found but
    // evenDeeper is not entered and { t = 5 } is missing. In Cal/1 the record is the value of
    // nested, and that last key is not part of the group. The plain text and the empty table yield
    // nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"={8:s1:t=d1;}", "Aldra={8:s1:t=d2;}", "Aldra={8:s1:t=d3;}",
                                              "Bryn/7/deeper={8:s1:t=d4;}", "Cal/1={8:s1:x=d1;}"}));
}

TEST(ArchiveMerge, IdenticalRecordsWithoutIdStayApart) {
    ArchiveStore store;
    const lw::Value twice = lua("{ { t = 100, zone = 'Elwynn' }, { t = 100, zone = 'Elwynn' } }");
    ArchiveMergeCounts counts = merge_archive_entries(store, records_of(twice), character_template(), stamp1, "");
    EXPECT_EQ(counts.added, 2);
    EXPECT_EQ(counts.updated, 0);
    EXPECT_TRUE(store.changed);
    ASSERT_EQ(store.entries.size(), 2u);
    // entry_tables runs parallel to entries, so a merge that adds an entry has to grow both.
    ASSERT_EQ(store.entry_tables.size(), 2u);
    EXPECT_EQ(store.entries[0].firstSeen, stamp1);
    EXPECT_EQ(store.entries[0].id, "");
    EXPECT_EQ(store.entries[0].character.realm, "Mistvale");

    // The same list again adds nothing.
    store.changed = false;
    counts = merge_archive_entries(store, records_of(twice), character_template(), stamp2, "");
    // Two copies are found and two are already stored, so none is left over to add. Comparing
    // counts, and not mere presence, is what keeps both twins and still makes the merge
    // repeatable.
    EXPECT_EQ(counts.added, 0);
    EXPECT_FALSE(store.changed);

    // A third identical record appearing later adds one.
    const lw::Value thrice =
        lua("{ { t = 100, zone = 'Elwynn' }, { zone = 'Elwynn', t = 100 }, { t = 100, zone = 'Elwynn' } }");
    counts = merge_archive_entries(store, records_of(thrice), character_template(), stamp2, "");
    // Three copies against two stored leave one. The middle copy lists zone before t and still
    // counts as identical, because the comparison goes by content and not by key order.
    EXPECT_EQ(counts.added, 1);
    ASSERT_EQ(store.entries.size(), 3u);
    EXPECT_EQ(store.entries[2].firstSeen, stamp2);

    // The same record in another character's file is another death.
    counts = merge_archive_entries(store, records_of(twice), character_template("Bryn"), stamp2, "");
    EXPECT_EQ(counts.added, 2);
    // The character is part of what is compared, so Bryn's two deaths match none of Aldra's three
    // and the store grows to five.
    EXPECT_EQ(store.entries.size(), 5u);
}

TEST(ArchiveMerge, AnUpdateKeepsTheOldRecordOnceInPrevious) {
    ArchiveStore store;
    // The merge copies the store's kind into each entry it adds, which is checked below.
    store.kind = archive_kind_sessions;
    const lw::Value first = lua("{ { id = 's1', start = 1000, xp = 10 } }");
    const lw::Value second = lua("{ { id = 's1', start = 1000, xp = 25 } }");
    const std::vector<std::string> stamps = {"2026-01-01_00-00-01", "2026-01-01_00-00-02", "2026-01-01_00-00-03",
                                             "2026-01-01_00-00-04", "2026-01-01_00-00-05"};

    EXPECT_EQ(merge_archive_entries(store, records_of(first), character_template(), stamps[0], "").added, 1);
    ASSERT_EQ(store.entries.size(), 1u);
    EXPECT_EQ(store.entries[0].id, "s1");
    EXPECT_EQ(store.entries[0].kind, archive_kind_sessions);

    // Unchanged: nothing happens.
    store.changed = false;
    const ArchiveMergeCounts same =
        merge_archive_entries(store, records_of(first), character_template(), stamps[1], "");
    EXPECT_EQ(same.added + same.updated, 0);
    EXPECT_FALSE(store.changed);
    // lastSeen is set only by an update. Seeing the same record again leaves it empty, so a
    // repeated look does not alter the store.
    EXPECT_EQ(store.entries[0].lastSeen, "");

    // Changed: the old record goes to previous, lastSeen is set, firstSeen stays.
    const ArchiveMergeCounts changed =
        merge_archive_entries(store, records_of(second), character_template(), stamps[2], "");
    EXPECT_EQ(changed.added, 0);
    EXPECT_EQ(changed.updated, 1);
    EXPECT_TRUE(store.changed);
    ASSERT_EQ(store.entries.size(), 1u);
    // This reference stays valid through the next merges because they only update the entry. A
    // merge that adds an entry may move the vector's contents, so the reference is not used after
    // the last merge below.
    const ArchiveEntry& entry = store.entries[0];
    EXPECT_TRUE(lw::values_equal(entry.record, second.as_table()->entries[0].second));
    ASSERT_EQ(entry.previous.size(), 1u);
    EXPECT_TRUE(lw::values_equal(entry.previous[0], first.as_table()->entries[0].second));
    EXPECT_EQ(entry.firstSeen, stamps[0]);
    EXPECT_EQ(entry.lastSeen, stamps[2]);

    // Back to the first version and on again: no version is kept twice.
    merge_archive_entries(store, records_of(first), character_template(), stamps[3], "");
    merge_archive_entries(store, records_of(second), character_template(), stamps[4], "");
    // Going back to the first version moves the second into previous, giving first and second.
    // Going on again would move the first, which is already there, so the count stays at 2. The
    // list may thus contain the version that is also the current record.
    ASSERT_EQ(entry.previous.size(), 2u);
    EXPECT_TRUE(lw::values_equal(entry.previous[0], first.as_table()->entries[0].second));
    EXPECT_TRUE(lw::values_equal(entry.previous[1], second.as_table()->entries[0].second));
    EXPECT_EQ(entry.lastSeen, stamps[4]);

    // The same id of another character is another session.
    EXPECT_EQ(merge_archive_entries(store, records_of(first), character_template("Bryn"), stamps[4], "").added, 1);
}

TEST(ArchiveMerge, IdsFromTheRecordOrItsFallbackKey) {
    struct Case {
        const char* record;
        const char* fallback;
        const char* id;
    };
    // An id may be text or a number, and a number becomes its plain text, as 42 does. In the third
    // row the id is a boolean, and the result is empty although start is there: the fallback is
    // used when id is absent, not when it is unusable. An empty fallback name switches it off, and
    // a table as start gives no id.
    for (const Case& c : std::vector<Case>{{"{ id = 'abc', start = 5 }", "start", "abc"},
                                           {"{ id = 42, start = 5 }", "start", "42"},
                                           {"{ id = true, start = 5 }", "start", ""},
                                           {"{ start = 1714500000 }", "start", "1714500000"},
                                           {"{ start = 1.25 }", "start", "1.25"},
                                           {"{ start = 1714500000 }", "", ""},
                                           {"{ start = {} , x = 1 }", "start", ""}}) {
        ArchiveStore store;
        // The record is handed over directly, without the search for records, so each case tests
        // only the choice of the id. A fresh store per case keeps equal ids from merging.
        merge_archive_entries(store, {FoundRecord{"", lua(c.record)}}, character_template(), stamp1, c.fallback);
        ASSERT_EQ(store.entries.size(), 1u) << c.record;
        EXPECT_EQ(store.entries[0].id, c.id) << c.record;
    }
}

}  // namespace
}  // namespace hub
