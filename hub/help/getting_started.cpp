/*
 * Runs the getting-started helper: it builds the steps to show, keeps the player's ruleset and
 * preset answers in the Hub store, and on request writes them as a note into a saved file of the
 * game. Answers travel as numbers in FirstRunState and as short names on disk, with load_first_run
 * and save_first_run converting between the two. Saving an answer touches only the Hub store;
 * leave_first_run_note is the one path that writes to a game file, and it needs the user's yes.
 * The view functions turn states and outcome codes into text for the window.
 */
#include "hub/help/getting_started.h"

#include <memory>
#include <string_view>
#include <utility>

#include "core/luatext/lua_printer.h"
#include "core/saved/saved_file_reader.h"
#include "core/store/store_edit_guard.h"
#include "hub/hub.h"

namespace hub {

namespace {

// The note is the value under `note_key` inside this table of the game's saved file. The preview
// and the write both use these two names, so what is shown and what is written stay in step.
constexpr std::string_view suite_table = "CorvaneSuiteDB";
constexpr std::string_view note_key = "hubFirstRun";
constexpr const char* unreadable_message = "Corvane Hub's first-run file could not be read; it was left alone";
constexpr const char* nothing_in_game = "Nothing in the game was changed.";

// Stored names; index = number. An empty name is not decided.
constexpr std::string_view ruleset_names[] = {"", "normal", "pvp", "rp"};
constexpr std::string_view preset_names[] = {"", "classic", "enhanced"};
// The labels share their index with the stored names: ruleset 2 is "pvp" on disk and "PvP" on
// screen. A name added without its label would be saved properly but shown as "not decided yet".
constexpr std::string_view ruleset_labels[] = {"", "Normal", "PvP", "RP"};
constexpr std::string_view preset_labels[] = {"", "Classic", "Enhanced"};

template <std::size_t N>
std::string_view name_of(const std::string_view (&names)[N], std::int32_t n) {
    // The sign is tested before the cast, because a negative number would turn into a huge index.
    // With the four ruleset names, 3 gives "rp", while 0, 4 and -1 all give an empty text.
    return n > 0 && static_cast<std::size_t>(n) < N ? names[n] : std::string_view();
}

// Only an exact stored name counts; "PvP" or "hardcore" read as not decided.
template <std::size_t N>
std::int32_t number_of(const std::string_view (&names)[N], const lw::Value* value) {
    if (value == nullptr || !value->is_string()) return 0;
    // The search starts at 1 because slot 0 is the empty name for "not decided". "rp" gives 3; an
    // unknown text falls through to 0.
    for (std::size_t i = 1; i < N; ++i)
        if (value->as_string() == names[i]) return static_cast<std::int32_t>(i);
    return 0;
}

// Goes by the names, not the numbers, so ruleset 9 with preset 0 counts as nothing decided. `done`
// and `skipped` play no part: a finished helper can still have no answers.
bool anything_decided(const FirstRunState& state) {
    return !name_of(ruleset_names, state.ruleset).empty() || !name_of(preset_names, state.preset).empty();
}

FirstRunOutcome outcome(std::int32_t code, std::string message) {
    FirstRunOutcome out;
    out.code = code;
    out.message = std::move(message);
    return out;
}

// Loads, changes one answer, stamps it and saves; never writes over a store it could not read.
template <typename Change>
FirstRunOutcome save_answer(const FirstRunFile& file, Change change) {
    // The guard is held from the load to the save. Otherwise two writers could load the same
    // state, and the later save would drop the other one's answer.
    const lw::StoreEditGuard guard(*file.store, first_run_store_name);
    int read_code = 0;
    FirstRunState state = load_first_run(file, &read_code);
    // A missing store passes this check and starts from the default state, so the first answer
    // creates the file.
    if (read_code >= lw::store_refused) return outcome(first_run_hub_file_problem, unreadable_message);
    change(state);
    // The stamp is replaced with each answer. Without a clock it becomes empty, and save_first_run
    // then leaves "decided" out.
    state.decided = file.clock != nullptr ? file.clock->stamp() : std::string();
    // Tells the store whether the load found no file, so the save rests on the same finding as the
    // state it writes.
    return save_first_run(file, state, read_code == lw::store_missing);
}

std::string choice_label(std::string_view label) { return label.empty() ? "not decided yet" : std::string(label); }

}  // namespace

// Gives a default state when the store is missing, unreadable or not a table. The state alone
// cannot tell these cases from a player who has not answered yet; callers that go on to write pass
// `read_code` to tell them apart.
FirstRunState load_first_run(const FirstRunFile& file, int* read_code) {
    FirstRunState state;
    const lw::StoreRead read = file.store->load(first_run_store_name);
    if (read_code != nullptr) *read_code = read.code;
    if (read.code != 0 || !read.table.is_table()) return state;
    const lw::Table& table = *read.table.as_table();
    // Only a real boolean true counts; a number 1 or the text "true" reads as false. Each field is
    // read by itself, so one odd value does not spoil the others.
    const auto is_true = [&](std::string_view key) {
        const lw::Value* value = lw::table_get(table, key);
        return value != nullptr && value->is_bool() && value->as_bool();
    };
    state.done = is_true("done");
    state.skipped = is_true("skipped");
    state.ruleset = number_of(ruleset_names, lw::table_get(table, "ruleset"));
    state.preset = number_of(preset_names, lw::table_get(table, "preset"));
    state.decided = lw::string_field(read.table, "decided");
    return state;
}

// The table is built from `state` alone, so a caller that changes one answer has to load the
// others first, as save_answer does. Undecided answers and an empty stamp are left out rather than
// written as blanks.
FirstRunOutcome save_first_run(const FirstRunFile& file, const FirstRunState& state, bool expect_absent) {
    lw::Entries entries;
    entries.emplace_back(lw::Value("version"), lw::Value(1.0));
    entries.emplace_back(lw::Value("done"), lw::Value(state.done));
    entries.emplace_back(lw::Value("skipped"), lw::Value(state.skipped));
    // A number out of range is kept as an empty name, which reads back as not decided.
    if (state.ruleset != 0)
        entries.emplace_back(lw::Value("ruleset"), lw::Value(name_of(ruleset_names, state.ruleset)));
    if (state.preset != 0) entries.emplace_back(lw::Value("preset"), lw::Value(name_of(preset_names, state.preset)));
    if (!state.decided.empty()) entries.emplace_back(lw::Value("decided"), lw::Value(state.decided));
    const lw::StoreOutcome saved =
        file.store->save(first_run_store_name, lw::value_from_table(std::move(entries)), expect_absent);
    // A failed save gives code 2 whatever the store's own code was; only the store's message is
    // passed on.
    if (saved.code != 0) return outcome(2, saved.message);
    return outcome(0, "saved");
}

FirstRunOutcome save_first_run_ruleset(const FirstRunFile& file, std::int32_t ruleset) {
    // Refused before the store is opened, so an earlier ruleset answer stays as it was.
    if (ruleset == ruleset_hardcore) return outcome(1, "Hardcore is not available in WoW Forever yet");
    return save_answer(file, [ruleset](FirstRunState& state) { state.ruleset = ruleset; });
}

// Preset 0 takes the answer back: save_first_run then leaves the key out, and the next load reads
// it as not decided. The ruleset, `done` and `skipped` are carried over from the load.
FirstRunOutcome save_first_run_preset(const FirstRunFile& file, std::int32_t preset) {
    return save_answer(file, [preset](FirstRunState& state) { state.preset = preset; });
}

// Builds a table inside a table. Ruleset 2 and preset 1 give hubFirstRun = { ruleset = "pvp",
// preset = "classic" }, plus `decided` when there is a stamp. An undecided answer has no key at
// all.
lw::Value first_run_note_table(const FirstRunState& state) {
    lw::Entries answers;
    const std::string_view ruleset = name_of(ruleset_names, state.ruleset);
    const std::string_view preset = name_of(preset_names, state.preset);
    if (!ruleset.empty()) answers.emplace_back(lw::Value("ruleset"), lw::Value(ruleset));
    if (!preset.empty()) answers.emplace_back(lw::Value("preset"), lw::Value(preset));
    if (!state.decided.empty()) answers.emplace_back(lw::Value("decided"), lw::Value(state.decided));
    lw::Entries note;
    note.emplace_back(lw::Value(note_key), lw::value_from_table(std::move(answers)));
    return lw::value_from_table(std::move(note));
}

// The preview of the note, made from the same table that leave_first_run_note writes. It is empty
// when nothing is decided, and also when the store cannot be read, since the load then gives a
// default state.
std::string first_run_note_text(const FirstRunFile& file) {
    const FirstRunState state = load_first_run(file);
    if (!anything_decided(state)) return {};
    return lw::print_assignment(suite_table, first_run_note_table(state));
}

FirstRunOutcome leave_first_run_note(const FirstRunFile& file, lw::SavedFileWriter& writer,
                                     const lw::SavedVarsFile& target, bool user_said_yes) {
    // The checks run from the cheapest to the one that reads the game's file, and each ends the
    // call before the writer is reached. Without a yes, neither the store nor the game's file is
    // even read.
    if (!user_said_yes) return outcome(3, "nothing was changed: this needs your yes");
    // The in-game suite looks for the note only in its account file of WoW Forever.
    if (!target.is_valid() || target.flavor != lw::Flavor::forever || target.legacy || target.scope != 0)
        return outcome(5, "the note is only for Corvane Zovor's account file in WoW Forever");
    int read_code = 0;
    const FirstRunState state = load_first_run(file, &read_code);
    // Tested before the answers are looked at: an unreadable store gives a default state, which
    // would otherwise be reported as having no answer yet.
    if (read_code >= lw::store_refused) return outcome(first_run_hub_file_problem, unreadable_message);
    if (!anything_decided(state)) return outcome(4, "there is no answer to save yet");

    const lw::SavedFileReader reader{file.store->fs, lw::saved_file_max_bytes, lw::saved_file_attempts,
                                     lw::lua_file_limits};
    const lw::SavedRead read = reader.read(target.path_on_disk(file.store->fs));
    // A note in a table the suite never made would be lost or confuse it at its first login.
    // Other read failures go on: the safe editor reads again and reports them in its own words.
    if (read.code == lw::saved_read_missing || (read.code == lw::saved_read_ok && read.table(suite_table) == nullptr))
        return outcome(6, "Corvane Zovor has not saved its data here yet; log in once with it, then try again");

    // Names one key in the suite's table and hands over the note as its value.
    const lw::EditOutcome edit =
        writer.set_saved_key(target, std::string(suite_table), std::string(note_key), first_run_note_table(state));
    FirstRunOutcome out = edit.code == lw::edit_ok ? outcome(first_run_ok, "the note was saved for Corvane Zovor")
                                                   : outcome(first_run_write_failed, edit.message);
    // The editor's details are copied on success and on failure alike, so the caller can show the
    // backup folder, or whether the file is as before, next to the message.
    out.edit_code = edit.code;
    out.edit_message = edit.message;
    out.backup_folder = edit.backup_folder;
    out.file_as_before = edit.file_as_before;
    return out;
}

// The steps depend on which flavours are present. With WoW Forever there are four: welcome,
// ruleset, preset and done. With only Classic Era there are three: welcome, era and done. When
// both are present WoW Forever's steps win and the era step is not shown; with neither, only
// welcome and done remain.
std::vector<GettingStartedStep> getting_started_content(bool forever_present, bool era_present) {
    std::vector<GettingStartedStep> steps;
    steps.push_back({"welcome",
                     "Welcome to Corvane Hub",
                     {"This short helper explains the choices World of Warcraft asks you to make when you start.",
                      "Nothing here changes your game. You make the choices in the game itself; this only explains "
                      "them.",
                      "You can skip it and open it again later."},
                     {}});
    if (forever_present) {
        // The first text of each choice matches the name kept in the store, except "hardcore",
        // which has none. The true or false says whether the choice can be picked, and the last
        // text gives the reason when it cannot.
        steps.push_back(
            {"ruleset",
             "Pick a ruleset",
             {"WoW Forever has no realms to choose from. You choose a ruleset instead: the set of rules you play by.",
              "Corvane Zovor works the same on every ruleset, and it reads your ruleset from the game by itself.",
              "Tell us which one you plan to play and we will remember it here. This does not change the game."},
             {{"normal", "Normal",
               "The relaxed choice. Fighting other players is something you opt into, not something that happens to "
               "you while you quest.",
               true, ""},
              {"pvp", "PvP",
               "Player versus player. Players of the other faction can attack you out in the world. Pick this if you "
               "want that danger.",
               true, ""},
              {"rp", "RP",
               "Role-play. For players who like to stay in character, with the game's role-play naming and conduct "
               "rules.",
               true, ""},
              {"hardcore", "Hardcore", "One life: a character that dies stays dead.", false,
               "Not available yet. Blizzard has said Hardcore comes to WoW Forever later."}}});
        steps.push_back(
            {"preset",
             "Classic or Enhanced",
             {"The first time you log in, WoW Forever asks you to pick an experience preset. A preset "
              "sets a group of game options in one go.",
              "Either way you can change the single options later in the game's own settings, and "
              "Corvane Zovor works with both.",
              "Tell us which one you picked, or plan to pick. This does not change the game."},
             {{"classic", "Classic", "Keeps the game close to how the original looked and played.", true, ""},
              {"enhanced", "Enhanced", "Turns on the game's newer comfort options.", true, ""}}});
    } else if (era_present) {
        steps.push_back({"era",
                         "Classic Era",
                         {"On Classic Era you choose a realm, and the realm's type (Normal, PvP, RP or Hardcore) "
                          "sets the rules.",
                          "There is no preset to pick. Corvane Zovor reads the realm's rules from the game by itself."},
                         {}});
    }
    steps.push_back({"done",
                     "All set",
                     {"Your answers are kept on this computer, in Corvane Hub's own folder.",
                      "If you like, Corvane Hub can leave a note with your answers for Corvane Zovor. That is the "
                      "only thing it would write, it happens only if you press the button, World of Warcraft must be "
                      "closed, and a backup is made first."},
                     {}});
    return steps;
}

std::vector<NoteTarget> note_targets(const Hub& hub) {
    // The shared pointer keeps this scan alive for the whole loop, since `folder` refers into it.
    // `forever` does the same for the accounts.
    const std::shared_ptr<const GameScan> scan = hub.scan();
    std::vector<NoteTarget> targets;
    for (const GameFolder& folder : scan->games) {
        const std::shared_ptr<const GameRecord> forever = hub.game_for_flavor(folder.path, lw::Flavor::forever);
        if (forever == nullptr) continue;
        for (const GameAccount& account : forever->accounts) {
            // The note goes only where the in-game suite will look for it.
            if (hub.account_save(folder.path, account.name) == nullptr) continue;
            targets.push_back(
                {folder.path, account.name, note_target_label(folder.path, account.name, scan->games.size())});
        }
    }
    return targets;
}

// The folder is added only when there are several to tell apart: "Account MAIN" with one game
// folder, "Account MAIN  (C:/Games/WoW)" with two. note_targets passes the count of all scanned
// folders, including those without WoW Forever.
std::string note_target_label(const std::string& game_folder, const std::string& account, std::size_t game_folders) {
    std::string label = "Account " + account;
    if (game_folders >= 2) label += "  (" + game_folder + ")";
    return label;
}

// Fills the view in stages: the steps and note targets come first and are there even when the
// answers cannot be loaded. `readable`, the state and the note text are set only once the store
// has been read.
GettingStartedView getting_started_view(const GameScan& scan, std::vector<NoteTarget> targets, const FirstRunFile& file,
                                        bool has_data_folder) {
    bool forever = false;
    bool era = false;
    for (const GameFolder& folder : scan.games) {
        for (const GameRecord& record : folder.records) {
            forever = forever || record.flavor == lw::Flavor::forever;
            era = era || record.flavor == lw::Flavor::classic_era;
        }
    }
    // With nothing found the user is most likely new to WoW Forever, so its steps are shown.
    if (!forever && !era) forever = true;

    GettingStartedView view;
    view.steps = getting_started_content(forever, era);
    view.note_targets = std::move(targets);
    // Returns before `file` is used, so without a data folder the store is not touched.
    if (!has_data_folder) {
        view.answers.headline = "Corvane Hub's own folder could not be found, so your answers cannot be kept.";
        return view;
    }
    int read_code = 0;
    const FirstRunState state = load_first_run(file, &read_code);
    if (read_code >= lw::store_refused) {
        view.answers = {"Corvane Hub's own first-run file could not be read.",
                        {"It was left alone. Nothing in the game was changed."}};
        return view;
    }
    view.readable = true;
    view.state = state;
    view.note_text = first_run_note_text(file);
    // Asks the view for its targets because the parameter was moved from above and no longer holds
    // them.
    view.answers = answers_view_text(state, !view.note_targets.empty());
    return view;
}

// The folder is checked first, so save_first_run_ruleset and the store behind `file` are reached
// only when there is a place to keep the answer.
lw::TextBlock save_ruleset_answer(const FirstRunFile& file, bool has_data_folder, std::int32_t ruleset) {
    if (!has_data_folder)
        return {"Corvane Hub's own folder could not be found, so your answer was not kept.", {nothing_in_game}};
    return answer_saved_text(save_first_run_ruleset(file, ruleset));
}

lw::TextBlock save_preset_answer(const FirstRunFile& file, bool has_data_folder, std::int32_t preset) {
    if (!has_data_folder)
        return {"Corvane Hub's own folder could not be found, so your answer was not kept.", {nothing_in_game}};
    return answer_saved_text(save_first_run_preset(file, preset));
}

// Only the code picks the wording; the outcome's own message is not shown. A code without a case
// of its own gets the general "not saved" text, so a new code still gives a truthful answer.
lw::TextBlock answer_saved_text(const FirstRunOutcome& outcome) {
    switch (outcome.code) {
        case first_run_ok:
            return {"Your answer is saved on this computer.", {nothing_in_game}};
        case first_run_hardcore_refused:
            return {"Hardcore is not available in WoW Forever yet, so it was not saved.", {nothing_in_game}};
        case first_run_hub_file_problem:
            return {"Corvane Hub could not save your answer in its own folder.", {nothing_in_game}};
        default:
            return {"Your answer was not saved.", {nothing_in_game}};
    }
}

lw::TextBlock answers_view_text(const FirstRunState& state, bool has_note_target) {
    if (!anything_decided(state))
        return {"You have not told Corvane Hub your choices yet.",
                {"Pick a ruleset and a preset below. Your answers are kept on this computer only. This does not "
                 "change the game."}};
    lw::TextBlock text;
    // One answer is enough to get here, and the other is then named as open: "Your answers:
    // ruleset PvP, preset not decided yet."
    text.headline = "Your answers: ruleset " + choice_label(name_of(ruleset_labels, state.ruleset)) + ", preset " +
                    choice_label(name_of(preset_labels, state.preset)) + ".";
    text.lines.push_back(
        // Also true after a note was left in the game: keeping the answers is what changes nothing.
        "They are kept on this computer, in Corvane Hub's own folder. Keeping them changes nothing in the game.");
    // The note is offered only when there is an account to leave it in; otherwise the line says
    // how to get one.
    text.lines.push_back(has_note_target
                             ? "If you like, Corvane Hub can leave a note with these answers for Corvane Zovor. It "
                               "asks first and shows exactly what it would write."
                             : "Corvane Zovor has not saved any data in WoW Forever yet, so there is nowhere to leave "
                               "a note. Log in to WoW Forever once with Corvane Zovor turned on, log out, then look "
                               "again.");
    return text;
}

}  // namespace hub
