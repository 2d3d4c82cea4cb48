// Sending a plan, taking one out, and the list of what the chosen game's plan file holds.

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QVBoxLayout>

#include "planners/plans/plan_list.h"
#include "planners/plans/plan_texts.h"
#include "ui/window/page_frame.h"
#include "ui/window/pages/send_page.h"

namespace hubui {
namespace {

// The style sheet picks a label's look by its object name; a new name takes effect once the
// label is polished again.
void restyle(QLabel* label, const QString& object_name) {
    // A label that already has the name is left alone, which spares the style work on a refresh
    // that changes nothing.
    if (label->objectName() == object_name) return;
    label->setObjectName(object_name);
    label->style()->unpolish(label);
    label->style()->polish(label);
}

}  // namespace

void SendPage::send_clicked() {
    const Target* chosen = target();
    if (chosen == nullptr || !target_character()) {
        hub::PlanSendResult refused;
        refused.text = no_character_text().toStdString();
        show_outcome(refused);
        return;
    }
    // Built anew with a fresh stamp, as the stamp makes the plan's id; the summary's preview used
    // a fixed one. A kind that gives no plan ends the click without an outcome.
    const std::optional<lw::Value> plan = plan_to_send(clock_->stamp());
    if (!plan) return;
    const lw::WowInstall& install = installs_[chosen->install];
    // The inner function borrows the install and the plan by reference, so it may run only during
    // this call. When the add-on is in use, the refusal comes back as an ordinary outcome and is
    // shown the same way.
    show_outcome(hub::unless_addon_in_use(install, static_cast<int>(chosen->flavor), [&] {
        return hub::send_plan_replacing(*fs_, install, *plan, *clock_, data_folder_);
    }));
    // Read from the file again whatever the outcome, so the list shows what the file holds and not
    // what the send reported.
    refresh_plan_list();
}

void SendPage::remove_clicked(const std::string& plan_id) {
    const Target* chosen = target();
    if (chosen == nullptr) return;
    const lw::WowInstall& install = installs_[chosen->install];
    const int game = static_cast<int>(chosen->flavor);
    show_outcome(hub::unless_addon_in_use(install, game,
                                          [&] { return hub::remove_plans(*fs_, install, game, plan_id, *clock_); }));
    // Drops the row whose button was clicked. plan_id stays good until then, because it refers to
    // the copy held by that button's connection and the button is deleted later.
    refresh_plan_list();
}

void SendPage::show_outcome(const hub::PlanSendResult& outcome) {
    outcome_->setText(QString::fromStdString(outcome.text));
    restyle(outcome_, outcome.ok ? QStringLiteral("good") : QStringLiteral("attention"));
    QStringList lines;
    for (const std::string& line : outcome.lines)
        lines.append(QString::fromStdString(line));
    const QString details = lines.join(QLatin1Char('\n'));
    details_->setText(details);
    // An outcome without lines leaves no empty label behind, nor the lines of the one before.
    details_->setVisible(!details.isEmpty());
    result_->show();
}

void SendPage::clear_outcome() {
    result_->hide();
    outcome_->clear();
    details_->clear();
}

void SendPage::refresh_plan_list() {
    for (PlanRow& row : rows_) {
        // Taken out of the layout and hidden at once, so old rows do not stand beside the new ones
        // until they are deleted.
        rows_box_->removeWidget(row.frame);
        row.frame->hide();
        // Later: the click of a row's own Remove button is still being delivered.
        row.frame->deleteLater();
    }
    // Drops just the pointers; the widgets belong to their frames, which wait for their deletion.
    rows_.clear();

    const Target* chosen = target();
    hub::PlanListView list;
    if (chosen != nullptr)
        list = hub::read_plan_list(*fs_, installs_[chosen->install], static_cast<int>(chosen->flavor));
    // Tells an empty plan file from one that is missing or could not be read: only the first may
    // show the "empty" label below, while the others show the reader's text as a warning.
    const bool understood = chosen != nullptr && list.found && list.readable;
    if (understood) {
        list_lead_->setText(QStringLiteral("Every plan in %1's plan file, in the order they were sent.")
                                .arg(QString::fromStdString(hub::plans_flavor_name(static_cast<int>(chosen->flavor)))));
        restyle(list_lead_, QStringLiteral("pageLead"));
    } else {
        list_lead_->setText(QString::fromStdString(list.text));
        restyle(list_lead_, QStringLiteral("attention"));
    }
    for (const hub::PlanListRow& entry : list.rows) {
        std::string detail = entry.kind_label + " for " + entry.character_label + ".";
        if (!entry.summary.empty()) detail += " " + entry.summary;
        add_plan_row(entry.id, entry.title, detail);
    }
    empty_->setVisible(understood && list.rows.empty());
}

void SendPage::add_plan_row(const std::string& plan_id, const std::string& title, const std::string& detail) {
    PlanRow row;
    row.plan_id = plan_id;
    // The card owns the frame and the frame owns the labels and the button, so deleting the frame
    // is enough to take the whole row away.
    row.frame = new QFrame(plans_card_);
    row.frame->setObjectName(QStringLiteral("sendRow"));
    auto* line = new QHBoxLayout(row.frame);
    line->setContentsMargins(0, 10, 0, 10);
    line->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    row.title = make_label(QString::fromStdString(title), row.frame);
    row.title->setObjectName(QStringLiteral("sendRowTitle"));
    texts->addWidget(row.title);
    row.detail = make_label(QString::fromStdString(detail), row.frame);
    row.detail->setObjectName(QStringLiteral("pageLead"));
    texts->addWidget(row.detail);
    line->addLayout(texts, 1);
    row.remove = new QPushButton(QStringLiteral("Remove"), row.frame);
    row.remove->setObjectName(QStringLiteral("quiet"));
    row.remove->setToolTip(QStringLiteral("Takes this plan out of the plan file."));
    line->addWidget(row.remove, 0, Qt::AlignVCenter);
    // The id is captured by value, since the string in rows_ goes when the list is refreshed
    // during the click.
    connect(row.remove, &QPushButton::clicked, this, [this, plan_id] { remove_clicked(plan_id); });
    rows_box_->addWidget(row.frame);
    rows_.push_back(std::move(row));
}

}  // namespace hubui
