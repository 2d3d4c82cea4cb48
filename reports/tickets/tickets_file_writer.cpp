/*
 * Builds the ticket file's text, proves that it parses as plain data, and only then touches the
 * disk under the add-on's guard. If the whole add-on is already current nothing is written;
 * otherwise the add-on is made or repaired first, because the ticket file lives in its folder. The
 * file is then compared, replaced if it differs, and read back.
 */
#include "reports/tickets/tickets_file_writer.h"

#include "core/addon/plans_addon.h"
#include "core/luatext/lua_reader.h"
#include "core/platform/resolve_case.h"

namespace lw {
namespace {

constexpr std::string_view tickets_file_name = "Tickets.lua";

// A missing file or a failed read counts as different text, which leads on to the write.
bool holds_text(IFileSystem& fs, const std::string& path, std::string_view wanted) {
    std::string text;
    if (!fs.is_file(path) || !fs.read_prefix(path, text, plans_addon_max_read_bytes)) return false;
    return text == wanted;
}

// Everything of the add-on is in place and the ticket file already holds the text.
bool add_on_current(IFileSystem& fs, const WowFlavor& flavour, std::string_view text) {
    if (!is_flavour_folder(fs, flavour)) return false;
    const std::string addon = plans_addon_folder(fs, flavour);
    if (!plans_tocs_as_they_should_be(fs, flavour, addon)) return false;
    // The name is resolved without regard to case, so a file spelled differently on disk is
    // compared rather than duplicated.
    if (!holds_text(fs, resolve_ignoring_case(fs, addon, tickets_file_name), text)) return false;
    // The plans file only has to exist here; its content is not compared.
    return fs.is_file(resolve_ignoring_case(fs, addon, "Plans.lua"));
}

}  // namespace

AddonFileOutcome write_tickets_file(IFileSystem& fs, const WowFlavor& flavour, const std::vector<TicketPair>& tickets,
                                    std::string_view stamp) {
    AddonFileOutcome outcome;
    const std::string text = tickets_file_text(tickets, stamp);
    // The game runs this file: it must read back as exactly one plain table.
    const LuaParseResult parsed = parse_lua_text(text, lua_file_limits);
    // This comes before the guard and the folder work, so a refusal leaves the disk as it was.
    if (!parsed.ok() || parsed.assignments.size() != 1 || parsed.assignments[0].name != "CorvaneSuiteTickets" ||
        !parsed.assignments[0].value.is_table()) {
        outcome.code = 1;
        outcome.message = "the tickets could not be written as plain data";
        return outcome;
    }

    // One writer of this add-on at a time, from the look at what is there to the read-back.
    const PlansAddonGuard guard(flavour);
    if (add_on_current(fs, flavour, text)) {
        outcome.message = "already up to date";
        outcome.path = resolve_ignoring_case(fs, plans_addon_folder(fs, flavour), tickets_file_name);
        return outcome;
    }
    std::string folder;
    std::string message;
    const int made = write_plans_addon(fs, flavour, true, false, &folder, &message);
    if (made != 0) {
        outcome.code = made;
        outcome.message = message;
        return outcome;
    }
    outcome.path = resolve_ignoring_case(fs, folder, tickets_file_name);
    // Reached when another part of the add-on needed work but the ticket file was already right.
    if (holds_text(fs, outcome.path, text)) {
        outcome.message = "already up to date";
        return outcome;
    }
    // The path is set by now, so outcomes 5 and 6 carry it too.
    if (!write_file_replacing(fs, outcome.path, text)) {
        outcome.code = 5;
        outcome.message = "the ticket file could not be written; what was there is untouched";
        return outcome;
    }
    std::string back;
    if (fs.read_text(outcome.path, back) && back == text) {
        outcome.message = "written";
        outcome.written = true;
        return outcome;
    }
    // The replacement did happen, yet `written` stays false because the content is unconfirmed.
    outcome.code = 6;
    outcome.message = "the ticket file is in place but did not read back the same";
    return outcome;
}

}  // namespace lw
