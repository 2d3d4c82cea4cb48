/*
 * Builds a complete test home on disk from generated files and then, on request, lets a real Hub
 * work on it. write_fixture_home assembles the game below a temporary folder, renames it into the
 * prefix, adds the prefix records, the notice's answer and the release zip, and last hands the
 * result to run_history. write_fixture_archive is a separate later step that builds death and
 * session stores in memory and saves them. The two share no object, only the folder
 * lw::data_folder() gives, so the environment must be set before either runs. Failures come back
 * as false with a sentence in error, and the work stops at the first one.
 */
#include "tests/ui/tools/fixture_home.h"
#include "reports/install_count/install_ping.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include "core/base/folders.h"
#include "core/platform/file_system.h"
#include "hub/archive/archive_store.h"
#include "hub/hub.h"
#include "tests/hub/account/account_fixture.h"
#include "tests/install/engine/install_fixture.h"
#include "tests/install/zip/zip_writer.h"
#include "tests/support/fakes.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/tools/fixture_muster.h"
#include "ui/app/start_up.h"

namespace hubui::tools {
namespace {

namespace fs = std::filesystem;

// The InstallPath text in write_wine_prefix_records spells this folder name out again, so the two
// must change together or the registry would point at a folder that is not there.
constexpr const char* game_below_program_files = "World of Warcraft";

// A character's deaths and sessions as the suite saves them at logout.
constexpr std::string_view forever_character_text = R"LUA(CorvaneSuiteCharDB = {
	["deathLog"] = {
		["list"] = {
			{ ["t"] = 1767196800, ["level"] = 11, ["zone"] = "Mistfen Marsh", ["sub"] = "Raven Hollow" },
			{ ["t"] = 1767541200, ["level"] = 12, ["zone"] = "The Sunken Vault", ["inst"] = true },
		},
		["count"] = 2,
	},
	["sessionLog"] = {
		{ ["id"] = "s1", ["start"] = 1767189600, ["at"] = 1767200400, ["xp"] = 18450, ["levels"] = 1, ["deaths"] = 1 },
		{ ["id"] = "s2", ["start"] = 1767537600, ["at"] = 1767546000, ["xp"] = 9200, ["runs"] = 2, ["deaths"] = 1 },
	},
	["session"] = { ["start"] = 1767618000, ["at"] = 1767622500 },
}
)LUA";

// The one death falls on the last second of session h1: 1766944800 - 1766930400 = 14400 seconds,
// four hours after its start. That agrees with the session's own count of one death. Unlike the
// character above, this one has no open session.
constexpr std::string_view classic_character_text = R"LUA(CorvaneSuiteCharDB = {
	["deathLog"] = {
		["list"] = {
			{ ["t"] = 1766944800, ["level"] = 38, ["zone"] = "Stonehaven", ["sub"] = "The Market", ["hc"] = true },
		},
		["count"] = 1,
	},
	["sessionLog"] = {
		{ ["id"] = "h1", ["start"] = 1766930400, ["at"] = 1766944800, ["xp"] = 41200, ["levels"] = 2, ["deaths"] = 1 },
	},
}
)LUA";

// A Classic Era crafter for the profession planner: her skills, and the cloth in her bags.
constexpr std::string_view classic_crafter_text = R"LUA(CorvaneSuiteDB = {
	["alts"] = {
		["realms"] = {
			["Stone's Reach"] = {
				["Tamsin"] = { ["faction"] = "Horde", ["race"] = "Troll", ["class"] = "Warrior",
					["classFile"] = "WARRIOR", ["level"] = 34, ["money"] = 412345, ["t"] = 1767530000,
					["profs"] = {
						["prim"] = { { "Tailoring", 110, 150 }, { "Skinning", 95, 150 } },
						["sec"] = { { "Cooking", 60, 75 } },
					},
				},
			},
		},
	},
	["inventory"] = {
		["Stone's Reach"] = {
			["Tamsin"] = { ["t"] = 1767530000, ["bags"] = { [0] = { ["size"] = 16,
				[1] = { 2589, 60, 1, "|cffffffff|Hitem:2589::::|h[Linen Cloth]|h|r" },
				[2] = { 2592, 45, 1, "|cffffffff|Hitem:2592::::|h[Wool Cloth]|h|r" } } } },
		},
	},
}
)LUA";

// Replaces the file's whole content and makes its parent folders first. The folder result is not
// looked at, because a missing folder makes fopen fail and so ends in the same error. error is
// left alone on success.
bool write_bytes(const std::string& path, std::string_view bytes, std::string& error) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    FILE* out = std::fopen(path.c_str(), "wb");
    bool ok = out != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // fclose stands first so that the file is closed after a short write too. Its result counts
    // because buffered bytes may reach the disk only here, and a full disk can first show at this
    // point.
    if (out != nullptr) ok = std::fclose(out) == 0 && ok;
    if (!ok) error = "cannot write " + path;
    return ok;
}

// The Windows-side records of a prefix where the launcher installed the game: the registry's
// InstallPath and the C: drive link.
bool write_wine_prefix_records(const std::string& prefix, std::string& error) {
    std::error_code ec;
    // dosdevices must exist before the link can be made in it. The link's target is relative to
    // dosdevices, so it leads to the drive_c beside that folder. Making the link fails if one is
    // already there, so this runs once for each prefix.
    fs::create_directories(prefix + "/dosdevices", ec);
    if (!ec) fs::create_symlink("../drive_c", prefix + "/dosdevices/c:", ec);
    if (ec) {
        error = "cannot link the C: drive of " + prefix + ": " + ec.message();
        return false;
    }
    // Backslashes are escaped twice: four in the source are two in the file, which the registry
    // text format reads as one. The path must name the same folder that write_fixture_home renames
    // into drive_c.
    return write_bytes(prefix + "/system.reg",
                       "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n"
                       "[Software\\\\Wow6432Node\\\\Blizzard Entertainment\\\\World of Warcraft] 1767000000\n"
                       "\"InstallPath\"=\"C:\\\\Program Files (x86)\\\\World of Warcraft\\\\\"\n",
                       error);
}

// A release of that version as the suite ships it, zipped with its folder entries.
std::string release_zip_bytes(const std::string& version) {
    // The release is first written as real files, then read back as a path-to-bytes tree and
    // packed in memory. The staging folder is needed only until make_zip has returned the bytes,
    // so the caller decides where the zip goes.
    lw::test::TempFolder staging;
    lw::test::write_release(staging, "payload", lw::test::ReleaseShape().with_version(version));
    lw::test::ZipLayout layout;
    for (const auto& [path, bytes] : lw::test::tree_of(staging.at("payload"))) {
        lw::test::ZipItem item;
        // tree_of marks a folder with this text in place of file bytes. In a zip a folder is an
        // entry whose name ends in a slash and which has no data, so "Addon" becomes "Addon/".
        if (bytes == "<folder>") {
            item.name = path + "/";
        } else {
            item.name = path;
            item.data = bytes;
        }
        layout.items.push_back(std::move(item));
    }
    return lw::test::make_zip(layout);
}

// The Hub's own jobs on the fresh home, as a player would have run them from the window.
bool run_history(const std::string& game, const std::string& home, std::string& error) {
    std::unique_ptr<lw::IFileSystem> files = lw::make_real_file_system();
    lw::test::FakeWowProcess game_process;
    // The real clock: the install backup is named by the local time too, and the journal should
    // agree with it.
    std::unique_ptr<lw::IClock> clock = lw::make_system_clock();
    // The Hub is given plain pointers to the file system, the process and the clock. They are
    // declared before it, so they are destroyed after it and stay valid for its whole life.
    hub::Hub hub(hubui::platform_hub_setup(files.get(), &game_process, clock.get(), lw::data_folder()));
    hub.scan_games();

    // This copy is taken before the update, so it holds WoW Forever at fixture_installed_version.
    // The later copy is of Classic Era, which the update leaves alone.
    const hub::BackupOutcome first = hub.back_up(game, lw::Flavor::forever, true);
    if (!first.made) {
        error = "the first backup failed: " + first.text.headline;
        return false;
    }

    const std::string older_zip = home + "/Downloads/CorvaneSuite-" + fixture_updated_version + ".zip";
    if (!write_bytes(older_zip, release_zip_bytes(fixture_updated_version), error)) return false;
    // install below takes no zip argument: it works from the one opened here, so this must come
    // first and be ready. The result may also be null, in which case the error has no headline to
    // add.
    const std::shared_ptr<const hub::ZipState> zip = hub.open_zip(older_zip);
    if (!zip || !zip->ready) {
        error = "the release zip did not open: " + (zip ? zip->text.headline : std::string());
        return false;
    }
    const hub::InstallOutcome update = hub.install(game, {lw::Flavor::forever}, true);
    if (!update.installed) {
        error = "the update failed: " + update.text.headline;
        return false;
    }
    hub.forget_zip();

    // Two "Back up now" copies made within one second would share a name.
    const std::string first_stamp = clock->stamp();
    // The stamp is read after the first backup and the update, so once it changes the second
    // backup's name is later than the first's. If both were done by 12:00:05, the loop leaves at
    // 12:00:06; the wait is about a second at the longest.
    while (clock->stamp() == first_stamp)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const hub::BackupOutcome second = hub.back_up(game, lw::Flavor::classic_era, true);
    if (!second.made) {
        error = "the second backup failed: " + second.text.headline;
        return false;
    }
    return true;
}

// Who an archived record belongs to: the home's two characters, and now and then an account-wide
// file (no realm and character).
struct ArchiveOwner {
    const char* flavor;
    const char* realm;
    const char* character;
};
// Records take these in turn by index modulo four, so the repeated row gives Cara half of them.
// Records of the odd shape have indices 9, 19, 29 and so on, which land on rows 1 and 3
// alternately: Brom and the account-wide owner, never Cara.
constexpr ArchiveOwner archive_owners[] = {
    {"_forever_", "Ashbury", "Cara"},
    {"_classic_era_", "Stone's Reach", "Brom"},
    {"_forever_", "Ashbury", "Cara"},
    {"_forever_", "", ""},
};
constexpr const char* archive_zones[] = {"Mistfen Marsh", "The Sunken Vault", "Stonehaven",   "Elwynn Forest",
                                         "Duskwood",      "Thousand Needles", "Raven Hollow", "Blackrock Depths"};

// "2025-03-04_05-06-07", the clock's stamp, for an archived-since time in UTC.
std::string stamp_of(long long unix_seconds) {
    // UTC keeps the archive's stamps the same in every time zone. The text is 19 characters and
    // its ending null, well within the buffer.
    const std::time_t t = static_cast<std::time_t>(unix_seconds);
    std::tm parts{};
    gmtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &parts);
    return text;
}

lw::Value record_of(std::initializer_list<lw::Entry> entries) {
    lw::Entries list;
    // The elements of an initializer list are const, so they are copied here; only the finished
    // list can be moved. Fields keep the order in which the caller wrote them.
    for (const lw::Entry& entry : entries)
        list.push_back(entry);
    return lw::value_from_table(std::move(list));
}

// Fills what deaths and sessions have in common. The index must not be negative, since it picks
// the owner. The record counts as first seen an hour after it happened: death 1, at 17:00 on 1
// January 2024, gets "2024-01-01_18-00-00". The id is left unset, and archive_sessions fills it in
// afterwards.
hub::ArchiveEntry archive_entry(int kind, int i, lw::Value record, long long when) {
    const ArchiveOwner& owner = archive_owners[static_cast<std::size_t>(i) % std::size(archive_owners)];
    hub::ArchiveEntry entry;
    entry.kind = kind;
    entry.character = {owner.flavor, "ACCT1", owner.realm, owner.character};
    entry.firstSeen = stamp_of(when + 3600);
    entry.record = std::move(record);
    return entry;
}

// Deaths every 17 hours and sessions every 5 hours from the start of 2024; one record in ten of
// a shape no text understands, which shows as a long list of its fields.
hub::ArchiveStore archive_deaths(int count) {
    hub::ArchiveStore store;
    store.kind = hub::archive_kind_deaths;
    for (int i = 0; i < count; ++i) {
        // The LL suffixes keep the sum in 64 bits. With plain int the product would overflow from
        // i = 35090, a count that a large archive can reach.
        const long long t = 1704067200LL + 17LL * 3600 * i;
        const std::string zone = archive_zones[static_cast<std::size_t>(i) % std::size(archive_zones)];
        lw::Value record =
            i % 10 == 9 ? record_of({{"t", static_cast<double>(t)},
                                     {"killer", "Defias Pillager, Defias Smuggler and a Riverpaw Gnoll Brute"},
                                     {"note", "fled through the camp towards the tower and was caught on the bridge"},
                                     {"map", 1429},
                                     {"x", 0.4125},
                                     {"y", 0.6631}})
                        : record_of({{"t", static_cast<double>(t)},
                                     {"level", 5 + i % 55},
                                     {"zone", zone},
                                     {"sub", "Raven Hollow"},
                                     {"inst", i % 5 == 0},
                                     {"hc", i % 7 == 0}});
        store.entries.push_back(archive_entry(store.kind, i, std::move(record), t));
        // Each entry gets an empty partner here, so that entries and entry_tables stay the same
        // length and index i means the same record in both.
        store.entry_tables.emplace_back();
    }
    store.changed = true;
    return store;
}

hub::ArchiveStore archive_sessions(int count) {
    hub::ArchiveStore store;
    store.kind = hub::archive_kind_sessions;
    for (int i = 0; i < count; ++i) {
        // A usual session lasts 600 + (i * 397) % 9000 seconds, so from 600 to 9599. For i = 100
        // that is 600 + 3700 = 4300. Starts are 18000 seconds apart, so no session runs into the
        // next.
        const long long start = 1704067200LL + 5LL * 3600 * i;
        const std::string id = "a" + std::to_string(i + 1);
        lw::Value record =
            i % 10 == 9
                ? record_of({{"id", id},
                             {"start", static_cast<double>(start)},
                             {"zoneStart", "Mistfen Marsh"},
                             {"zoneEnd", "The Sunken Vault"},
                             {"note", "ran the vault twice with the guild and stopped at the inn for the night"},
                             {"gold", 125034},
                             {"quests", 7},
                             {"group", "Ashbury Night Watch"},
                             {"rested", true},
                             {"mount", "Brown Horse"}})
                : record_of({{"id", id},
                             {"start", static_cast<double>(start)},
                             {"at", static_cast<double>(start + 600 + (i * 397) % 9000)},
                             {"xp", 1000 + (i * 911) % 40000},
                             {"levels", i % 3},
                             {"runs", i % 4},
                             {"deaths", i % 2}});
        hub::ArchiveEntry entry = archive_entry(store.kind, i, std::move(record), start);
        // The id stands both in the record and on the entry, and the two must be equal. They count
        // from "a1", so they cannot clash with the "s1" and "h1" ids in the characters' saved
        // files.
        entry.id = id;
        store.entries.push_back(std::move(entry));
        store.entry_tables.emplace_back();
    }
    store.changed = true;
    return store;
}

}  // namespace

bool write_fixture_archive(int sessions, int deaths, std::string& error) {
    std::unique_ptr<lw::IFileSystem> files = lw::make_real_file_system();
    const lw::HubStore store{files.get(), lw::data_folder()};
    // Both stores are built before the first is saved. Deaths go first, so a failure on the
    // sessions leaves the deaths already written. A count of zero still saves a store, just
    // without entries.
    for (const hub::ArchiveStore& archive : {archive_deaths(deaths), archive_sessions(sessions)}) {
        const lw::StoreOutcome saved = hub::save_archive(archive, store);
        if (saved.code != 0) {
            error = "cannot write the archive: " + saved.message;
            return false;
        }
    }
    return true;
}

// Nothing is removed on failure, so a half-written home stays behind and a second call on the same
// folder is refused as not empty. out may already be filled when a late step fails; use it only
// after true.
bool write_fixture_home(const std::string& home, bool with_history, FixtureHome& out, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(home, ec) || !fs::is_empty(home, ec)) {
        error = home + " is not an empty folder";
        return false;
    }
    // The canonical path is absolute and free of links, so the paths handed to the Hub and given
    // back in out do not depend on the current folder.
    const std::string prefix = fs::canonical(home).string() + "/.wine";
    const std::string drive_c = prefix + "/drive_c";
    fs::create_directories(drive_c, ec);
    if (ec) {
        error = "cannot make " + drive_c + ": " + ec.message();
        return false;
    }

    // The fixture writers write below a temporary folder; it is made inside drive_c and then
    // renamed into place, which also takes it out of the writers' clean-up.
    const char* old_tmpdir = std::getenv("TMPDIR");
    // The value is copied because setenv may invalidate the pointer getenv gave. From here on
    // old_tmpdir is only compared with null, which tells an unset variable from an empty one.
    const std::string saved_tmpdir = old_tmpdir != nullptr ? old_tmpdir : "";
    setenv("TMPDIR", drive_c.c_str(), 1);
    {
        lw::test::TempFolder program_files;
        // TMPDIR is needed only while program_files is being made. It is put back at once so that
        // later temporary folders, such as the staging in release_zip_bytes, do not appear inside
        // the game's drive.
        if (old_tmpdir != nullptr) {
            setenv("TMPDIR", saved_tmpdir.c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
        const std::string game = game_below_program_files;
        lw::test::write_flavour(program_files, game + "/_classic_era_",
                                lw::test::FlavourShape().with_suite_version(fixture_installed_version));
        lw::test::write_flavour(program_files, game + "/_forever_",
                                lw::test::FlavourShape().with_suite_version(fixture_installed_version));
        program_files.write(game + "/_classic_era_/WowClassic.exe", "MZ classic era\n");
        program_files.write(game + "/_forever_/WowForever.exe", "MZ forever\n");
        hub::test::write_fixture_account(program_files);
        // A second account whose characters' gold histories end today, for the Muster page.
        program_files.write(game + "/_forever_/WTF/Account/ACCT3/SavedVariables/CorvaneSuite.lua",
                            muster_account_text(static_cast<long long>(std::time(nullptr))));
        program_files.write(game + "/_forever_/WTF/Account/ACCT1/Ashbury/Cara/SavedVariables/CorvaneSuite.lua",
                            forever_character_text);
        program_files.write(
            game + "/_classic_era_/WTF/Account/ACCT1/Stone's Reach/Brom/SavedVariables/CorvaneSuite.lua",
            classic_character_text);
        program_files.write(game + "/_classic_era_/WTF/Account/ACCT2/SavedVariables/CorvaneSuite.lua",
                            classic_crafter_text);
        // A rename works only within one file system, and the usual temporary folder is often on
        // another. Having made the folder inside drive_c rules that out.
        fs::rename(program_files.path(), drive_c + "/Program Files (x86)", ec);
        if (ec) {
            error = "cannot move the game folder into place: " + ec.message();
            return false;
        }
    }
    if (!write_wine_prefix_records(prefix, error)) return false;

    // The install-count notice was answered at an earlier start: a first start's notice holds the
    // window until a person answers it, and the runs on this home have nobody to answer.
    {
        std::unique_ptr<lw::IFileSystem> files = lw::make_real_file_system();
        fs::create_directories(lw::data_folder(), ec);
        if (lw::save_install_notice_answer(lw::HubStore{files.get(), lw::data_folder()}, false).code != 0) {
            error = "cannot keep the install-count notice's answer in " + lw::data_folder();
            return false;
        }
    }

    out.game_folder = drive_c + "/Program Files (x86)/" + game_below_program_files;
    out.release_zip = fs::canonical(home).string() + "/Downloads/CorvaneSuite-" + fixture_zip_version + ".zip";
    // This zip is written before the history runs, but run_history makes and installs its own
    // older one. So the update goes from 1.0.0 to 2.0.0, and 2.1.0 is still newer than what is
    // installed.
    if (!write_bytes(out.release_zip, release_zip_bytes(fixture_zip_version), error)) return false;
    return !with_history || run_history(out.game_folder, fs::canonical(home).string(), error);
}

}  // namespace hubui::tools
