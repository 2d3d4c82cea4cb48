// The character sheet under the list: the name and info lines, the nine tabs, and the chosen
// section's table, empty text and gold chart.

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QTableWidget>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "hub/account/account_texts.h"
#include "ui/pages/muster/gold_chart.h"
#include "ui/pages/muster/muster_cells.h"
#include "ui/pages/muster/muster_page.h"
#include "ui/pages/muster/table_fill.h"
#include "ui/theme/color_math.h"

namespace hubui::mus {
namespace {

constexpr std::int64_t seconds_per_day = 86400;
// Saved day numbers reach 1e15; their times in seconds must stay within 64 bits.
constexpr std::int64_t max_chart_day = INT64_MAX / seconds_per_day;

QString from_utf8(const std::string& text) { return QString::fromStdString(text); }

// The gold history counts whole days; the chart draws Unix seconds.
std::vector<GoldChart::Point> chart_points(const std::vector<hub::GoldPoint>& history) {
    std::vector<GoldChart::Point> points;
    points.reserve(history.size());
    for (const hub::GoldPoint& point : history) {
        // The clamp comes before the multiplication, which would otherwise overflow: day 20000
        // gives 1728000000 seconds, while day 1e15 is held at 106751991167300 and still fits.
        const std::int64_t day = std::clamp(point.day, -max_chart_day, max_chart_day);
        points.emplace_back(day * seconds_per_day, point.copper);
    }
    return points;
}

}  // namespace

// Looks the selected character up by key in the data on show, because its index can change with
// every read, and rebuilds the whole sheet from that index. With no match the name, tabs and
// section are hidden and the info line says that the pickers match nothing.
void MusterPage::show_character() {
    const hub::CharacterRecord* shown = nullptr;
    std::size_t index = 0;
    if (!selected_key_.name.empty()) {
        for (std::size_t i = 0; i < data_->characters.size(); ++i) {
            if (muster_character_key(data_->characters[i]) == selected_key_) {
                shown = &data_->characters[i];
                index = i;
                break;
            }
        }
    }
    // Without a character the old sheet is replaced too, so that a later tab click finds no
    // sections of the previous one to show.
    sheet_ = shown != nullptr ? hub::build_character_sheet(*data_, index, now()) : hub::CharacterSheet{};
    const bool has_sheet = shown != nullptr;

    name_->setText(from_utf8(sheet_.title));
    name_->setVisible(has_sheet);
    // An empty style sheet takes the previous character's class colour off the label again.
    name_->setStyleSheet(has_sheet && !sheet_.class_file.empty()
                             ? QStringLiteral("color: ") + theme::css_color(class_color(sheet_.class_file)) +
                                   QLatin1Char(';')
                             : QString());
    if (has_sheet) {
        QString info = from_utf8(sheet_.subtitle);
        if (!sheet_.last_seen_line.empty()) {
            if (!info.isEmpty()) info += QStringLiteral(". ");
            info += from_utf8(sheet_.last_seen_line);
        }
        info_->setText(info);
    } else {
        info_->setText(from_utf8(hub::muster_empty_text::pickers_match_nothing()));
    }
    tab_row_->setVisible(has_sheet);
    // Must come before show_section, which hides this line again when the section has neither note
    // nor summary.
    fresh_->setVisible(has_sheet);
    section_stack_->setVisible(has_sheet);
    if (has_sheet) show_section();
}

void MusterPage::tab_clicked(int id) {
    if (id < 0 || id >= hub::sheet_section_count) return;
    // Kept even when no sheet is on show, so the next character opens on this tab.
    current_tab_ = id;
    if (QAbstractButton* button = tabs_->button(id)) button->setChecked(true);
    if (!sheet_.sections.empty()) show_section();
}

void MusterPage::show_section() {
    // The negative test comes first, since a negative tab cast to an unsigned size would turn into
    // a huge one.
    if (current_tab_ < 0 || static_cast<std::size_t>(current_tab_) >= sheet_.sections.size()) return;
    const hub::SheetSection& section = sheet_.sections[static_cast<std::size_t>(current_tab_)];

    QString fresh = from_utf8(section.note);
    if (!section.summary.empty()) {
        if (!fresh.isEmpty()) fresh += QLatin1Char(' ');
        fresh += from_utf8(section.summary);
    }
    fresh_->setText(fresh);
    fresh_->setVisible(!fresh.isEmpty());

    // Leaving here keeps the last table and chart contents as they were; they lie on the other
    // stack page and are filled again before that page is next needed.
    if (section.rows.empty()) {
        empty_->setText(from_utf8(section.empty_text));
        section_stack_->setCurrentIndex(1);
        return;
    }
    section_stack_->setCurrentIndex(0);
    section_table_->setAccessibleName(from_utf8(section.title));
    // Turns the table's painting off until end_table_fill, so nothing between the two may return
    // early.
    begin_table_fill(section_table_);
    // Drops the old cells and header texts but not the table's dimensions, which is why both
    // counts are set anew below.
    section_table_->clear();
    const int columns = static_cast<int>(section.columns.size());
    section_table_->setColumnCount(columns);
    QStringList headers;
    for (const std::string& column : section.columns)
        headers << from_utf8(column);
    section_table_->setHorizontalHeaderLabels(headers);
    section_table_->setRowCount(static_cast<int>(section.rows.size()));
    // The column that holds the item's name in sections that list items: it gets the quality
    // colour and, at the end, the spare width.
    const int item_column = section.key == "gear" ? 1 : 0;
    for (std::size_t r = 0; r < section.rows.size(); ++r) {
        const hub::SheetRow& row = section.rows[r];
        // A row may have fewer cells than the section has columns; the remaining places stay
        // without an item.
        const int cells = std::min(columns, static_cast<int>(row.cells.size()));
        for (int c = 0; c < cells; ++c) {
            auto* item = new QTableWidgetItem(from_utf8(row.cells[static_cast<std::size_t>(c)]));
            // Only the row's last cell carries its fraction; the others get -1. In a row of three
            // cells that is column 2.
            item->setData(share_role, c == cells - 1 ? row.fraction : -1.0);
            if (c == item_column && row.item_id > 0) {
                if (const std::optional<QColor> colour = item_quality_color(row.quality)) item->setForeground(*colour);
            }
            section_table_->setItem(static_cast<int>(r), c, item);
        }
    }
    // The item-name column takes the room the others leave.
    (void)end_table_fill(section_table_, item_column);

    // Set even for a section without points, so the chart doesn't keep those of the section shown
    // before. It appears only from two points on, as one alone makes no line.
    chart_->set_points(chart_points(section.points));
    chart_->update();
    chart_->setVisible(section.points.size() >= 2);
}

}  // namespace hubui::mus
