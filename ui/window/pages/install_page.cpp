#include "ui/window/pages/install_page.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>
#include <QWidget>

#include "ui/window/page_frame.h"

namespace hubui {
namespace {

const QString kNoZip = QStringLiteral("No zip chosen yet.");
const QString kStepsToCome = QStringLiteral("The steps of an install appear here.");
const QString kNoSteps = QStringLiteral("The installer had nothing more to report.");

// flavour name + "  -  " + action: what to do where, the part that must stay readable.
QString target_action(const hub::InstallTarget& target) {
    return QString::fromStdString(target.flavor_name) + QStringLiteral("  -  ") +
           QString::fromStdString(target.action_label);
}

// A target's check box. Its text (what screen readers read) and its tool tip are always whole; a
// page narrower than the text shows the game folder cut in the middle, where two folders of one
// computer least differ, and cuts the rest at its end only when not even that fits.
class TargetBox final : public QCheckBox {
public:
    TargetBox(const hub::InstallTarget& target, QWidget* parent)
        : QCheckBox(install_target_text(target), parent),
          action_(target_action(target)),
          folder_(QString::fromStdString(target.game_folder)) {}

    // What the box shows in that many pixels of text room.
    QString shown_text(int room) const {
        const QFontMetrics metrics = fontMetrics();
        if (metrics.horizontalAdvance(text()) <= room) return text();
        const QString before = action_ + QStringLiteral("   (");
        const QString after = QStringLiteral(")");
        const int folder_room = room - metrics.horizontalAdvance(before) - metrics.horizontalAdvance(after);
        // Enough of the folder for its start and its end to show.
        if (folder_room >= metrics.averageCharWidth() * 12)
            return before + metrics.elidedText(folder_, Qt::ElideMiddle, folder_room) + after;
        return metrics.elidedText(text(), Qt::ElideRight, room);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text = shown_text(style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this).width());
        painter.drawControl(QStyle::CE_CheckBox, option);
    }

private:
    QString action_;
    QString folder_;
};

}  // namespace

QString install_target_text(const hub::InstallTarget& target) {
    return target_action(target) + QStringLiteral("   (") + QString::fromStdString(target.game_folder) +
           QStringLiteral(")");
}

QString shown_target_text(const QCheckBox* box) {
    const auto* target = dynamic_cast<const TargetBox*>(box);
    if (target == nullptr) return box->text();
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    return target->shown_text(box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width());
}

InstallPage::InstallPage(hub::Hub& hub, Actions actions, QWidget* parent)
    : hub_(hub), target_toggled_(std::move(actions.target_toggled)), page_(new QWidget(parent)) {
    QVBoxLayout* layout = make_page(
        page_, QStringLiteral("Install or update"),
        QStringLiteral("Choose the Corvane Zovor zip you downloaded. Nothing is installed until you press Install and "
                       "say yes."));
    auto* choose_row = new QHBoxLayout;
    auto* choose = new QPushButton(QStringLiteral("Choose zip..."), page_);
    choose_row->addWidget(choose);
    choose_row->addStretch();
    layout->addLayout(choose_row);

    zip_label_ = make_rich_label(kNoZip, page_);
    zip_label_->setObjectName(QStringLiteral("result"));
    layout->addWidget(zip_label_);

    auto* targets = new QWidget(page_);
    targets->setObjectName(QStringLiteral("content"));
    targets_ = new QVBoxLayout(targets);
    targets_->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(targets);

    attention_ = make_label(QString(), page_);
    attention_->setObjectName(QStringLiteral("attention"));
    layout->addWidget(attention_);

    auto* install_row = new QHBoxLayout;
    install_ = new QPushButton(QStringLiteral("Install"), page_);
    install_->setEnabled(false);
    install_row->addWidget(install_);
    install_row->addStretch();
    layout->addLayout(install_row);

    result_ = make_rich_label(QString(), page_);
    result_->setObjectName(QStringLiteral("result"));
    result_->hide();
    layout->addWidget(result_);

    steps_ = new QPlainTextEdit(page_);
    steps_->setReadOnly(true);
    steps_->setAccessibleName(QStringLiteral("Steps of the install"));
    steps_->setPlaceholderText(kStepsToCome);
    layout->addWidget(steps_, 1);

    QObject::connect(choose, &QPushButton::clicked, page_, [f = std::move(actions.choose_zip)] {
        if (f) f();
    });
    QObject::connect(install_, &QPushButton::clicked, page_, [f = std::move(actions.install)] {
        if (f) f();
    });
}

void InstallPage::refresh() {
    const std::shared_ptr<const hub::ZipState> zip = hub_.zip();
    zip_label_->setText(zip->zip_path.empty() ? kNoZip : result_html(zip->text));

    rows_.clear();
    while (QLayoutItem* item = targets_->takeAt(0)) {
        if (QWidget* box = item->widget()) {
            box->hide();
            box->deleteLater();
        }
        delete item;
    }
    if (!zip->ready) return;
    for (const hub::InstallTarget& target : zip->targets) {
        auto* box = new TargetBox(target, targets_->parentWidget());
        // The text ends with the game folder's path, which can be wider than the window: the box
        // takes the page's width and shows the path cut, rather than widening the page past the
        // window, and its tool tip shows all of it.
        box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        box->setToolTip(whole_text_tip(box->text()));
        box->setChecked(true);
        targets_->addWidget(box);
        rows_.push_back(InstallRow{box, target.game_folder, target.flavor});
        QObject::connect(box, &QCheckBox::toggled, page_, [this] {
            if (target_toggled_) target_toggled_();
        });
    }
}

std::vector<std::string> InstallPage::ticked_game_folders() const {
    std::vector<std::string> folders;
    for (const InstallRow& row : rows_) {
        if (!row.box->isChecked()) continue;
        bool known = false;
        for (const std::string& folder : folders)
            known = known || hub::Hub::same_folder(folder, row.game_folder);
        if (!known) folders.push_back(row.game_folder);
    }
    return folders;
}

std::vector<lw::Flavor> InstallPage::ticked_flavors(const std::string& game_folder) const {
    std::vector<lw::Flavor> flavors;
    for (const InstallRow& row : rows_) {
        if (row.box->isChecked() && hub::Hub::same_folder(row.game_folder, game_folder)) flavors.push_back(row.flavor);
    }
    return flavors;
}

void InstallPage::show_result(const QString& html) {
    result_->setText(html);
    result_->setVisible(!html.isEmpty());
}

void InstallPage::hide_result() { result_->hide(); }

void InstallPage::clear_steps() {
    steps_->clear();
    steps_->setPlaceholderText(kStepsToCome);
}

void InstallPage::show_steps(const QString& text) {
    steps_->setPlainText(text);
    steps_->setPlaceholderText(kNoSteps);
}

}  // namespace hubui
