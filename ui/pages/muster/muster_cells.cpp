#include "ui/pages/muster/muster_cells.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QSet>
#include <QTableWidget>

#include <algorithm>
#include <array>
#include <cmath>

#include "ui/theme/colors.h"

namespace hubui::mus {
namespace {

struct ClassShade {
    std::string_view token;
    double red;
    double green;
    double blue;
};

// The game's own class colours, as fractions of full intensity.
constexpr std::array<ClassShade, 13> class_shades = {{
    {"WARRIOR", 0.78, 0.61, 0.43},
    {"PALADIN", 0.96, 0.55, 0.73},
    {"HUNTER", 0.67, 0.83, 0.45},
    {"ROGUE", 1.0, 0.96, 0.41},
    {"PRIEST", 1.0, 1.0, 1.0},
    {"SHAMAN", 0.0, 0.44, 0.87},
    {"MAGE", 0.25, 0.78, 0.92},
    {"WARLOCK", 0.53, 0.53, 0.93},
    {"DRUID", 1.0, 0.49, 0.04},
    {"MONK", 0.0, 1.0, 0.6},
    {"DEMONHUNTER", 0.64, 0.19, 0.79},
    {"DEATHKNIGHT", 0.77, 0.12, 0.23},
    {"EVOKER", 0.2, 0.58, 0.5},
}};

int byte_of(double fraction) { return static_cast<int>(std::lround(fraction * 255.0)); }

}  // namespace

SortItem::SortItem(const QString& text) : QTableWidgetItem(text) {}

SortItem::SortItem(const QString& text, double number) : QTableWidgetItem(text), number_(number), has_number_(true) {}

SortItem::~SortItem() = default;

bool SortItem::operator<(const QTableWidgetItem& other) const {
    const auto* sortable = dynamic_cast<const SortItem*>(&other);
    if (sortable != nullptr && has_number_ && sortable->has_number_) return number_ < sortable->number_;
    return text().compare(other.text(), Qt::CaseInsensitive) < 0;
}

ShareDelegate::~ShareDelegate() = default;

void ShareDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    const QVariant value = index.data(share_role);
    if (!value.isValid()) return;
    bool ok = false;
    const double share = value.toDouble(&ok);
    if (!ok || !(share >= 0)) return;
    const QRect cell = option.rect;
    const int width = cell.width() < 15 ? 0 : cell.width() - 14;
    const QRect track(cell.left() + 7, cell.bottom() - 4, width, 3);
    painter->save();
    painter->fillRect(track, theme::slotBottom);
    const int filled = static_cast<int>(std::lround(std::min(share, 1.0) * track.width()));
    painter->fillRect(QRect(track.left(), track.top(), filled, track.height()), theme::accentDark);
    painter->restore();
}

QColor class_color(std::string_view class_token) {
    for (const ClassShade& shade : class_shades) {
        if (shade.token == class_token) return QColor(byte_of(shade.red), byte_of(shade.green), byte_of(shade.blue));
    }
    return theme::text;
}

std::optional<QColor> item_quality_color(int quality) {
    switch (quality) {
        case 0:
            return QColor(158, 158, 158);
        case 2:
            return QColor(31, 255, 0);
        case 3:
            return QColor(0, 112, 222);
        case 4:
            return QColor(163, 54, 237);
        default:
            break;
    }
    if (quality >= 5) return QColor(255, 128, 0);
    return std::nullopt;
}

void begin_table_fill(QTableWidget* table) {
    table->setUpdatesEnabled(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

namespace {

// The width the column's cells need: the view's own size hint of the few texts widest by the
// font's advance, each text measured once.
int cells_width(QTableWidget* table, int column, const QFontMetrics& metrics) {
    std::array<std::pair<int, int>, 3> widest{};  // (advance, row + 1), widest first; row 0: none
    QSet<QString> seen;
    for (int r = 0; r < table->rowCount(); ++r) {
        const QTableWidgetItem* item = table->item(r, column);
        if (item == nullptr) continue;
        const QString text = item->text();
        if (seen.contains(text)) continue;
        seen.insert(text);
        const std::pair<int, int> entry{metrics.horizontalAdvance(text), r + 1};
        if (widest.back().second != 0 && entry.first <= widest.back().first) continue;
        widest.back() = entry;
        std::sort(widest.begin(), widest.end(), [](const auto& a, const auto& b) {
            if (a.second == 0 || b.second == 0) return a.second != 0;
            return a.first > b.first;
        });
    }
    int width = 0;
    for (const auto& [advance, row] : widest) {
        if (row != 0) width = std::max(width, table->sizeHintForIndex(table->model()->index(row - 1, column)).width());
    }
    return width;
}

}  // namespace

void fit_header_text(QTableWidget* table, int column, int cells) {
    QHeaderView* header = table->horizontalHeader();
    const int width = std::max(cells, header->sectionSizeHint(column));
    header->setSectionResizeMode(column, QHeaderView::Fixed);
    header->resizeSection(column, std::clamp(width, header->minimumSectionSize(), header->maximumSectionSize()));
}

std::vector<int> end_table_fill(QTableWidget* table, int stretched) {
    table->ensurePolished();
    const QFontMetrics metrics(table->font());
    std::vector<int> widths(static_cast<std::size_t>(std::max(0, table->columnCount())), 0);
    for (int c = 0; c < table->columnCount(); ++c) {
        if (c == stretched) {
            table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
            continue;
        }
        widths[static_cast<std::size_t>(c)] = cells_width(table, c, metrics);
        fit_header_text(table, c, widths[static_cast<std::size_t>(c)]);
    }
    table->setUpdatesEnabled(true);
    return widths;
}

void setup_muster_table(QTableWidget* table) {
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setAlternatingRowColors(true);
    table->setShowGrid(false);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(26);
    table->horizontalHeader()->setHighlightSections(false);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

}  // namespace hubui::mus
