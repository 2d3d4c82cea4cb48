/*
 * Keeps the Hub's shared state, the last game scan and the open release zip, and answers page and
 * job calls from it. Readers go through visible(), which gives the shown pair on the owning thread
 * and the latest pair on any other; writers build a new const record and publish it with keep_scan
 * or replace_zip_state. What a worker publishes stays hidden from the owning thread until
 * adopt_job_state runs there. Lookups by game, account or realm find nothing before scan_games has
 * run. An empty data, backups or temporary folder in the setup switches off the work that needs
 * it.
 */
#include "hub/hub.h"

#include <utility>

#include "core/base/local_time.h"
#include "core/base/paths.h"
#include "core/platform/ownership.h"
#include "core/saved/sv_backups.h"
#include "core/store/hub_store.h"
#include "core/store/journal.h"
#include "core/text/control_bytes.h"
#include "hub/games/remembered_folder.h"
#include "hub/jobs/zip_plan_text.h"
#include "install/backup_names.h"
#include "install/suite_addons.h"
#include "prices/settings/realm_names.h"

namespace hub {
namespace {

// The 16 characters of this prefix are built into the fixed positions 35 and 36 in
// is_unpack_folder_name, so a longer or shorter prefix means changing those numbers too.
// forget_zip uses the same prefix as its guard before deleting.
constexpr std::string_view kUnpackPrefix = "corvane-hub-zip-";
// The "sv-" folders the editor keeps, not counting the ones it spares.
constexpr int kSvBackupsKept = 5;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// "corvane-hub-zip-" + "dddd-dd-dd_dd-dd-dd" + "-" + at least one digit, case-sensitive.
bool is_unpack_folder_name(std::string_view name) {
    // Prefix 16 plus stamp 19 makes 35, so the dash sits at index 35 and the counter starts at 36.
    // A name of exactly 36 characters has no counter digit and is refused;
    // "corvane-hub-zip-2024-01-02_03-04-05-1" has 37 and passes. This length check also keeps the
    // fixed indexes below inside the name.
    if (name.size() <= 36 || !name.starts_with(kUnpackPrefix)) return false;
    if (!lw::is_stamp(name.substr(kUnpackPrefix.size(), 19))) return false;
    if (name[35] != '-') return false;
    for (const char c : name.substr(36)) {
        if (!is_digit(c)) return false;
    }
    return true;
}

// `use(journal)` on the journal of the Hub's data folder; `none` without a data folder.
template <typename Result, typename Use>
Result use_hub_journal(const Hub& hub, Result none, Use use) {
    if (hub.setup.data_folder.empty()) return none;
    const lw::HubStore journal_store{hub.setup.fs, hub.setup.data_folder};
    // The journal points at journal_store, which ends with this call, so `use` must return
    // finished values and never keep the journal.
    return use(lw::Journal{&journal_store, hub.setup.clock, lw::journal_hub_limit});
}

}  // namespace

// Members are initialised in the order the class declares them, so `setup` is filled before the
// others read it; setup_in is already moved from by then. `archive` and `importer` hold addresses
// of members of this same object, so the Hub must stay where it was built. Both state pointers
// start non-null, which lets callers use scan() and zip() without a check.
Hub::Hub(HubSetup setup_in)
    : setup(std::move(setup_in)),
      latest_{std::make_shared<const GameScan>(), std::make_shared<const ZipState>()},
      shown_(latest_),
      store{setup.fs, setup.data_folder},
      archive{&store, setup.clock},
      importer{setup.fs, &archive, {}} {}

// The body runs while the members still exist, so the file system given in the setup is still used
// here and must outlive the Hub.
Hub::~Hub() { forget_zip(); }

// ---------------------------------------------------------------- game scan

std::shared_ptr<const GameScan> Hub::scan() const { return visible().scan; }

// Off the owning thread only latest_ is written; touching shown_ there would race with a page
// reading it. The first assignment copies because the second may still need the pointer.
void Hub::keep_scan(std::shared_ptr<const GameScan> scan) {
    latest_.scan = scan;
    if (on_own_thread()) shown_.scan = std::move(scan);
}

void Hub::adopt_job_state() {
    if (on_own_thread()) shown_ = latest_;
}

void Hub::take_up_remembered_folder() {
    if (remembered_folder_read_) return;
    // Set before the early returns below, so a missing data folder, an empty store or an absent
    // drive also counts as the one attempt of this run.
    remembered_folder_read_ = true;
    if (!chosen_game_folder_.empty() || setup.data_folder.empty()) return;
    const std::string kept = load_remembered_game_folder(store);
    if (kept.empty()) return;
    // A folder on a drive that is not there today is passed over, not forgotten: it counts again
    // at a start where it holds a game, and the player can choose another meanwhile.
    const std::vector<lw::WowInstall> found =
        lw::find_wow_installs(kept, setup.direct_root, setup.volumes_root, setup.home_root);
    if (!found.empty()) chosen_game_folder_ = found.front().folder;
}

// The usual places are searched first and the chosen folder's finds are appended, so the usual
// ones keep their places at the front of scan order. If the search finds A and B and the chosen
// folder gives B and C, the result is A, B, C.
std::shared_ptr<const GameScan> Hub::scan_games() {
    take_up_remembered_folder();
    std::vector<lw::WowInstall> installs =
        lw::find_wow_installs(setup.game_folder, setup.direct_root, setup.volumes_root, setup.home_root);
    if (!chosen_game_folder_.empty()) {
        // A chosen folder adds to what the search finds; it does not replace it.
        for (lw::WowInstall& more :
             lw::find_wow_installs(chosen_game_folder_, setup.direct_root, setup.volumes_root, setup.home_root)) {
            bool known = false;
            for (const lw::WowInstall& install : installs) {
                if (same_folder(install.folder, more.folder)) known = true;
            }
            if (!known) installs.push_back(std::move(more));
        }
    }
    auto next = std::make_shared<const GameScan>(scan_game_installs(setup.fs, installs));
    keep_scan(next);
    // Must follow keep_scan, because plan_install_targets reads the scan back through scan() and
    // would otherwise plan from the old one.
    if (zip()->ready) plan_install_targets();
    return next;
}

FolderChoice Hub::choose_game_folder(const std::string& folder) {
    // A choice of this run wins over the one an earlier run kept, so that one is read first.
    take_up_remembered_folder();
    // Kept for the next start; without a data folder nothing is kept anywhere, as for every setting.
    auto keep = [this](FolderChoice choice) {
        // chosen_game_folder_ is read when this runs, so each path sets or clears it before
        // calling keep. A failed save only adds to the message and clears `kept`; the choice still
        // holds for this run.
        if (setup.data_folder.empty()) return choice;
        const lw::StoreOutcome saved = remember_game_folder(store, chosen_game_folder_);
        if (saved.code != 0) {
            choice.kept = false;
            choice.message += " Corvane Hub could not keep this for its next start (" + saved.message + ").";
        }
        return choice;
    };
    if (folder.empty()) {
        chosen_game_folder_.clear();
        scan_games();
        return keep(FolderChoice{true, "Corvane Hub looks in the usual places again."});
    }
    const std::vector<lw::WowInstall> found =
        lw::find_wow_installs(folder, setup.direct_root, setup.volumes_root, setup.home_root);
    // Returning here leaves the earlier choice, its stored copy and the current scan as they were.
    if (found.empty()) {
        return FolderChoice{false,
                            "No Classic Era or WoW Forever was found in that folder. Choose the folder named \"World "
                            "of Warcraft\" (the one that holds _classic_era_ or _forever_)."};
    }
    chosen_game_folder_ = found.front().folder;
    scan_games();
    // Only the text shown is escaped; the path kept and searched stays unescaped.
    return keep(FolderChoice{true, "Using " + lw::escape_control_bytes(chosen_game_folder_) + "."});
}

std::shared_ptr<const GameRecord> Hub::game_for_flavor(std::string_view game_folder, lw::Flavor flavor) const {
    std::shared_ptr<const GameScan> current = scan();
    for (const GameFolder& folder : current->games) {
        if (!same_folder(folder.path, game_folder)) continue;
        for (const GameRecord& record : folder.records) {
            // The record shares the scan's ownership, so the scan outlives every record handed out.
            if (record.flavor == flavor) return std::shared_ptr<const GameRecord>(current, &record);
        }
    }
    return nullptr;
}

std::shared_ptr<const lw::SavedVarsFile> Hub::account_save(std::string_view game_folder,
                                                           std::string_view account) const {
    // The record pointer already shares ownership of its scan, and the file pointer made from it
    // below does too, so holding the file keeps the whole scan alive.
    const std::shared_ptr<const GameRecord> record = game_for_flavor(game_folder, lw::Flavor::forever);
    if (record == nullptr) return nullptr;
    for (const GameAccount& candidate : record->accounts) {
        if (candidate.name != account) continue;
        for (const lw::SavedVarsFile& file : candidate.files) {
            if (file.scope == 0 && !file.legacy) return std::shared_ptr<const lw::SavedVarsFile>(record, &file);
        }
    }
    return nullptr;
}

int Hub::backup_copy(const GameRecord* record, std::string_view backup_name, const lw::SavedVarsFile& file,
                     std::string& out) const {
    if (setup.backups_folder.empty()) return 2;
    // The name is judged before it is joined to the backups folder, so a rejected name never
    // becomes part of a path that is looked up.
    if (!lw::is_plain_name(backup_name) || lw::parse_backup_name(backup_name).empty()) return 3;
    if (setup.fs == nullptr) return 3;
    const std::string folder = lw::join_path(setup.backups_folder, backup_name);
    if (!setup.fs->is_dir(folder)) return 3;
    // Keeps a file of one flavour from being matched with another flavour's record: the file's
    // folder has to be the record's own flavour folder.
    if (!file.is_valid() || record == nullptr || !same_folder(record->flavor_folder, file.folder)) return 4;
    // `out` is filled before the copy is looked for, so a result of 3 can leave a path to a file
    // that is not there. Use it only when the result is 0.
    out = lw::backup_copy_path(folder, file);
    return setup.fs->is_file(out) ? 0 : 3;
}

AuctionInputs Hub::auction_inputs() const {
    AuctionInputs inputs;
    const std::shared_ptr<const GameScan> current = scan();
    for (const GameFolder& folder : current->games) {
        for (const GameRecord& record : folder.records) {
            inputs.installs.push_back(lw::WowFlavor{record.flavor, record.flavor_folder});
            // Auction houses exist per realm only in WoW Forever.
            if (record.flavor != lw::Flavor::forever) continue;
            for (const GameAccount& account : record.accounts) {
                for (const GameCharacter& character : account.characters) {
                    // A character whose realm comes back empty adds nothing. The others are
                    // compared as exact text against the list so far, which keeps first-met order:
                    // A, B, A gives A, B.
                    std::string realm = lw::realm_of_name(character.name, character.realm);
                    if (realm.empty()) continue;
                    bool known = false;
                    for (const std::string& seen : inputs.realms) {
                        if (seen == realm) known = true;
                    }
                    if (!known) inputs.realms.push_back(std::move(realm));
                }
            }
        }
    }
    return inputs;
}

// ---------------------------------------------------------------- release zip

std::shared_ptr<const ZipState> Hub::zip() const { return visible().zip; }

void Hub::replace_zip_state(ZipState zip) {
    latest_.zip = std::make_shared<const ZipState>(std::move(zip));
    if (on_own_thread()) shown_.zip = latest_.zip;
}

void Hub::forget_zip() {
    // remove_all takes a whole tree, so the path must begin with the temporary folder joined to
    // the unpack prefix. A path that fails the test is left on disk, yet the Hub's state is reset
    // all the same.
    if (!unpack_folder.empty() && !setup.temp_folder.empty() && setup.fs != nullptr &&
        unpack_folder.starts_with(lw::join_path(setup.temp_folder, kUnpackPrefix))) {
        setup.fs->remove_all(unpack_folder);
    }
    unpack_folder.clear();
    replace_zip_state(ZipState{});
}

void Hub::plan_install_targets() {
    // Works on a copy, since readers may still hold the published state. The copied targets are
    // cleared first, or every scan would append a second set.
    ZipState next = *zip();
    next.targets.clear();
    const std::shared_ptr<const GameScan> current = scan();
    for (const GameFolder& folder : current->games) {
        for (const GameRecord& record : folder.records) {
            next.targets.push_back(InstallTarget{folder.path, record.flavor, record.flavor_name,
                                                 record.state_text.headline,
                                                 install_action_label(record.suite_state(), next.version)});
        }
    }
    // The sentence under the zip follows the scan too: after an install it says what is there now.
    if (next.ready) next.text.lines = ready_zip_lines(next, records_holding_version(*current, next.version));
    replace_zip_state(std::move(next));
}

// Gives 0 when there is no temporary folder, no file system or no listing. The name is tested
// before ownership, so unrelated entries are skipped without a further look, and a folder counts
// only when its removal succeeded.
std::uint32_t Hub::sweep_stale_zip_folders() {
    if (setup.temp_folder.empty() || setup.fs == nullptr) return 0;
    const auto names = setup.fs->list(setup.temp_folder);
    if (!names) return 0;
    std::uint32_t removed = 0;
    for (const std::string& name : *names) {
        if (!is_unpack_folder_name(name)) continue;
        const std::string path = lw::join_path(setup.temp_folder, name);
        // The open zip's folder belongs to this run.
        if (path == unpack_folder) continue;
        // Other users' folders, and links, are left alone: the temporary folder is shared.
        if (lw::is_own_folder(path) && setup.fs->remove_all(path)) ++removed;
    }
    return removed;
}

// ---------------------------------------------------------------- archive

ArchiveView Hub::archive_view() const { return archive_page_view(setup.data_folder, archive); }

ArchiveLookOutcome Hub::refresh_archive() {
    // `installs` holds every flavour of the scan, while only `realms` is limited to WoW Forever,
    // so the archive look covers Classic Era too. The callback lets it write journal lines through
    // add_journal.
    return archive_look_again(setup.data_folder, importer, auction_inputs().installs,
                              [this](std::string_view kind, std::string_view result, std::string_view text) {
                                  return add_journal(kind, result, text);
                              });
}

// ---------------------------------------------------------------- saved data viewer, Getting started

SavedFileView Hub::open_saved_file(const lw::SavedVarsFile& file) const { return view_saved_file(setup.fs, file); }

GettingStartedView Hub::getting_started() const {
    // `store` exists even without a data folder, so that fact travels as a separate flag, here and
    // in the two saves below.
    return getting_started_view(*scan(), note_targets(*this), FirstRunFile{&store, setup.clock},
                                !setup.data_folder.empty());
}

lw::TextBlock Hub::save_ruleset(std::int32_t ruleset) {
    return save_ruleset_answer(FirstRunFile{&store, setup.clock}, !setup.data_folder.empty(), ruleset);
}

lw::TextBlock Hub::save_preset(std::int32_t preset) {
    return save_preset_answer(FirstRunFile{&store, setup.clock}, !setup.data_folder.empty(), preset);
}

// ---------------------------------------------------------------- journal, game, editor

bool Hub::add_journal(std::string_view kind, std::string_view result, std::string_view text) {
    // The result is also false when there is no data folder, so false does not by itself mean that
    // a write failed.
    return use_hub_journal(*this, false,
                           [&](const lw::Journal& journal) { return lw::journal_add(journal, kind, result, text); });
}

std::vector<lw::JournalEntry> Hub::journal_entries() const {
    return use_hub_journal(*this, std::vector<lw::JournalEntry>{},
                           [](const lw::Journal& journal) { return lw::journal_read(journal); });
}

bool Hub::wow_running(const std::string& game_folder) const {
    // Without a game checker in the setup the answer is false.
    return setup.wow != nullptr && setup.wow->is_running(game_folder);
}

lw::SavedFileWriter* Hub::saved_file_writer() {
    if (writer_ == nullptr) {
        // The Hub keeps ownership and callers borrow the pointer, which is valid until the Hub is
        // destroyed. Nothing guards this first creation, so two threads must not make the first
        // call together.
        writer_ = std::make_unique<lw::SavedFileWriter>(
            lw::SavedFileWriter{setup.fs, setup.wow, setup.clock, setup.backups_folder, kSvBackupsKept, {}});
    }
    return writer_.get();
}

// The hub:: qualifier is needed: without it the name would find this member again and the call
// would recurse without end.
bool Hub::same_folder(std::string_view a, std::string_view b) { return hub::same_folder(a, b); }

std::string Hub::flavor_name(std::int32_t flavor) { return flavor_display_name(flavor); }

}  // namespace hub
