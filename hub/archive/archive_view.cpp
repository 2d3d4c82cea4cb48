/*
 * Turns stored entries and import results into the texts and rows a window shows. For the page,
 * archive_page_view calls archive_rows once per kind, which loads the store, has archive_row word
 * each entry and sorts newest first. For a new look, archive_look_again runs the import, words its
 * result through archive_import_text and adds a journal line when something came in. The small
 * field readers at the top stand between raw records and text: they return nothing for a bad
 * value, and the row texts are built from whatever remains.
 */
#include "hub/archive/archive_view.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

#include "core/text/number_text.h"
#include "hub/account/account_texts.h"
#include "hub/archive/archive_store.h"
#include "hub/games/flavor_names.h"
#include "hub/outcome_lines.h"

namespace hub {
namespace {

constexpr std::size_t details_value_bytes = 60;
constexpr int details_entries = 8;

// Record fields are the suite's, but the file is the user's: a field of another kind or out of
// range counts as absent, so a damaged record reads as less, never as nonsense.
std::optional<double> number_field(const lw::Table& record, std::string_view key) {
    // The finite check matters because NaN compares false with both bounds in time_field and
    // count_field and would pass their range tests.
    const lw::Value* value = lw::table_get(record, key);
    if (value == nullptr || !value->is_number() || !std::isfinite(value->as_number())) return std::nullopt;
    return value->as_number();
}

// A Unix time between 1970 and the start of the year 3000; the played time of a session is a
// difference of two of them, so garbage far out of range cannot make it "inf h".
std::optional<double> time_field(const lw::Table& record, std::string_view key) {
    const std::optional<double> value = number_field(record, key);
    if (!value || *value < 0 || *value > 32503680000.0) return std::nullopt;
    return value;
}

// The upper bound lies below 2^53, about 9.007e15, so whole counts in range are held exactly by a
// double.
std::optional<double> count_field(const lw::Table& record, std::string_view key) {
    const std::optional<double> value = number_field(record, key);
    if (!value || *value < 0 || *value > 1e15) return std::nullopt;
    return value;
}

bool has_control_byte(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, the bytes of a UTF-8 letter are negative and would test as below
        // 0x20. The cast keeps accented and non-Latin names from being rejected.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

// The limit counts bytes, not characters, so a name in a multi-byte script reaches it with fewer
// letters. Record keys are held to the same rule in archive_record_details.
bool is_name(std::string_view text) { return !text.empty() && text.size() <= 200 && !has_control_byte(text); }

// The view points into the record's own text, so it must not outlive the record.
std::optional<std::string_view> name_field(const lw::Table& record, std::string_view key) {
    const lw::Value* value = lw::table_get(record, key);
    if (value == nullptr || !value->is_string() || !is_name(value->as_string())) return std::nullopt;
    return value->as_string();
}

// Only a real boolean true counts; a missing field, the number 1 or the text "true" reads as
// false.
bool flag_field(const lw::Table& record, std::string_view key) {
    const lw::Value* value = lw::table_get(record, key);
    return value != nullptr && value->is_bool() && value->as_bool();
}

// The C-locale "%f" text.
std::string fraction_text(double x) {
    // The largest finite double has 309 digits before the point; with a sign, the point and six
    // decimals that is 317 characters, so the buffer is large enough and the error code need not
    // be checked.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

// At most `limit` bytes, without a broken UTF-8 sequence at the end: the window shows these as
// text, and half a character would show as a replacement mark.
std::string_view cut_text(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text;
    std::size_t end = limit;
    std::size_t start = end;
    // Steps back over continuation bytes, three at most, since a UTF-8 character has no more than
    // that after its lead byte.
    while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80 && end - start < 3)
        --start;
    if (start > 0) {
        const auto lead = static_cast<unsigned char>(text[start - 1]);
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // With a limit of 60 and a three-byte character starting at index 58, only 2 of its 3
        // bytes fit, so the end moves back to 58. A character that ends exactly at the limit has
        // its full length and is kept.
        if (lead >= 0xC0 && (end - start + 1) < length) end = start - 1;
    }
    return text.substr(0, end);
}

std::string since_text(std::string stamp) {
    // The length is tested first so that the indexing stays in bounds. A stamp ending in
    // "_18-05-30" becomes one ending in " 18:05:30"; text of another shape is shown unchanged.
    if (stamp.size() >= 19 && stamp[10] == '_' && stamp[13] == '-' && stamp[16] == '-') {
        stamp[10] = ' ';
        stamp[13] = ':';
        stamp[16] = ':';
    }
    return stamp;
}

const lw::Table& record_table(const ArchiveEntry& entry) {
    // Static because a reference to it is returned and must stay valid after the call. With it, an
    // entry whose record is not a table still gets a row, worded as having no details.
    static const lw::Value empty = lw::value_from_table({});
    const lw::Table* table = entry.record.as_table();
    return table != nullptr ? *table : *empty.as_table();
}

std::string decimal(int n) {
    std::string out;
    lw::append_integer(out, n);
    return out;
}

}  // namespace

// Only exactly 1 takes the singular: 0 gives "0 deaths" and 1 gives "1 death". The singular and
// plural may include a verb, as archive_import_text does with "saved file was".
std::string count_text_real(double x, std::string_view singular, std::string_view plural) {
    std::string out = whole_number_text(x);
    out += ' ';
    out += x == 1 ? singular : plural;
    return out;
}

// The fallback wording for records the row texts cannot read. It lists plain fields in stored
// order as "key value" pairs and leaves out nested tables, keys that are not names and strings
// with control bytes.
std::string archive_record_details(const lw::Table& record) {
    std::string out;
    int counted = 0;
    for (const lw::Entry& entry : record.entries) {
        if (!entry.first.is_string() || entry.second.is_table()) continue;
        const std::string_view key = entry.first.as_string();
        if (!is_name(key)) continue;
        std::string value;
        const lw::Value& v = entry.second;
        if (v.is_string()) {
            if (has_control_byte(v.as_string())) continue;
            value = cut_text(v.as_string(), details_value_bytes);
        } else if (v.is_number()) {
            const double x = v.as_number();
            // Whole numbers are shown without decimals, so 12 stays "12" while 2.5 becomes
            // "2.500000". Infinity equals its own floor, so the finite check is what sends it to
            // fraction_text.
            value = std::isfinite(x) && x == std::floor(x) ? whole_number_text(x) : fraction_text(x);
        } else if (v.is_bool()) {
            value = v.as_bool() ? "yes" : "no";
        } else {
            continue;
        }
        // Tested only after a further field has proved showable, so the dots appear for a ninth
        // usable field and not when eight are followed by skipped ones.
        if (counted == details_entries) {
            out += ", ...";
            break;
        }
        if (counted > 0) out += ", ";
        out.append(key).append(" ").append(value);
        ++counted;
    }
    return counted == 0 ? "(no details saved)" : out;
}

// Level or zone is enough for a sentence; with neither, the plain field list is used. A full
// record reads "Died at level 12 in Zone (Sub), inside a dungeon. Hardcore." The subzone is looked
// up only when there is a zone to put it after.
std::string death_row_text(const lw::Table& record) {
    const std::optional<double> level = count_field(record, "level");
    const std::optional<std::string_view> zone = name_field(record, "zone");
    if (!level && !zone) return archive_record_details(record);
    std::string out = "Died";
    if (level) out += " at level " + whole_number_text(*level);
    if (zone) {
        out.append(" in ").append(*zone);
        if (const std::optional<std::string_view> sub = name_field(record, "sub"))
            out.append(" (").append(*sub).append(")");
    }
    if (flag_field(record, "inst")) out += ", inside a dungeon";
    out += '.';
    if (flag_field(record, "hc")) out += " Hardcore.";
    return out;
}

std::string session_details_text(const lw::Table& record) {
    const std::optional<double> start = time_field(record, "start");
    const std::optional<double> at = time_field(record, "at");
    const std::optional<double> xp = count_field(record, "xp");
    const std::optional<double> levels = count_field(record, "levels");
    const std::optional<double> runs = count_field(record, "runs");
    const std::optional<double> deaths = count_field(record, "deaths");
    // `start` is left out of this test because it says nothing alone: the played time needs `at`
    // as well.
    if (!at && !xp && !levels && !runs && !deaths) return archive_record_details(record);

    std::string played;
    // An end before the start would give a negative time, so the played part is then left out and
    // the counts can still be shown.
    if (start && at && *start <= *at) {
        // Part minutes are dropped. A start of 1000 and an end of 8500 differ by 7500 seconds,
        // which is 125 minutes and reads "Played 2 h 5 min."; under an hour the hour part is
        // omitted.
        const double minutes = std::floor((*at - *start) / 60);
        played = "Played ";
        if (minutes >= 60) played += whole_number_text(std::floor(minutes / 60)) + " h ";
        played += whole_number_text(std::fmod(minutes, 60)) + " min.";
    }
    std::string list;
    const auto add = [&list](const std::string& item) {
        if (!list.empty()) list += ", ";
        list += item;
    };
    if (xp) add(whole_number_text(*xp) + " XP");
    if (levels) add(count_text_real(*levels, "level gained", "levels gained"));
    if (runs) add(count_text_real(*runs, "dungeon run", "dungeon runs"));
    if (deaths) add(count_text_real(*deaths, "death", "deaths"));
    if (list.empty()) return played;
    // The separating space is added only when a played part stands before the list, so a record
    // with counts alone does not begin with a blank.
    return played + (played.empty() ? "" : " ") + list + ".";
}

ArchiveRow archive_row(const ArchiveEntry& entry, double* time) {
    ArchiveRow row;
    row.game = flavor_folder_display_name(entry.character.flavor);
    // An entry without a character name is labelled as belonging to the whole account.
    row.who =
        entry.character.name.empty() ? "Whole account" : account_label(entry.character.name, entry.character.realm);
    row.since = since_text(entry.firstSeen);
    const lw::Table& record = record_table(entry);
    const bool session = entry.kind == archive_kind_sessions;
    row.details = session ? session_details_text(record) : death_row_text(record);
    // Sessions are dated by their start and deaths by "t"; a missing or out-of-range time becomes
    // 0.
    const double at = time_field(record, session ? "start" : "t").value_or(0);
    row.when = local_date_text(at);
    // The sort time follows the shown date: a row whose date text is empty gets 0 and sinks to the
    // end with the other undated rows.
    if (time != nullptr) *time = row.when.empty() ? 0 : at;
    return row;
}

bool archive_rows(const DeathSessionArchive& archive, int kind, std::vector<ArchiveRow>& rows) {
    // list_archive overwrites this with the store's code. Codes 0 and 1 go on, so a store with no
    // file yet gives an empty list and true, while a failure returns before `rows` is touched.
    int code = 3;
    const std::vector<ArchiveEntry> entries = list_archive(archive, kind, &code);
    if (code >= 2) return false;
    std::vector<std::pair<double, ArchiveRow>> timed;
    timed.reserve(entries.size());
    for (const ArchiveEntry& entry : entries) {
        double time = 0;
        ArchiveRow row = archive_row(entry, &time);
        timed.emplace_back(time, std::move(row));
    }
    // Stable: rows of one time, and all rows without one (time 0, last), keep their archive order.
    std::stable_sort(timed.begin(), timed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    rows.clear();
    rows.reserve(timed.size());
    for (auto& item : timed)
        rows.push_back(std::move(item.second));
    return true;
}

ArchiveView archive_page_view(const std::string& data_folder, const DeathSessionArchive& archive) {
    ArchiveView view;
    if (data_folder.empty()) {
        view.text.headline = "Corvane Hub's own folder could not be found, so there is no archive to show.";
        return view;
    }
    // Both kinds are read before either result is tested. If one fails, both lists are emptied, so
    // the page does not show half an archive as if it were complete.
    const bool deaths_read = archive_rows(archive, archive_kind_deaths, view.deaths);
    const bool sessions_read = archive_rows(archive, archive_kind_sessions, view.sessions);
    if (!deaths_read || !sessions_read) {
        view.deaths.clear();
        view.sessions.clear();
        view.text.headline = "Corvane Hub's own archive could not be read.";
        view.text.lines = {"The archive file was left alone. Nothing in the game was changed."};
        return view;
    }
    view.ok = true;
    if (view.deaths.empty() && view.sessions.empty()) {
        view.text.headline = "Nothing is archived yet.";
        view.text.lines.push_back(
            "Corvane Zovor saves your Death Log and your Session Summary when you log out. Corvane Hub copies them "
            "here while its window is open.");
    } else {
        const std::size_t deaths = view.deaths.size();
        const std::size_t sessions = view.sessions.size();
        // The verb follows the session count, the noun next to it: 2 deaths and 1 session read "2
        // deaths and 1 session are kept".
        view.text.headline = decimal(static_cast<int>(deaths)) + (deaths == 1 ? " death and " : " deaths and ") +
                             decimal(static_cast<int>(sessions)) + (sessions == 1 ? " session are" : " sessions are") +
                             " kept in Corvane Hub's archive.";
    }
    view.text.lines.push_back("This is Corvane Hub's own copy. It only grows, and the game's files are only read.");
    return view;
}

// Codes 1, 2 and 3 each have their own headline, and the counts are worded only under code 0,
// because after a failed save they describe entries that may not be on disk.
lw::TextBlock archive_import_text(const ArchiveImportResult& result) {
    lw::TextBlock text;
    const int touched = result.deaths_added + result.sessions_added + result.updated;
    switch (result.code) {
        case 0:
            if (touched > 0) {
                text.headline = "Added " + count_text_real(result.deaths_added, "death", "deaths") + " and " +
                                count_text_real(result.sessions_added, "session", "sessions") + " to the archive.";
                if (result.updated > 0) {
                    text.lines.push_back(
                        count_text_real(result.updated, "record that went on was", "records that went on were") +
                        " brought up to date. The earlier copy is kept too.");
                }
            } else {
                // Tells apart a look that found no changed file from one that found changed files
                // with no new records in them.
                text.headline = result.changed == 0 ? "Nothing new since the last look."
                                                    : "Looked at the saved files. Nothing new to archive.";
            }
            break;
        case 1:
            text.headline = "A file that is not one of Corvane Zovor's saved files was passed over. Nothing was added.";
            break;
        case 2:
            text.headline = "Corvane Hub's own archive file could not be read, so nothing was added.";
            text.lines.push_back("The archive file was left alone.");
            break;
        default:
            text.headline = "The archive could not be saved. What was archived before is still there.";
            break;
    }
    // Independent of the code: a look can succeed for some files and still pass over others. Their
    // stamps are not remembered, which is what makes the promised retry happen.
    if (!result.passed_over.empty()) {
        text.lines.push_back(
            count_text_real(static_cast<double>(result.passed_over.size()), "saved file was", "saved files were") +
            " passed over because the game was writing there or the file is not plain saved data. "
            "Corvane Hub tries again at the next look.");
    }
    text.lines.push_back("Your game's files were only read.");
    return text;
}

// The entry point for a look. An empty folder name stops it before a saved file is searched for,
// and `ok` then keeps its default.
ArchiveLookOutcome archive_look_again(const std::string& data_folder, ArchiveImporter& importer,
                                      const std::vector<lw::WowFlavor>& flavours, const JournalAdd& add_journal) {
    ArchiveLookOutcome outcome;
    if (data_folder.empty()) {
        outcome.text.headline = "Corvane Hub's own folder could not be found, so the archive cannot be kept.";
        return outcome;
    }
    const ArchiveImportResult result = archive_again(importer, flavours);
    outcome.ok = result.code == 0;
    outcome.changed = result.changed;
    outcome.deaths_added = result.deaths_added;
    outcome.sessions_added = result.sessions_added;
    outcome.updated = result.updated;
    outcome.text = archive_import_text(result);
    // Journalled only after a successful look that added or updated something, so repeated looks
    // without news do not fill the journal.
    if (outcome.ok && result.deaths_added + result.sessions_added + result.updated > 0) {
        const std::string line = decimal(result.deaths_added) + " death(s) and " + decimal(result.sessions_added) +
                                 " session(s) added, " + decimal(result.updated) + " brought up to date, from " +
                                 decimal(result.files_read) + " saved file(s)";
        // The archive is already saved here, so a missing or failing journal adds a line to the
        // text but leaves `ok` true. The empty-callback test must come first, as calling an empty
        // std::function throws.
        if (!add_journal || !add_journal("import", "ok", line)) {
            outcome.text.lines.push_back(journal_not_written_line);
        }
    }
    return outcome;
}

}  // namespace hub
