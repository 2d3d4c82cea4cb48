// Reading the saved files on the page's runner and showing what the read gave.

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>
#include <utility>

#include "hub/account/account_texts.h"
#include "ui/pages/common/wrapped_label.h"
#include "ui/pages/muster/gold_lines.h"
#include "ui/pages/muster/muster_page.h"

namespace hubui::mus {
namespace {

// Fills a picker with (value, label) entries and keeps the entry that was chosen when it is still
// offered, else the first. The caller holds the page's filling flag.
void fill_picker(QComboBox* picker, const std::vector<hub::FilterItem>& items) {
    const QString chosen = picker->currentData().toString();
    picker->clear();
    int keep = 0;
    for (const hub::FilterItem& item : items) {
        const QString value = QString::fromStdString(item.value);
        if (value == chosen) keep = picker->count();
        picker->addItem(QString::fromStdString(item.label), value);
    }
    picker->setCurrentIndex(picker->count() > 0 ? keep : -1);
}

}  // namespace

void MusterPage::refresh(bool force) {
    // The window disables its pages while one of its jobs may replace the Hub's game scan.
    if (!isEnabled()) return;
    if (runner_->busy() || held_) {
        rerun_ = true;
        rerun_forced_ = rerun_forced_ || force;
        return;
    }
    auto result = std::make_shared<MusterReadResult>();
    std::vector<lw::WowFlavor> installs = hub::muster_installs(hub_.scan()->games);
    lw::IFileSystem* fs = hub_.setup.fs;
    const bool forced = force || !has_data_;
    // The gold lines' label as it is now, for the worker to measure new lines in.
    WrappedLabel::Sizing lines;
    if (gold_lines_label_ != nullptr) lines = gold_lines_label_->sizing_for(total_lines_->text(), gold_lines_width());
    // The list's rows for the pickers as they are: sorting 2,000 characters is work for the worker
    // too.
    hub::MusterFilter filter = current_filters();
    const double at = now();
    status_->setText(QStringLiteral("Reading the saved files..."));
    const hub::JobStart started = runner_->start(
        [result, installs = std::move(installs), fs, forced, previous = signature_, lines = std::move(lines),
         filter = std::move(filter), at] {
            read_muster_data(fs, installs, forced, previous, *result);
            if (!result->data) return;
            result->gold_lines = measure_gold_lines(lines, *result->data);
            result->rows = ReadyRows{filter, hub::character_rows(*result->data, filter, at)};
        },
        [this, result] { refresh_done(result); });
    if (!started) status_->clear();
}

int MusterPage::gold_lines_width() const {
    // The label spans the page's layout, and the page its parent (the window's page stack), which
    // may not have laid it out yet when it is first shown.
    const int page = parentWidget() != nullptr ? parentWidget()->contentsRect().width() : width();
    const QMargins margins = layout()->contentsMargins();
    return std::max(0, page - margins.left() - margins.right());
}

void MusterPage::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (first_frame_ != nullptr && first_frame_->isActive() && !first_frame_painted_) {
        first_frame_painted_ = true;
        // A timer, not a queued call: a queued call would run before the window's own timers, in
        // the same wait as the first frame.
        first_frame_->start(0);
    }
}

void MusterPage::first_frame_shown() {
    if (held_) refresh_done(std::exchange(held_, nullptr));
}

void MusterPage::refresh_done(const std::shared_ptr<MusterReadResult>& result) {
    if (first_frame_ != nullptr && first_frame_->isActive()) {
        held_ = result;
        return;
    }
    status_->clear();
    if (!result->unchanged && result->data) {
        signature_ = result->signature;
        apply_muster_data(result->data, result->gold_lines ? &*result->gold_lines : nullptr,
                          result->rows ? &*result->rows : nullptr);
    } else if (has_data_) {
        // The data on show still lacks the files it could not read; the line keeps saying so.
        status_->setText(QString::fromStdString(hub::muster_unreadable_text(data_->read_errors.size())));
    }
    if (rerun_) {
        const bool forced = rerun_forced_;
        rerun_ = false;
        rerun_forced_ = false;
        refresh(forced);
    }
}

void MusterPage::apply_muster_data(std::shared_ptr<const hub::MusterData> data, const MeasuredLines* measured,
                                   const ReadyRows* rows) {
    data_ = std::move(data);
    has_data_ = true;
    status_->setText(QString::fromStdString(hub::muster_unreadable_text(data_->read_errors.size())));
    const bool any = !data_->characters.empty();
    for (QWidget* input : {static_cast<QWidget*>(game_), static_cast<QWidget*>(realm_), static_cast<QWidget*>(faction_),
                           static_cast<QWidget*>(search_)})
        input->setEnabled(any);
    if (!any) {
        nothing_->setText(QString::fromStdString(data_->folders_read > 0 ? hub::muster_empty_text::no_characters()
                                                                         : hub::muster_empty_text::game_not_found()));
        main_stack_->setCurrentIndex(1);
        totals_->hide();
        total_lines_->hide();
        return;
    }
    main_stack_->setCurrentIndex(0);
    filling_ = true;
    fill_picker(game_, hub::game_filter_items(*data_));
    fill_picker(realm_, hub::realm_filter_items(*data_));
    fill_picker(faction_, hub::faction_filter_items(*data_));
    filling_ = false;
    show_totals(measured);
    // A picker whose choice the new data no longer offers chose another one.
    if (rows != nullptr && rows->filter == current_filters()) {
        fill_character_list(rows->rows);
    } else {
        fill_character_list();
    }
    show_found();
}

}  // namespace hubui::mus
