/*
 * Builds the window's picture of the game installs. scan_game_installs walks the installs and
 * their flavours, scan_game_record makes one record for each flavour, and game_scan_summary turns
 * the totals into a sentence. install_of and install_at go the other way, from a finished scan
 * back to the install value that other code takes. Nothing is kept between calls: the results are
 * plain values, so a later scan does not alter an earlier one.
 */
#include "hub/games/game_scan.h"

#include "core/base/paths.h"
#include "hub/account/account_texts.h"

namespace hub {

lw::SuiteState GameRecord::suite_state() const {
    return lw::SuiteState{install_state, installed_version, addons_folder_found, old_addon_found, addons};
}

// join_path with an empty last part brings both sides to the same ending before they are compared.
bool same_folder(std::string_view a, std::string_view b) { return lw::join_path(a, "") == lw::join_path(b, ""); }

GameRecord scan_game_record(lw::IFileSystem* fs, const std::string& game_folder, const lw::WowFlavor& flavour) {
    GameRecord record;
    record.flavor = flavour.flavor;
    record.flavor_folder = flavour.folder;
    record.game_folder = game_folder;
    record.flavor_name = flavor_display_name(static_cast<std::int32_t>(flavour.flavor));

    // The state text is made while `suite` is still whole; the version and the add-on list are
    // moved out of it further down, so install_state_text cannot be called after them.
    lw::SuiteState suite = scan_suite_addons(fs, flavour);
    record.state_text = lw::install_state_text(suite);
    record.install_state = suite.state;
    record.installed_version = std::move(suite.version);
    record.addons_folder_found = suite.has_addons_folder;
    record.old_addon_found = suite.old_lanternway;
    record.addons = std::move(suite.addons);
    record.needs_attention =
        record.install_state == lw::suite_partly_installed || record.install_state == lw::suite_mixed_versions;

    // Without a file system the record keeps its suite state but has no accounts and a character
    // count of 0.
    if (fs == nullptr) return record;
    // The accounts are searched again for each file, because emplace_back may move the vector's
    // elements and leave an older pointer dangling.
    for (lw::SavedVarsFile& file : lw::find_saved_vars_files(*fs, flavour)) {
        GameAccount* account = nullptr;
        for (GameAccount& known : record.accounts) {
            if (known.name == file.account) account = &known;
        }
        if (account == nullptr) account = &record.accounts.emplace_back(GameAccount{file.account, {}, {}});
        // Scope 1 is a character's file; any other scope goes to the account and makes no
        // character.
        if (file.scope != 1) {
            account->files.push_back(std::move(file));
            continue;
        }
        // Realm and name must both match, so one name on two realms gives two characters.
        GameCharacter* character = nullptr;
        for (GameCharacter& known : account->characters) {
            if (known.realm == file.realm && known.name == file.character) character = &known;
        }
        if (character == nullptr) {
            character =
                &account->characters.emplace_back(GameCharacter{file.realm,
                                                                file.character,
                                                                {},
                                                                account_label(file.character, file.realm),
                                                                account_label_qualifier(file.character, file.realm)});
            // Counted only when a character is first met: three files of one character add 1.
            ++record.character_count;
        }
        // The move comes last, since the account, realm and character names are read from `file`
        // above.
        character->files.push_back(std::move(file));
    }
    return record;
}

GameScan scan_game_installs(lw::IFileSystem* fs, const std::vector<lw::WowInstall>& installs) {
    GameScan scan;
    std::int64_t versions = 0;
    std::int64_t characters = 0;
    std::int64_t attention = 0;
    for (const lw::WowInstall& install : installs) {
        GameFolder& folder = scan.games.emplace_back(GameFolder{install.folder, {}});
        for (const lw::WowFlavor& flavour : install.flavours) {
            const GameRecord& record = folder.records.emplace_back(scan_game_record(fs, install.folder, flavour));
            ++versions;
            characters += record.character_count;
            // Attention is counted by flavour, not by folder: one folder with two partly installed
            // flavours adds 2.
            if (record.needs_attention) ++attention;
        }
    }
    if (scan.games.empty()) {
        scan.summary =
            "World of Warcraft (Classic Era or WoW Forever) was not found on this computer. Use \"Choose the World of "
            "Warcraft folder\" to point Corvane Hub at it.";
    } else {
        scan.summary = game_scan_summary(versions, characters, attention);
    }
    return scan;
}

lw::WowInstall install_of(const GameFolder& folder) {
    lw::WowInstall install;
    install.folder = folder.path;
    for (const GameRecord& record : folder.records)
        install.flavours.push_back(lw::WowFlavor{record.flavor, record.flavor_folder});
    return install;
}

lw::WowInstall install_at(const GameScan& scan, std::string_view path) {
    for (const GameFolder& folder : scan.games) {
        if (folder.path == path) return install_of(folder);
    }
    lw::WowInstall gone;
    gone.folder = std::string(path);
    return gone;
}

std::string game_scan_summary(std::int64_t versions, std::int64_t characters, std::int64_t attention) {
    // With 1, 0 and 2 the text is "Found 1 game version and 0 characters with Corvane Zovor data.
    // 2 installs need attention." With no attention needed the last sentence is left out.
    std::string text = "Found " + std::to_string(versions) + (versions == 1 ? " game version" : " game versions") +
                       " and " + std::to_string(characters) + (characters == 1 ? " character" : " characters") +
                       " with Corvane Zovor data.";
    if (attention == 1) {
        text += " One install needs attention.";
    } else if (attention > 1) {
        text += " " + std::to_string(attention) + " installs need attention.";
    }
    return text;
}

}  // namespace hub
