#pragma once

// The one application core object. Every page and job body works through it: the last scan of
// the game installs, the folder the user chose, the release zip being installed, the Hub store,
// the archive of deaths and sessions, and the safe editor of the suite's saved file.
//
// Threads. The Hub has no lock. It is used on the thread that made it (the GUI thread) and in the
// job bodies of the main window's first job runner, and the window starts no change of the Hub
// while that runner is busy. Job bodies scan again on the worker, though, and the install
// targets of an open zip follow each scan; so the scan and the zip state are kept twice. The
// latest pair is what the last scan or zip change made, wherever it ran; job bodies read and
// replace it. The shown pair is the only one the Hub's own thread ever reads: it changes only on
// that thread, by a scan or zip change made there, or when a job has completed and its worker was
// joined (adopt_job_state, which the Hub job launchers call before the caller's callback). So a
// page can never read a scan that a worker is replacing; while a job runs it sees the scan from
// before the job. Scans and zip states are never changed in place: each is a new const record,
// and a reader may keep the shared pointer it got for as long as it likes. Other workers get what
// they need as values made on the GUI thread (auction_inputs, for example).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/saved/saved_file_writer.h"
#include "core/saved/saved_vars_file.h"
#include "core/store/hub_store.h"
#include "core/store/journal.h"
#include "hub/account/saved_view.h"
#include "hub/archive/archive.h"
#include "hub/archive/archive_import.h"
#include "hub/archive/archive_view.h"
#include "hub/games/game_scan.h"
#include "hub/help/getting_started.h"
#include "hub/hub_setup.h"
#include "hub/jobs/backup_list.h"
#include "hub/jobs/backup_outcome.h"
#include "hub/jobs/install_job.h"
#include "hub/jobs/note_texts.h"
#include "hub/jobs/restore_texts.h"
#include "hub/jobs/zip_state.h"
#include "hub/prices/prices_view.h"
#include "hub/reports/reports_view.h"
#include "prices/net/price_fetcher.h"
#include "reports/config/report_config.h"
#include "reports/net/report_poster.h"
#include "reports/pass/report_pass.h"

namespace hub {

// What an auction sync or the portfolio works on.
struct AuctionInputs {
    // Every flavour of every game folder of the last scan, in scan order.
    std::vector<lw::WowFlavor> installs;
    // The distinct realms of the WoW Forever characters of the last scan, in the order first met.
    std::vector<std::string> realms;

    bool operator==(const AuctionInputs&) const = default;
};

class Hub {
public:
    // Touches no disk; main calls sweep_stale_zip_folders next and the window runs the first scan.
    explicit Hub(HubSetup setup);
    // Forgets the open zip (removing its unpack folder) first.
    ~Hub();
    Hub(const Hub&) = delete;
    Hub& operator=(const Hub&) = delete;

    // --- the game scan ---
    // The last scan this thread may see; never null (empty, without summary, until the first scan).
    std::shared_ptr<const GameScan> scan() const;
    // Scans again and swaps the new scan in; with a zip open, plans its install targets anew. The
    // first scan also takes up the folder an earlier run kept (see choose_game_folder), when it
    // still holds a game.
    std::shared_ptr<const GameScan> scan_games();
    // A non-empty folder adds that game folder to the search; an empty one goes back to the
    // usual places. The choice is kept in the Hub store for the next start. GUI thread only.
    FolderChoice choose_game_folder(const std::string& folder);
    const std::string& chosen_game_folder() const { return chosen_game_folder_; }

    // The record of that flavour in that game folder in the last scan, or null. It keeps its scan
    // alive, so it stays valid while a newer scan replaces the Hub's.
    std::shared_ptr<const GameRecord> game_for_flavor(std::string_view game_folder, lw::Flavor flavor) const;
    // The current-name account-wide file of that account in WoW Forever, or null.
    std::shared_ptr<const lw::SavedVarsFile> account_save(std::string_view game_folder, std::string_view account) const;
    // 0 with the copy's path in `out`; 2 no backups folder; 3 no such backup or copy; 4 the file
    // does not belong to that game record.
    int backup_copy(const GameRecord* record, std::string_view backup_name, const lw::SavedVarsFile& file,
                    std::string& out) const;
    AuctionInputs auction_inputs() const;

    // --- the release zip ---
    // Forgets the open zip, then unpacks the chosen one into a new private folder in the temporary
    // folder and checks its signed release list and that it is one whole release of one version.
    // The window runs it as a job of its first runner (hub::start_open_zip), like the job bodies
    // that scan. Every refusal keeps only the path and a text saying why.
    std::shared_ptr<const ZipState> open_zip(const std::string& zip_path);
    // The same, confirming release lists with this key (32 bytes, or none) instead of the built-in one.
    std::shared_ptr<const ZipState> open_zip(const std::string& zip_path, std::span<const std::uint8_t> release_key);
    // Forgets the open zip and keeps only the path and the text: the end of every refusal.
    std::shared_ptr<const ZipState> keep_zip_state(const std::string& zip_path, lw::TextBlock text);
    std::shared_ptr<const ZipState> zip() const;
    // Swaps a new zip state in whole: the zip operations change it only this way, so a reader never
    // sees a state half changed.
    void replace_zip_state(ZipState zip);
    // On the Hub's own thread, once a job of the first runner has completed (its worker joined):
    // the scan and zip state its body made become the shown ones. Elsewhere it does nothing.
    void adopt_job_state();
    // Removes the unpack folder (only inside the temporary folder and with the unpack prefix) and
    // resets the zip state; the unpack counter stays. Never fails.
    void forget_zip();
    // One install target per game record of the last scan, in scan order.
    void plan_install_targets();
    // Removes unpack folders that earlier runs left in the temporary folder; gives their count.
    std::uint32_t sweep_stale_zip_folders();

    // --- installing the open zip ---
    // The question asked before installing into these flavours of one game folder; empty while no
    // zip is ready (then nothing is asked). GUI thread.
    std::string install_question(const std::string& game_folder, const std::vector<lw::Flavor>& flavors) const;
    // The job body: installs the open zip into these flavours after the user's yes, with a backup
    // first, writes the journal line and scans again. Worker of the first job runner.
    InstallOutcome install(const std::string& game_folder, const std::vector<lw::Flavor>& flavors, bool yes);

    // --- the archive of deaths and sessions ---
    // Reads only the two archive stores; GUI thread, also while a job runs.
    ArchiveView archive_view() const;
    // "Look again" over the flavours of the last scan, without a new scan. It reads every saved
    // file that changed, so the window runs it on its first runner (hub::start_archive_look).
    ArchiveLookOutcome refresh_archive();

    // --- backups, restore and the note (questions and lists on the GUI thread, job bodies on the worker) ---
    // Empty when nothing can be backed up there.
    std::string backup_question(const std::string& game_folder, lw::Flavor flavor) const;
    BackupOutcome back_up(const std::string& game_folder, lw::Flavor flavor, bool yes);
    // Every "snap-" and "sv-" backup with the saved files it holds, newest first.
    std::vector<BackupEntry> backup_list() const;
    RestoreChoices restore_choices(const std::string& backup_name, const lw::SavedVarsFile& file) const;
    // Empty when the request cannot be asked about.
    std::string restore_question(const RestoreRequest& request) const;
    RestoreOutcome restore(const RestoreRequest& request, bool yes);
    // Empty when no note can be left there.
    std::string note_question(const std::string& game_folder, const std::string& account) const;
    NoteOutcome leave_note(const std::string& game_folder, const std::string& account, bool yes);

    // --- problem reports ---
    // Every account-wide suite file of the last scan (current and earlier name), in scan order.
    std::vector<lw::SavedVarsFile> account_saved_files() const;
    // The card's view of a pass: its counts, the newest tickets, the news and the card's text.
    ReportsView make_reports_view(const lw::ReportPass& pass, const lw::ReportConfigRead& settings,
                                  std::vector<lw::TicketAnswer> changes) const;
    // The card without sending: a dry pass, which writes nothing. Worker of the first job runner
    // (hub::start_reports_view): it reads every account file.
    ReportsView reports_view(double now);
    // The report job: the pass with the poster, the ticket status poll and the ticket files, and
    // the journal entries. Worker of the first job runner.
    ReportsView send_reports(lw::IReportPoster& poster, double now);

    // --- auction prices ---
    // One price pass per WoW Forever flavour of the last scan, the card's status text and, when a
    // price file changed or could not be written, one journal line. Without a fetcher nothing is
    // asked of the price server, but kept tables are swept and Prices.lua is brought in line.
    PricesView get_prices(lw::IPriceFetcher* fetcher, double now, bool force);
    // The prices job (hub::start_prices). Worker of the first job runner.
    PricesView fetch_prices(lw::IPriceFetcher& fetcher, double now, bool force);
    // The card without the price server. Worker of the first job runner (hub::start_prices_view),
    // never beside the prices job: both may write Prices.lua.
    PricesView prices_view(double now);

    // --- journal, game, editor ---
    bool add_journal(std::string_view kind, std::string_view result, std::string_view text);
    std::vector<lw::JournalEntry> journal_entries() const;
    bool wow_running(const std::string& game_folder) const;
    // Made on first use and kept for the run: it remembers the first backup of each saved file.
    lw::SavedFileWriter* saved_file_writer();

    // --- the saved data viewer and Getting started ---
    // Reads one of the suite's saved files through the Hub's file system and never writes; a record
    // that is not one of them is refused unread. It touches nothing else of the Hub, so the viewer
    // runs it on a worker of its own (hub::start_saved_file_view).
    SavedFileView open_saved_file(const lw::SavedVarsFile& file) const;
    // The page's steps for the flavours of the last scan, the answers kept in the "first-run"
    // store, and the accounts a note could go to. Reads only; GUI thread, as are the two saves below.
    GettingStartedView getting_started() const;
    // Keep one answer in the "first-run" store; nothing in the game changes.
    lw::TextBlock save_ruleset(std::int32_t ruleset);
    lw::TextBlock save_preset(std::int32_t preset);

    static bool same_folder(std::string_view a, std::string_view b);
    static std::string flavor_name(std::int32_t flavor);

    // Set once; every member below reads it.
    const HubSetup setup;

private:
    struct ScanState {
        std::shared_ptr<const GameScan> scan;
        std::shared_ptr<const ZipState> zip;
    };
    bool on_own_thread() const { return std::this_thread::get_id() == own_thread_; }
    const ScanState& visible() const { return on_own_thread() ? shown_ : latest_; }
    void keep_scan(std::shared_ptr<const GameScan> scan);
    // Once per Hub: the kept choice of an earlier run becomes the chosen folder, unless a folder
    // was chosen in this run already or the kept one no longer holds a game.
    void take_up_remembered_folder();

    const std::thread::id own_thread_ = std::this_thread::get_id();
    ScanState latest_;
    ScanState shown_;
    std::string chosen_game_folder_;
    bool remembered_folder_read_ = false;

public:
    // The folder the open zip was unpacked into; empty when none. Changed only where the zip state
    // changes: on the Hub's own thread, or in a job of the window's first runner while the window
    // changes nothing of the Hub.
    std::string unpack_folder;
    // Unpack folder names tried during this run; never reset, so no name is tried twice.
    std::int32_t unpack_counter = 0;
    lw::HubStore store;
    DeathSessionArchive archive;
    ArchiveImporter importer;

private:
    std::unique_ptr<lw::SavedFileWriter> writer_;
};

}  // namespace hub
