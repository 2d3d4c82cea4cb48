#pragma once

// One report pass: reads the reports and error records the in-game suite collected in the account
// saved files, decides which go out, posts them in batches, files the ticket numbers of the
// answers, records on the Hub's side what was sent or refused, and marks the saved files while the
// game is closed. A dry pass (no poster) reads and counts, and changes nothing anywhere.
//
// What the player's files may rely on: a report is marked in a saved file only after the Hub's own
// record of it was saved, only through the safe editor (which backs the file up first), and only
// while the game is closed; a mark that could not be written is written by a later pass, because
// the record still says the report went out. Ticket numbers are saved before their reports count
// as sent, so a report whose ticket could not be kept goes out again rather than losing its ticket.

#include <string>
#include <vector>

#include "core/platform/file_system.h"
#include "core/platform/wow_process.h"
#include "core/saved/saved_file_writer.h"
#include "core/saved/saved_vars_file.h"
#include "core/store/hub_store.h"
#include "reports/config/report_config.h"
#include "reports/net/report_poster.h"
#include "reports/pass/report_pass.h"

namespace lw {

// Limits of one post.
inline constexpr std::size_t report_batch_max_items = 20;
inline constexpr std::size_t report_body_max_bytes = 204'800;
// An error record whose count rose is sent again at most once a day.
inline constexpr double error_resend_seconds = 86'400;

// The reports table of a current-name file, and of the earlier add-on's file.
inline constexpr std::string_view reports_table_name = "CorvaneSuiteReportsDB";
inline constexpr std::string_view legacy_reports_table_name = "LanternwayReportsDB";

// Status 413, or 400 with a body that holds "rejected" in double quotes.
bool is_refused_answer(int status, std::string_view body);
// True when `key` holds the boolean false in the table's "settings".
bool setting_is_false(const Value& reports_table, std::string_view key);
// The text with every occurrence of a secret (the key sent with posts) taken out.
std::string without_secret(std::string_view text, std::string_view secret);

struct ReportSender {
    IFileSystem* fs = nullptr;          // not owned
    IWowProcess* wow = nullptr;         // not owned
    SavedFileWriter* writer = nullptr;  // not owned
    const HubStore* store = nullptr;    // not owned

    // `files`: the account-wide suite files of the last game scan, in scan order. `settings`: the
    // report settings, `enabled` only when they were read whole. A null poster makes a dry pass.
    // Never throws.
    ReportPass run(const std::vector<SavedVarsFile>& files, const ReportConfig& settings, IReportPoster* poster,
                   double now) const;
};

// A dry pass with the built-in settings: counts what waits and takes the last try's time and status
// from the Hub's own record. Posts, saves and marks nothing.
ReportPass preview_report_pass(const ReportSender& sender, const std::vector<SavedVarsFile>& files, double now);

}  // namespace lw
