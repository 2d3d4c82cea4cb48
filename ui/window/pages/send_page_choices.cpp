// The pickers of the send page: which game, which character, which guide, and the texts that
// follow from them.

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <numeric>

#include "planners/plans/plan_file_access.h"
#include "planners/plans/plan_tables.h"
#include "planners/plans/plan_texts.h"
#include "ui/window/pages/send_page.h"

namespace hubui {
namespace {

// A plan names its game by the flavour's number: 0 Classic Era, 1 WoW Forever.
int game_of(lw::Flavor flavor) { return static_cast<int>(flavor); }

// Changes just the bytes A to Z, so the bytes of a multi-byte UTF-8 character pass through as they
// are and the length stays the same. update_summary uses it to set a plan kind's label in
// mid-sentence.
std::string lower_ascii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// What the name field took before it had no limit of its own.
constexpr qsizetype typed_name_limit = 64;

// A typed name loses the spaces and tabs around it, as character_key_from_text reads it.
QString without_blanks_around(const QString& text) {
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Both loops stop where the two indices meet, so a text of blanks alone gives an empty string.
    // For " Ana " begin stops at 1 and end at 4, and mid(1, 3) gives "Ana".
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

}  // namespace

void SendPage::set_installs(std::vector<lw::WowInstall> installs) {
    std::string kept_folder;
    lw::Flavor kept_flavor = lw::Flavor::forever;
    // The choice is copied out as folder, flavour and text before anything is replaced: target()
    // points into targets_, which is cleared below, and its install index fits the old installs_
    // alone.
    if (const Target* chosen = target()) {
        kept_folder = installs_[chosen->install].folder;
        kept_flavor = chosen->flavor;
    }
    const QString kept_character = character_->currentText();

    installs_ = std::move(installs);
    targets_.clear();
    filling_ = true;
    game_->clear();
    int kept_index = -1;
    for (std::size_t i = 0; i < installs_.size(); ++i) {
        for (const lw::Flavor flavor : {lw::Flavor::forever, lw::Flavor::classic_era}) {
            // A flavour this install does not have gets neither a target nor an item.
            if (hub::plan_flavour(installs_[i], game_of(flavor)) == nullptr) continue;
            QString text = QString::fromStdString(hub::plans_flavor_name(game_of(flavor)));
            if (installs_.size() > 1) text += QStringLiteral(" in ") + QString::fromStdString(installs_[i].folder);
            // The size before the push is the index this target is about to get. Should the same
            // folder come twice, the first one keeps the choice.
            if (kept_index < 0 && installs_[i].folder == kept_folder && flavor == kept_flavor)
                kept_index = static_cast<int>(targets_.size());
            // Targets and picker items are added in step, so an item's index is also its target's
            // index, which target() relies on. Two installs with both flavours give 0 to 3: the
            // first install's Forever at 0, the second's Classic Era at 3.
            targets_.push_back(Target{i, flavor});
            game_->addItem(text);
        }
    }
    game_->setCurrentIndex(kept_index >= 0 ? kept_index : (targets_.empty() ? -1 : 0));
    filling_ = false;

    attention_->setVisible(targets_.empty());
    send_card_->setVisible(!targets_.empty());
    plans_card_->setVisible(!targets_.empty());

    // Until the read is in, the characters of the last read stand: a game read before keeps its list.
    read_characters();
    // This chooses the game's first character, so the name kept from before is put back after it,
    // as typed text if no item has it. The texts are then worked out once more, since
    // select_character keeps the change handlers out.
    rebuild_rows();
    if (targets_.empty() || kept_character.isEmpty()) return;
    select_character(kept_character);
    show_had_text();
}

bool SendPage::reading() const { return reader_.busy(); }

void SendPage::read_characters() {
    std::vector<lw::WowFlavor> flavours;
    for (const lw::WowInstall& install : installs_)
        flavours.insert(flavours.end(), install.flavours.begin(), install.flavours.end());
    // Without any flavour folder no read is started, and characters_ stays as the last read left
    // it.
    if (flavours.empty()) return;
    lw::IFileSystem* fs = fs_;
    // The worker's function holds its own copy of the flavours and the file system pointer, not
    // the page, so it touches no member while the GUI thread goes on. The file system has to
    // outlive the read.
    reader_.read(fs_, flavours, [fs, flavours] {
        CharactersByFolder read;
        for (const lw::WowFlavor& flavour : flavours)
            read[flavour.folder] = hub::read_all_characters(fs, flavour, nullptr);
        return read;
    });
}

void SendPage::characters_read(bool changed) {
    if (!changed) return;
    // The old map can go away here, and with it the records that characters() and
    // chosen_character() handed out. The picker's item data still index the old lists, so it has
    // to be filled again before a record is looked up.
    characters_ = reader_.result();
    // The choice stands, also one made while the files were read; no result or list is cleared.
    fill_characters(character_->currentText());
    show_had_text();
}

const std::vector<hub::CharacterRecord>& SendPage::characters() const {
    // Gives the function something to return by reference when there is no game, no read yet or no
    // entry for the folder, so callers need no null check.
    static const std::vector<hub::CharacterRecord> none;
    const Target* chosen = target();
    if (chosen == nullptr || !characters_) return none;
    const lw::WowFlavor* flavour = hub::plan_flavour(installs_[chosen->install], game_of(chosen->flavor));
    if (flavour == nullptr) return none;
    const auto found = characters_->find(flavour->folder);
    return found != characters_->end() ? found->second : none;
}

void SendPage::fill_characters(const QString& kept) {
    const std::vector<hub::CharacterRecord>& characters = this->characters();
    filling_ = true;
    character_->clear();
    // Sorts indices rather than records: the list is shared and const, and each item has to carry
    // its record's place in characters() for chosen_character() to find it again.
    std::vector<std::size_t> order(characters.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // std::string compares as unsigned bytes.
    std::stable_sort(order.begin(), order.end(),
                     [&characters](std::size_t a, std::size_t b) { return characters[a].label < characters[b].label; });
    const std::string* previous = nullptr;
    for (const std::size_t index : order) {
        const std::string& label = characters[index].label;
        // In label order a label met again stands right after the first: one item each, without
        // asking the picker for every text (which grew with the square of the characters).
        if (label.empty() || (previous != nullptr && *previous == label)) continue;
        previous = &label;
        // Labels "Bo", "Al", "Bo" sort to the indices 1, 0, 2. The items become "Al" with 1 and
        // "Bo" with 0, and index 2 is skipped; the stable sort is what makes the first saved "Bo"
        // the one that stays.
        character_->addItem(QString::fromStdString(label), static_cast<qulonglong>(index));
    }
    filling_ = false;
    select_character(kept);
}

void SendPage::select_character(const QString& kept) {
    filling_ = true;
    const int item = kept.isEmpty() ? -1 : character_->findText(kept, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (item >= 0) {
        character_->setCurrentIndex(item);
    } else if (!kept.isEmpty()) {
        // Sets the field's text without choosing an item, so the picker's current index says
        // nothing about a typed name. That is why chosen_character() searches by text.
        character_->setEditText(kept);
    } else if (character_->count() > 0) {
        character_->setCurrentIndex(0);
    } else {
        character_->setCurrentIndex(-1);
        character_->clearEditText();
    }
    filling_ = false;
}

void SendPage::rebuild_rows() {
    // The characters come first, since the guide list and the profession text are worked out from
    // the chosen one. The outcome is cleared because it spoke of the choice before.
    fill_characters(QString());
    clear_outcome();
    show_had_text();
    refresh_plan_list();
}

const SendPage::Target* SendPage::target() const {
    const int index = game_->currentIndex();
    // A picker without a choice has index -1 and gives null. The pointer holds until set_installs
    // clears targets_.
    if (index < 0 || static_cast<std::size_t>(index) >= targets_.size()) return nullptr;
    return &targets_[static_cast<std::size_t>(index)];
}

const hub::CharacterRecord* SendPage::chosen_character() const {
    // A typed name matches an item only when it is the item's text exactly, case and all.
    const int item = character_->findText(character_->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (item < 0) return nullptr;
    bool ok = false;
    const qulonglong index = character_->itemData(item).toULongLong(&ok);
    const std::vector<hub::CharacterRecord>& characters = this->characters();
    // The data is an index stored when the picker was filled, while characters() follows the game
    // chosen now. Until the picker is filled again, the index may lie past the end of a shorter
    // list.
    if (!ok || index >= characters.size()) return nullptr;
    return &characters[static_cast<std::size_t>(index)];
}

bool SendPage::typed_name_too_long() const {
    // The limit is for typed names; a saved character is accepted whatever its label's length.
    if (chosen_character() != nullptr) return false;
    const QString typed = without_blanks_around(character_->currentText());
    // Characters as the player counts them, not UTF-16 units.
    return typed.toUcs4().size() > typed_name_limit;
}

QString SendPage::no_character_text() const {
    if (typed_name_too_long()) {
        return QStringLiteral(
                   "A typed name can be at most %1 characters long, so nothing can be sent to it. Pick "
                   "the character from the list, or type a shorter name.")
            .arg(typed_name_limit);
    }
    return QStringLiteral("Choose a character first: pick one from the list, or type its name.");
}

std::optional<hub::CharacterKey> SendPage::target_character() const {
    const Target* chosen = target();
    if (chosen == nullptr || typed_name_too_long()) return std::nullopt;
    const int game = game_of(chosen->flavor);
    const hub::CharacterRecord* character = chosen_character();
    // A saved character is named by its record's own name and realm, not by the label on show; a
    // name that matches no item is parsed from the field's text.
    const hub::CharacterKey key = character != nullptr
                                      ? hub::parse_character_key(game, character->id.name, character->id.realm)
                                      : hub::character_key_from_text(game, character_->currentText().toStdString());
    // A key without a name counts as no character, so callers need to test just the optional.
    if (key.name.empty()) return std::nullopt;
    return key;
}

const hub::LevelingGuide* SendPage::chosen_guide() const {
    const Target* chosen = target();
    // Leveling plans exist for Forever alone, so with another game there is no guide even if the
    // picker should still hold one.
    if (chosen == nullptr || chosen->flavor != lw::Flavor::forever) return nullptr;
    const int index = guide_->currentIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= guides_.size()) return nullptr;
    return guides_[static_cast<std::size_t>(index)];
}

void SendPage::show_guide_note() {
    // Read before the picker is cleared, so that the same guide can be found again by its id in
    // the new list, where it may stand at another index.
    const QString kept_id = guide_->currentData().toString();
    filling_ = true;
    guide_->clear();
    guides_.clear();
    const Target* chosen = target();
    const bool forever = chosen != nullptr && chosen->flavor == lw::Flavor::forever;
    const hub::CharacterRecord* character = chosen_character();
    // For Classic Era both guides_ and the picker stay empty, and the index ends at -1. A typed
    // name without a record still gets guides, asked for without faction or race.
    if (forever) {
        guides_ = character != nullptr ? hub::guides_for_character(character->faction, character->race_file)
                                       : hub::guides_for_character({}, {});
        // Without a faction to go by, the title says which side each guide is for.
        const bool with_faction = character == nullptr || character->faction.empty();
        for (const hub::LevelingGuide* guide : guides_)
            guide_->addItem(QString::fromStdString(hub::guide_title(*guide, with_faction)),
                            QString::fromStdString(guide->id));
    }
    int index = -1;
    // The guide is chosen in three steps: the one chosen before if it is still offered, else the
    // one guide_for_level finds for the character's level, else the first.
    if (!kept_id.isEmpty()) index = guide_->findData(kept_id);
    if (index < 0) {
        const std::int64_t level = character != nullptr ? character->level.value_or(0) : 0;
        // The saved level is a 64-bit number, so it is held within 0 to 1000 before the cast to
        // int: 5000000000 becomes 1000, and a missing level counts as 0.
        const hub::LevelingGuide* fitting =
            hub::guide_for_level(guides_, static_cast<int>(std::clamp<std::int64_t>(level, 0, 1000)));
        const auto found = std::find(guides_.begin(), guides_.end(), fitting);
        if (fitting != nullptr && found != guides_.end()) index = static_cast<int>(found - guides_.begin());
    }
    if (index < 0 && !guides_.empty()) index = 0;
    guide_->setCurrentIndex(index);
    filling_ = false;

    guide_->setEnabled(forever);
    guide_note_->setText(forever ? QStringLiteral("The game opens this guide for the character after login. Your "
                                                  "place in every other guide is kept, and you can switch back in "
                                                  "the game.")
                                 : QStringLiteral("Leveling guides are for WoW Forever. Choose WoW Forever above to "
                                                  "send one."));
}

void SendPage::show_had_text() {
    // The guides go first, because update_summary at the end builds its preview from the guide
    // chosen there.
    show_guide_note();
    QString text;
    const hub::CharacterRecord* character = chosen_character();
    const std::string profession = profession_->currentText().toStdString();
    if (character != nullptr && !profession.empty() &&
        (!character->primary_professions.empty() || !character->secondary_professions.empty())) {
        const hub::ProfessionLine* match = nullptr;
        for (const auto* lines : {&character->primary_professions, &character->secondary_professions}) {
            for (const hub::ProfessionLine& line : *lines) {
                // The search goes on after a match, so of two lines with the same name the later
                // one counts, and secondary professions come after primary ones.
                if (line.name == profession) match = &line;
            }
        }
        const QString name = QString::fromStdString(character->id.name);
        const QString chosen = QString::fromStdString(profession);
        // One arg call fills the places in a single pass, so a "%2" inside a name would stay as it
        // is. A character saved without a single profession gets no text, since that branch is not
        // reached.
        text = match != nullptr ? QStringLiteral("%1 had %2 at %3 when the game last saved.")
                                      .arg(name, chosen, QString::number(match->rank))
                                : QStringLiteral(
                                      "%1 did not have %2 when the game last saved. The plan is kept in "
                                      "the game for when the character does.")
                                      .arg(name, chosen);
    }
    had_->setText(text);
    had_->setVisible(!text.isEmpty());
    update_summary();
}

void SendPage::update_send_button() {
    // The picker's index is compared with Kind, so its items have to stand in that order: leveling
    // 0, talent 1, profession 2.
    const int kind = kind_->currentIndex();
    leveling_panel_->setVisible(kind == leveling);
    talent_panel_->setVisible(kind == talent);
    profession_panel_->setVisible(kind == profession);
    send_->setVisible(kind != talent);
    summary_->setVisible(kind != talent);
    send_->setText(kind == profession ? QStringLiteral("Send this profession plan")
                                      : QStringLiteral("Send this guide"));
    // Runs last because it has the final say on the summary, which it hides again when there is no
    // text.
    update_summary();
}

std::optional<lw::Value> SendPage::plan_to_send(const std::string& stamp) const {
    const std::optional<hub::CharacterKey> key = target_character();
    if (!key) return std::nullopt;
    const int kind = kind_->currentIndex();
    if (kind == profession) {
        return hub::send_profession_plan_table(*key, profession_->currentText().toStdString(),
                                               strategy_->currentData().toString().toStdString(),
                                               from_->currentData().toString().toStdString(), goal_->value(), stamp);
    }
    if (kind == leveling) {
        if (const hub::LevelingGuide* guide = chosen_guide()) return hub::leveling_plan_table(*key, *guide, stamp);
    }
    // Reached for a talent plan, and for a leveling plan without a guide.
    return std::nullopt;
}

void SendPage::update_summary() {
    QString text;
    const int kind = kind_->currentIndex();
    const std::optional<hub::CharacterKey> key = target_character();
    // The stamp only makes the plan's id; the preview is never sent.
    const std::optional<lw::Value> preview = plan_to_send("0");
    if (target() != nullptr && !key) {
        text = no_character_text();
    } else if (key && preview) {
        const std::string type = kind == profession ? "profession" : "leveling";
        text = QString::fromStdString("This sends a " + lower_ascii(hub::plan_kind_label(type)) + " for " +
                                      hub::plan_character_label(key->name, key->realm) + " to " +
                                      hub::plans_flavor_name(key->game) + ". " + hub::plan_summary(*preview));
    }
    summary_->setText(text);
    summary_->setVisible(kind != talent && !text.isEmpty());
    // The button asks the same function that send_clicked builds its plan with, so it is enabled
    // just when there is a plan to send.
    send_->setEnabled(preview.has_value());
}

}  // namespace hubui
