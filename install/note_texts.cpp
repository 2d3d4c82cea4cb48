#include "install/note_texts.h"

#include <utility>

#include "core/saved/edit_outcome.h"
#include "core/text/control_bytes.h"
#include "install/restore_texts.h"

namespace hub {
namespace {

constexpr const char* nothing_changed = "Nothing was changed.";

}  // namespace

NoteOutcome note_failure_outcome(int code, std::string headline) {
    NoteOutcome outcome;
    outcome.code = code;
    outcome.note_code = 3;
    outcome.done = false;
    outcome.text = TextBlock{std::move(headline), {nothing_changed}};
    return outcome;
}

TextBlock note_outcome_text(const FirstRunOutcome& result) {
    switch (result.code) {
        case 0: {
            TextBlock text{"The note was saved for Corvane Zovor.", {}};
            if (!result.backup_folder.empty())
                text.lines.push_back("The file as it was just before is in " +
                                     lw::escape_control_bytes(result.backup_folder) + ".");
            text.lines.push_back("Nothing else in the file was changed.");
            return text;
        }
        case 1:
            return {"Hardcore is not available in WoW Forever yet.", {nothing_changed}};
        case 2:
            return {"Corvane Hub's own first-run file could not be read.", {nothing_changed}};
        case 3:
            return {"The note needs your yes first.", {nothing_changed}};
        case 4:
            return {"There is no answer to write yet. Pick a ruleset or a preset first.", {nothing_changed}};
        case 5:
            return {"The note is only for Corvane Zovor's saved data in WoW Forever.", {nothing_changed}};
        case 6:
            return {
                "Corvane Zovor has not saved its data here yet.",
                {"Log in to WoW Forever once with Corvane Zovor turned on, log out, then try again.", nothing_changed}};
        case 7: {
            const lw::EditOutcome edit{result.edit_code, result.edit_message, result.backup_folder,
                                       result.file_as_before};
            TextBlock told = edit_outcome_text(edit);
            TextBlock text{std::move(told.headline), {"The note was not saved."}};
            for (std::string& line : told.lines)
                text.lines.push_back(std::move(line));
            return text;
        }
        default:
            return {"", {nothing_changed}};
    }
}

std::string note_code_name(int code) {
    static const char* const names[] = {
        "ok",          "not-available",    "hub-file-problem", "needs-yes", "nothing-chosen",
        "not-forever", "addon-not-set-up", "write-failed"};
    if (code < 0 || code >= static_cast<int>(sizeof names / sizeof names[0])) return "unknown";
    return names[code];
}

}  // namespace hub
