#pragma once

// The Getting started answers: the ruleset the user plays on in WoW Forever and the experience
// preset, kept only on this computer in the Hub store "first-run"; the page's steps and texts; and
// the note that, after the user's yes, leaves the answers for the in-game suite as the key
// "hubFirstRun" of CorvaneSuiteDB in the WoW Forever account file. An unreadable first-run store
// is never written over: every save refuses then, so a damaged file survives for the user.

#include <cstdint>
#include <string>
#include <vector>

#include "core/platform/clock.h"
#include "core/saved/saved_file_writer.h"
#include "core/saved/saved_vars_file.h"
#include "core/store/hub_store.h"
#include "core/text/text_block.h"
#include "core/value/value.h"
#include "hub/games/game_scan.h"

namespace hub {

class Hub;

inline constexpr const char* first_run_store_name = "first-run";

// A short-lived handle made for each call from the Hub's store and clock; neither is owned.
struct FirstRunFile {
    const lw::HubStore* store = nullptr;
    lw::IClock* clock = nullptr;
};

// Ruleset numbers: 0 not decided, 1 Normal, 2 PvP, 3 RP, 4 Hardcore (refused before anything is stored).
inline constexpr std::int32_t ruleset_hardcore = 4;

struct FirstRunState {
    bool done = false;     // written back as read; never set here
    bool skipped = false;  // written back as read; never set here
    std::int32_t ruleset = 0;
    std::int32_t preset = 0;  // 0 not decided, 1 Classic, 2 Enhanced
    std::string decided;      // the clock's stamp of the last saved answer; empty before

    bool operator==(const FirstRunState&) const = default;
};

// The codes of a first-run save or note; note_code_name gives each one's journal word.
enum FirstRunCode : std::int32_t {
    first_run_ok = 0,
    first_run_hardcore_refused = 1,
    first_run_hub_file_problem = 2,  // the Hub's own first-run file
    first_run_needs_yes = 3,
    first_run_nothing_chosen = 4,
    first_run_not_forever = 5,       // not the WoW Forever account file
    first_run_addon_not_set_up = 6,  // the suite has no data there
    first_run_write_failed = 7,      // the safe edit failed
};

struct FirstRunOutcome {
    std::int32_t code = first_run_ok;
    std::string message;
    // The safe editor's outcome when the note's edit ran; edit_code 1 when it did not.
    std::int32_t edit_code = 1;
    std::string edit_message;
    std::string backup_folder;
    bool file_as_before = false;

    bool operator==(const FirstRunOutcome&) const = default;
};

struct GettingStartedChoice {
    std::string id;
    std::string label;
    std::string text;
    bool available = true;
    std::string note;  // why it is not available; empty otherwise

    bool operator==(const GettingStartedChoice&) const = default;
};

struct GettingStartedStep {
    std::string id;
    std::string title;
    std::vector<std::string> lines;
    std::vector<GettingStartedChoice> choices;

    bool operator==(const GettingStartedStep&) const = default;
};

// One account the note can go to.
struct NoteTarget {
    std::string game_folder;
    std::string account;
    std::string label;

    bool operator==(const NoteTarget&) const = default;
};

struct GettingStartedView {
    bool readable = false;  // the first-run store could be read
    lw::TextBlock answers;
    FirstRunState state;
    std::vector<GettingStartedStep> steps;
    std::string note_text;
    std::vector<NoteTarget> note_targets;
};

// Codes 0 (read) and 1 (no file yet) are readable; 2 and 3 give the empty state.
FirstRunState load_first_run(const FirstRunFile& file, int* read_code = nullptr);
// With `expect_absent` the save goes on only while the store file is still missing, so a file
// that appeared since it was found missing is not written over.
FirstRunOutcome save_first_run(const FirstRunFile& file, const FirstRunState& state, bool expect_absent = false);
FirstRunOutcome save_first_run_ruleset(const FirstRunFile& file, std::int32_t ruleset);
FirstRunOutcome save_first_run_preset(const FirstRunFile& file, std::int32_t preset);

// {hubFirstRun = {ruleset, preset, decided}} with only the decided entries.
lw::Value first_run_note_table(const FirstRunState& state);
// The exact text the note would add; empty when nothing is decided.
std::string first_run_note_text(const FirstRunFile& file);
// Runs inside the note job. The target must be the current-name account file of WoW Forever.
FirstRunOutcome leave_first_run_note(const FirstRunFile& file, lw::SavedFileWriter& writer,
                                     const lw::SavedVarsFile& target, bool user_said_yes);

std::vector<GettingStartedStep> getting_started_content(bool forever_present, bool era_present);
// Every account of a WoW Forever record of the Hub's last scan whose account file the Hub's
// account_save finds, game folders in scan order.
std::vector<NoteTarget> note_targets(const Hub& hub);
// "Account " and the name; with two or more game folders also two blanks and the folder in brackets.
std::string note_target_label(const std::string& game_folder, const std::string& account, std::size_t game_folders);
// What the Hub's getting_started gives, from its last scan, the note targets found there, its
// store and clock, and whether it has a data folder.
GettingStartedView getting_started_view(const GameScan& scan, std::vector<NoteTarget> targets, const FirstRunFile& file,
                                        bool has_data_folder);
// What the Hub's save_ruleset and save_preset give.
lw::TextBlock save_ruleset_answer(const FirstRunFile& file, bool has_data_folder, std::int32_t ruleset);
lw::TextBlock save_preset_answer(const FirstRunFile& file, bool has_data_folder, std::int32_t preset);

lw::TextBlock answer_saved_text(const FirstRunOutcome& outcome);
lw::TextBlock answers_view_text(const FirstRunState& state, bool has_note_target);

}  // namespace hub
