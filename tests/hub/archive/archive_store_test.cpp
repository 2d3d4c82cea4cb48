/*
 * Checks how an archive store is read from and written to its file in the data folder, using the
 * real file system. load_archive turns the file's table into entries and keeps beside them the
 * keys it does not know; save_archive puts both together again, so foreign data survives a round
 * trip. A file that cannot be understood is refused as a whole and left as it was. A save also
 * relies on the load before it: a file that appeared in between must not be overwritten.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/luatext/lua_printer.h"
#include "core/platform/file_system.h"
#include "core/store/hub_store.h"
#include "hub/archive/archive_store.h"
#include "tests/hub/archive/archive_test_support.h"
#include "tests/support/temp_folder.h"

namespace hub {
namespace {

using test::keys_of;
using test::lua;

// hub_store_ keeps a plain pointer to the file system that fs_ owns. fs_ is therefore declared
// first, which also means it is destroyed after the store that uses it.
class ArchiveStoreFiles : public ::testing::Test {
protected:
    // Writes the file as raw text and not through save_archive, so tests can produce tables that a
    // save would not write. The full path is returned for comparing the bytes later.
    std::string write_store(const std::string& name, const std::string& table) {
        return dir_.write("data/" + name + ".lua", "CorvaneHubData = " + table + "\n");
    }
    // The store is returned even when the load was refused, since its code and message are what
    // the tests then look at. ok receives the separate yes or no of the load.
    ArchiveStore loaded(int kind, bool* ok = nullptr) {
        ArchiveStore store;
        store.kind = kind;
        const bool read = load_archive(store, hub_store_);
        if (ok != nullptr) *ok = read;
        return store;
    }

    lw::test::TempFolder dir_;
    std::unique_ptr<lw::IFileSystem> fs_ = lw::make_real_file_system();
    lw::HubStore hub_store_{fs_.get(), dir_.at("data")};
};

TEST_F(ArchiveStoreFiles, RefusalsLeaveTheFileAlone) {
    struct Case {
        const char* table;
        const char* message;  // "" when the store reads
    };
    const char* newer = "the archive was written by a newer Corvane Hub";
    // A version is accepted when it is missing or a number not above 1, so 0.5 and -3 pass while
    // 1.5 does not. A version of another type, such as '1' or true, is refused as newer too.
    const std::vector<Case> cases = {
        {"{ version = 2 }", newer},
        {"{ version = '1' }", newer},
        {"{ version = 1.5 }", newer},
        {"{ version = true }", newer},
        {"{ version = 1 }", ""},
        {"{ version = 0.5 }", ""},
        {"{ version = -3 }", ""},
        {"{ kind = 'deaths' }", ""},
        {"{ entries = 'x' }", "the archive's entries are not a list"},
        {"{ entries = { x = { record = {} } } }", "the archive's entries are not a plain list"},
        {"{ entries = { 5 } }", "the archive's entries are not a plain list"},
        {"{ entries = { { flavor = '_forever_' } } }", "an archive entry has no record"},
        {"{ entries = { { record = 'x' } } }", "an archive entry has no record"},
        {"{ entries = { { record = {}, previous = 3 } } }", "an archive entry's earlier copies are not a list"},
        {"{ entries = { { record = {}, previous = { 'x' } } } }",
         "an archive entry's earlier copies are not a plain list"},
        {"{ entries = { { record = {}, previous = { a = {} } } } }",
         "an archive entry's earlier copies are not a plain list"},
        {"{ entries = { { record = { t = 1 } }, { id = 'x' } } }", "an archive entry has no record"},
    };
    for (const Case& c : cases) {
        const std::string path = write_store("archive-deaths", c.table);
        const std::string before = lw::test::TempFolder::read(path);
        bool ok = false;
        const ArchiveStore store = loaded(archive_kind_deaths, &ok);
        // The message column doubles as the expectation: an empty text means the store must load
        // with code 0, any other means refusal with code 3.
        const bool refused = *c.message != '\0';
        EXPECT_EQ(ok, !refused) << c.table;
        EXPECT_EQ(store.code, refused ? 3 : 0) << c.table;
        if (refused) {
            EXPECT_EQ(store.message, c.message) << c.table;
            // Nothing half read may remain. In the last case the first entry is valid and only the
            // second lacks a record, yet the store ends up empty.
            EXPECT_TRUE(store.entries.empty());
            EXPECT_TRUE(store.entry_tables.empty());
            int code = -1;
            // Listing works without a clock, so none is passed. It has to report the refusal
            // through its code, because an empty list alone would look like an archive with no
            // entries.
            EXPECT_TRUE(list_archive(DeathSessionArchive{&hub_store_, nullptr}, archive_kind_deaths, &code).empty());
            EXPECT_EQ(code, 3);
        }
        // Compared for accepted and refused files alike: a load does not write.
        EXPECT_EQ(lw::test::TempFolder::read(path), before);
    }
}

TEST_F(ArchiveStoreFiles, MissingAndUnreadableStores) {
    bool ok = false;
    ArchiveStore store = loaded(archive_kind_sessions, &ok);
    // A missing file is not a failure: the load succeeds with code 1 and no entries, which lets a
    // first merge start from an empty store.
    EXPECT_TRUE(ok);
    EXPECT_EQ(store.code, 1);
    EXPECT_TRUE(store.entries.empty());

    write_store("archive-sessions", "{ broken");
    store = loaded(archive_kind_sessions, &ok);
    EXPECT_FALSE(ok);
    // Broken text fails with code 3 and a message. It must stay distinct from the missing file
    // above, or a save could replace a damaged archive with an empty one.
    EXPECT_EQ(store.code, 3);
    EXPECT_FALSE(store.message.empty());

    // No data folder to speak of: refused by the store itself.
    lw::HubStore nowhere{fs_.get(), ""};
    ArchiveStore refused;
    EXPECT_FALSE(load_archive(refused, nowhere));
    // Code 2 sets this case apart from a damaged file: with an empty folder name there is no place
    // to load from.
    EXPECT_EQ(refused.code, 2);
}

TEST_F(ArchiveStoreFiles, EntriesAreReadInKeyOrderAndWrittenBackAsAList) {
    // The entries are written in the order 3, 1, 2, and the earlier copies of the first one as 2,
    // 1. Each n tells which key a record belongs to, so the checks below can see the sorting.
    write_store("archive-sessions", R"({
        note = "kept",
        entries = {
            [3] = { id = "c", record = { n = 3 } },
            [1] = { mine = true, flavor = "_forever_", account = "ACC", id = 7, record = { n = 1 },
                    previous = { [2] = { n = 0.5 }, [1] = { n = 0 } } },
            [2] = { record = { n = 2 }, firstSeen = "2026-01-01_00-00-00" },
        },
        kind = "sessions",
        extra = { 1, 2 },
    })");
    bool ok = false;
    ArchiveStore store = loaded(archive_kind_sessions, &ok);
    ASSERT_TRUE(ok) << store.message;
    ASSERT_EQ(store.entries.size(), 3u);
    EXPECT_EQ(store.entries[0].character.flavor, "_forever_");
    // The entry's id is empty, but the 7 itself is not lost: it stays in the table kept for this
    // entry and is written back, as the check after the save shows.
    EXPECT_EQ(store.entries[0].id, "");  // a number is not an id text
    EXPECT_EQ(store.entries[0].kind, archive_kind_sessions);
    ASSERT_EQ(store.entries[0].previous.size(), 2u);
    // The copy under key 1 comes first although the file lists key 2 before it.
    EXPECT_TRUE(lw::values_equal(store.entries[0].previous[0], lua("{ n = 0 }")));
    EXPECT_EQ(store.entries[1].firstSeen, "2026-01-01_00-00-00");
    EXPECT_EQ(store.entries[2].id, "c");
    // The top-level keys other than entries are kept in file order, including kind, which the
    // archive also writes itself.
    EXPECT_EQ(keys_of(lw::value_from_table(lw::Entries(store.other_keys))),
              (std::vector<std::string>{"note", "kind", "extra"}));

    ASSERT_EQ(save_archive(store, hub_store_).code, 0);
    const lw::StoreRead read = hub_store_.load("archive-sessions");
    ASSERT_EQ(read.code, 0);
    // Other keys keep their order, "version" is appended, "kind" stays where it was, "entries" is last.
    EXPECT_EQ(keys_of(read.table), (std::vector<std::string>{"note", "kind", "extra", "version", "entries"}));
    const lw::Value* entries = lw::table_get(*read.table.as_table(), "entries");
    ASSERT_NE(entries, nullptr);
    ASSERT_EQ(entries->as_table()->entries.size(), 3u);
    for (int i = 1; i <= 3; ++i) {
        const lw::Value* entry = lw::table_get_index(*entries->as_table(), i);
        ASSERT_NE(entry, nullptr) << i;
        // Record i must carry n = i, so the written list follows the numeric keys and not the
        // order in the original text.
        EXPECT_TRUE(
            lw::values_equal(*lw::table_get(*entry->as_table(), "record"), lua("{ n = " + std::to_string(i) + " }")));
    }
    // An entry keeps its own keys in their places; unknown ones survive.
    const lw::Value* first = lw::table_get_index(*entries->as_table(), 1);
    // Only keys with something to say are present. This entry has no firstSeen or lastSeen, and
    // the save does not add empty ones.
    EXPECT_EQ(keys_of(*first), (std::vector<std::string>{"mine", "flavor", "account", "id", "record", "previous"}));
    EXPECT_TRUE(lw::values_equal(*lw::table_get(*first->as_table(), "id"), lw::Value(7)));
    // The earlier copies are now a plain list in key order, where the file had them as explicit
    // keys in reverse.
    EXPECT_TRUE(lw::values_equal(*lw::table_get(*first->as_table(), "previous"), lua("{ { n = 0 }, { n = 0.5 } }")));
}

TEST_F(ArchiveStoreFiles, SaveAndLoadRoundTrip) {
    ArchiveStore store;
    store.kind = archive_kind_deaths;
    // The first entry has each optional field set; the second, below, has only a few, so both the
    // written and the omitted form are covered.
    ArchiveEntry a;
    a.kind = archive_kind_deaths;
    a.character.flavor = "_classic_era_";
    a.character.account = "ACCT1";
    a.character.realm = "Mistvale";
    a.character.name = "Aldra";
    a.group = "Aldra/7";
    a.id = "d1";
    a.firstSeen = "2026-01-02_03-04-05";
    a.lastSeen = "2026-01-03_03-04-05";
    // The zone contains double quotes and a line break, which the save has to escape for the text
    // to be read back unchanged.
    a.record = lua("{ t = 1714586853, level = 12, zone = 'Elwynn \"Forest\"\\n', hc = true }");
    a.previous = {lua("{ t = 1 }"), lua("{ t = 2 }")};
    ArchiveEntry b;
    b.character.flavor = "_forever_";
    b.character.account = "ACC";
    b.firstSeen = "2026-01-02_03-04-05";
    // List items and a named key in one table check that a record is kept whole, whichever kind of
    // keys it uses.
    b.record = lua("{ 1, 2, x = { y = 'z' } }");
    store.entries = {a, b};
    // The entries were set by hand, so entry_tables is brought to the same length with empty
    // tables. An empty table means the entry has no earlier keys to preserve.
    store.entry_tables.resize(2);

    ASSERT_EQ(save_archive(store, hub_store_).code, 0);
    const lw::StoreRead read = hub_store_.load("archive-deaths");
    ASSERT_EQ(read.code, 0);
    // A store that was not loaded has no other keys, so only the three that the archive writes
    // appear, in this fixed order.
    EXPECT_EQ(keys_of(read.table), (std::vector<std::string>{"version", "kind", "entries"}));
    const lw::Value* second = lw::table_get_index(*lw::table_get(*read.table.as_table(), "entries")->as_table(), 2);
    // Realm, name, group, id, lastSeen and previous are empty in this entry and are left out.
    // Reading them back gives empty values again, which is why the comparison below still holds.
    EXPECT_EQ(keys_of(*second), (std::vector<std::string>{"flavor", "account", "firstSeen", "record"}));

    bool ok = false;
    const ArchiveStore back = loaded(archive_kind_deaths, &ok);
    ASSERT_TRUE(ok) << back.message;
    ASSERT_EQ(back.entries.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const ArchiveEntry& want = store.entries[i];
        const ArchiveEntry& got = back.entries[i];
        EXPECT_EQ(got.character.flavor, want.character.flavor);
        EXPECT_EQ(got.character.account, want.character.account);
        EXPECT_EQ(got.character.realm, want.character.realm);
        EXPECT_EQ(got.character.name, want.character.name);
        EXPECT_EQ(got.group, want.group);
        EXPECT_EQ(got.id, want.id);
        EXPECT_EQ(got.firstSeen, want.firstSeen);
        EXPECT_EQ(got.lastSeen, want.lastSeen);
        EXPECT_TRUE(lw::values_equal(got.record, want.record));
        // The sizes are asserted before the inner loop, since it indexes both lists by the length
        // of the expected one.
        ASSERT_EQ(got.previous.size(), want.previous.size());
        for (std::size_t j = 0; j < want.previous.size(); ++j) {
            EXPECT_TRUE(lw::values_equal(got.previous[j], want.previous[j]));
        }
    }
    // Saving what was loaded changes not a byte.
    const std::string path = hub_store_.path_of("archive-deaths");
    const std::string text = lw::test::TempFolder::read(path);
    ASSERT_EQ(save_archive(back, hub_store_).code, 0);
    // The loaded store carries its original entry tables, unlike the one built by hand, so this
    // save goes by the kept keys and must still give the same text.
    EXPECT_EQ(lw::test::TempFolder::read(path), text);

    int code = -1;
    EXPECT_EQ(list_archive(DeathSessionArchive{&hub_store_, nullptr}, archive_kind_deaths, &code).size(), 2u);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(list_archive(DeathSessionArchive{&hub_store_, nullptr}, archive_kind_sessions, &code).empty());
    // The sessions kind has its own file, which was not written here, so it reports code 1
    // whatever the deaths file holds.
    EXPECT_EQ(code, 1);
}

TEST_F(ArchiveStoreFiles, AStoreThatAppearedSinceTheLoadIsLeftAlone) {
    ArchiveStore store = loaded(archive_kind_deaths);
    // Code 1 records that there was no file at the time of the load. The save below depends on
    // that knowledge.
    ASSERT_EQ(store.code, 1);
    ArchiveEntry entry;
    entry.record = lua("{ t = 1 }");
    store.entries.push_back(entry);
    store.entry_tables.emplace_back();
    // Stands for another writer that creates the file between this store's load and its save. The
    // content is a valid archive with a key of its own, so it is not refused for being unreadable.
    const std::string path = write_store("archive-deaths", "{ version = 1, mine = 'theirs' }");
    // The save has to fail, because this store was loaded before the file existed and knows
    // nothing of the mine key. Going ahead would silently drop it.
    EXPECT_NE(save_archive(store, hub_store_).code, 0);
    EXPECT_EQ(lw::test::TempFolder::read(path), "CorvaneHubData = { version = 1, mine = 'theirs' }\n");
}

}  // namespace
}  // namespace hub
