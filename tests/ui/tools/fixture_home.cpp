#include "tests/ui/tools/fixture_home.h"
#include "reports/install_count/install_ping.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include "core/base/folders.h"
#include "core/platform/file_system.h"
#include "hub/hub.h"
#include "tests/hub/account/account_fixture.h"
#include "tests/install/engine/install_fixture.h"
#include "tests/install/zip/zip_writer.h"
#include "tests/support/fakes.h"
#include "tests/support/temp_folder.h"
#include "ui/app/start_up.h"

namespace hubui::tools {
namespace {

namespace fs = std::filesystem;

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

bool write_bytes(const std::string& path, std::string_view bytes, std::string& error) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    FILE* out = std::fopen(path.c_str(), "wb");
    bool ok = out != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (out != nullptr) ok = std::fclose(out) == 0 && ok;
    if (!ok) error = "cannot write " + path;
    return ok;
}

// The Windows-side records of a prefix where the launcher installed the game: the registry's
// InstallPath and the C: drive link.
bool write_wine_prefix_records(const std::string& prefix, std::string& error) {
    std::error_code ec;
    fs::create_directories(prefix + "/dosdevices", ec);
    if (!ec) fs::create_symlink("../drive_c", prefix + "/dosdevices/c:", ec);
    if (ec) {
        error = "cannot link the C: drive of " + prefix + ": " + ec.message();
        return false;
    }
    return write_bytes(prefix + "/system.reg",
                       "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n"
                       "[Software\\\\Wow6432Node\\\\Blizzard Entertainment\\\\World of Warcraft] 1767000000\n"
                       "\"InstallPath\"=\"C:\\\\Program Files (x86)\\\\World of Warcraft\\\\\"\n",
                       error);
}

// A release of that version as the suite ships it, zipped with its folder entries.
std::string release_zip_bytes(const std::string& version) {
    lw::test::TempFolder staging;
    lw::test::write_release(staging, "payload", lw::test::ReleaseShape().with_version(version));
    lw::test::ZipLayout layout;
    for (const auto& [path, bytes] : lw::test::tree_of(staging.at("payload"))) {
        lw::test::ZipItem item;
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
    hub::Hub hub(hubui::platform_hub_setup(files.get(), &game_process, clock.get(), lw::data_folder()));
    hub.scan_games();

    const hub::BackupOutcome first = hub.back_up(game, lw::Flavor::forever, true);
    if (!first.made) {
        error = "the first backup failed: " + first.text.headline;
        return false;
    }

    const std::string older_zip = home + "/Downloads/CorvaneSuite-" + fixture_updated_version + ".zip";
    if (!write_bytes(older_zip, release_zip_bytes(fixture_updated_version), error)) return false;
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
    while (clock->stamp() == first_stamp)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const hub::BackupOutcome second = hub.back_up(game, lw::Flavor::classic_era, true);
    if (!second.made) {
        error = "the second backup failed: " + second.text.headline;
        return false;
    }
    return true;
}

}  // namespace

bool write_fixture_home(const std::string& home, bool with_history, FixtureHome& out, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(home, ec) || !fs::is_empty(home, ec)) {
        error = home + " is not an empty folder";
        return false;
    }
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
    const std::string saved_tmpdir = old_tmpdir != nullptr ? old_tmpdir : "";
    setenv("TMPDIR", drive_c.c_str(), 1);
    {
        lw::test::TempFolder program_files;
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
        program_files.write(game + "/_forever_/WTF/Account/ACCT1/Ashbury/Cara/SavedVariables/CorvaneSuite.lua",
                            forever_character_text);
        program_files.write(
            game + "/_classic_era_/WTF/Account/ACCT1/Stone's Reach/Brom/SavedVariables/CorvaneSuite.lua",
            classic_character_text);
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
    if (!write_bytes(out.release_zip, release_zip_bytes(fixture_zip_version), error)) return false;
    return !with_history || run_history(out.game_folder, fs::canonical(home).string(), error);
}

}  // namespace hubui::tools
