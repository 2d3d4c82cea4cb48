// The header of the Auctions page: the pickers, the house line with its two buttons and the claim
// menu, the age and status lines, filled from the held snapshot; and what the player's picks call.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyle>

#include "ui/auction/page/auctions_page.h"
#include "ui/auction/page/header_texts.h"
#include "ui/auction/widgets/elided_label.h"

namespace hubui::auc {
namespace {

QString text_of(const std::string& utf8) { return QString::fromStdString(utf8); }

// An entry that only names the entries below it.
void add_heading(QComboBox* picker, const QString& text) {
    // The entry gets no data, so house_picked finds an empty string and ignores it should it ever
    // become current.
    picker->addItem(text);
    if (auto* model = qobject_cast<QStandardItemModel*>(picker->model())) {
        QStandardItem* item = model->item(picker->count() - 1);
        // Without the enabled flag the heading is greyed and neither mouse nor keyboard can choose
        // it; setCurrentIndex from code still could.
        item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    }
}

void select_data(QComboBox* picker, const QString& data) {
    // findData gives -1 when no entry carries the data, and passing that on would leave the picker
    // blank, so the first entry is taken instead.
    const int index = picker->findData(data);
    picker->setCurrentIndex(index >= 0 ? index : 0);
}

}  // namespace

void AuctionsPage::fill_house_picker() {
    // Refilling changes the current index several times. Both pickers stay silent until this
    // method returns, so none of those changes can pass for a player's pick.
    const QSignalBlocker quiet_region(region_);
    const QSignalBlocker quiet_house(house_);
    if (snapshot_ != nullptr) {
        const int index = region_->findData(text_of(snapshot_->region), Qt::UserRole, Qt::MatchExactly);
        region_->setCurrentIndex(index >= 0 ? index : 0);
    }
    // Runs before the null check because it handles a missing snapshot itself, by showing a
    // disabled placeholder entry.
    fill_house_entries();
    if (snapshot_ == nullptr) {
        house_line_->set_full_text(QString());
        claim_->hide();
        automatic_->hide();
        claim_menu_->clear();
        age_->setText(QStringLiteral("No Blizzard data yet"));
        status_->set_full_text(QStringLiteral("Looking at what Corvane Hub already holds..."));
        return;
    }
    age_->setText(auc::age_line(*snapshot_));
    // A copy, because fill_house_line may empty it and the held snapshot must stay as it is. The
    // status label is therefore set last, from what is left.
    std::string pending_status = snapshot_->message;
    fill_house_line(pending_status);
    fill_claim_menu();
    claim_->setVisible(snapshot_->viewing_other && !snapshot_->house_id.empty());
    automatic_->setVisible(!snapshot_->match_key.empty() && snapshot_->match_manual);
    status_->set_full_text(text_of(pending_status));
}

void AuctionsPage::fill_house_entries() {
    // Clearing and adding entries moves the current index, so this relies on the signal blockers
    // of fill_house_picker.
    house_->clear();
    if (snapshot_ == nullptr || !snapshot_->houses || snapshot_->houses->houses.empty()) {
        house_->addItem(QStringLiteral("No auction houses yet"));
        house_->setEnabled(false);
        return;
    }
    const hub::AuctionSnapshot& snap = *snapshot_;
    // Has no data, so picking it does nothing; it stands first, where index 0 selects it below.
    if (snap.house_id.empty()) house_->addItem(QStringLiteral("Pick an auction house"));
    if (!snap.house_matches.empty()) {
        add_heading(house_, QStringLiteral("Your houses"));
        // The prefix keeps the two groups apart: a match with key "k1" is stored as "mine:k1", a
        // listed house under its bare id. One house may thus appear in both groups and
        // house_picked still knows which entry was meant.
        for (const hub::HouseMatchRow& row : snap.house_matches)
            house_->addItem(text_of(row.label), QString::fromLatin1(own_house_prefix) + text_of(row.key));
        add_heading(house_, QStringLiteral("Other houses"));
    }
    for (const lw::V2House* house : picker_houses(*snap.houses, snap.house_id))
        house_->addItem(house_entry_text(*house), text_of(house->id));
    // With no house shown the prompt is selected. A match key goes before the house id, so the
    // player's own house is selected under "Your houses" and not at its second entry further down.
    if (snap.house_id.empty()) {
        house_->setCurrentIndex(0);
    } else if (!snap.match_key.empty()) {
        select_data(house_, QString::fromLatin1(own_house_prefix) + text_of(snap.match_key));
    } else {
        select_data(house_, text_of(snap.house_id));
    }
    house_->setEnabled(true);
}

void AuctionsPage::fill_house_line(std::string& pending_status) {
    const HouseLine line = auc::house_line(*snapshot_);
    // The house line already says it; the status line would only repeat it.
    if (snapshot_->match_key.empty() && snapshot_->house_id.empty() && pending_status == no_house_found_line)
        pending_status.clear();
    house_line_->setObjectName(line.object_name);
    house_line_->set_full_text(line.text);
    // Qt does not look up style sheet rules again when an object name changes, so the label is
    // unpolished and polished after the new name is set; without this it would keep the colour of
    // the old name.
    house_line_->style()->unpolish(house_line_);
    house_line_->style()->polish(house_line_);
}

void AuctionsPage::fill_claim_menu() {
    // Clearing also deletes the actions the menu owns, and their connections with them, so refills
    // do not pile up handlers.
    claim_menu_->clear();
    const hub::AuctionSnapshot& snap = *snapshot_;
    if (!snap.viewing_other || snap.house_id.empty()) return;
    const lw::V2House* house = snap.houses ? lw::find_house_by_name(*snap.houses, snap.house_id) : nullptr;
    // Stays empty when the house is not in the list, and the entries then show the realm alone.
    const std::string faction = house != nullptr ? house->faction : std::string();
    for (const std::string& realm : snap.realms) {
        QAction* action = claim_menu_->addAction(claim_entry_text(faction, realm));
        action->setData(text_of(realm));
        // The realm is captured by value because the snapshot it is read from may be replaced
        // before the player picks.
        connect(action, &QAction::triggered, this, [this, realm] {
            // The house shown when the player picks, which a snapshot may have changed meanwhile.
            if (callbacks_.claim_chosen && snapshot_ != nullptr) callbacks_.claim_chosen(snapshot_->house_id, realm);
        });
    }
    if (snap.realms.empty())
        claim_menu_->addAction(QStringLiteral("No WoW Forever character found yet"))->setEnabled(false);
}

void AuctionsPage::region_picked(int index) {
    const std::string code = region_->itemData(index).toString().toStdString();
    if (!callbacks_.region_chosen) return;
    // Picking the region already shown asks for nothing; without a snapshot each pick is passed
    // on.
    if (snapshot_ != nullptr && snapshot_->region == code) return;
    callbacks_.region_chosen(code);
}

void AuctionsPage::house_picked(int index) {
    const QString data = house_->itemData(index).toString();
    // Headings, the prompt and the placeholder carry no data and end here.
    if (data.isEmpty()) return;
    const QString prefix = QString::fromLatin1(own_house_prefix);
    if (data.size() >= prefix.size() && data.startsWith(prefix)) {
        // Drops the five characters of the prefix, so "mine:k1" reports the key "k1".
        const std::string key = data.mid(prefix.size()).toStdString();
        if (!callbacks_.own_house_chosen) return;
        if (snapshot_ != nullptr && snapshot_->match_key == key) return;
        callbacks_.own_house_chosen(key);
        return;
    }
    const std::string house = data.toStdString();
    if (!callbacks_.house_chosen) return;
    // Picking the shown house again still reaches the desk, unless the house is claimed already.
    if (snapshot_ != nullptr && snapshot_->house_id == house && snapshot_->house_claimed) return;
    callbacks_.house_chosen(house);
}

void AuctionsPage::back_to_automatic() {
    // The same conditions that make the button visible, checked again against the snapshot held at
    // the time of the call.
    if (snapshot_ == nullptr || snapshot_->match_key.empty() || !snapshot_->match_manual) return;
    if (callbacks_.automatic_chosen) callbacks_.automatic_chosen(snapshot_->match_key);
}

}  // namespace hubui::auc
