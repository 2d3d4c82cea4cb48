/*
 * Gives the muster tables their shared behaviour: how cells compare, how a share is drawn beneath
 * a cell's text, and which colours and view settings they use. A table gets its settings from
 * setup_muster_table, and its fill code then stores values in the cells under the item roles.
 * ShareDelegate reads share_role back at each paint, so a cell without that role looks like an
 * ordinary one.
 */
#include "ui/pages/muster/muster_cells.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableWidget>

#include <algorithm>
#include <array>
#include <cmath>

#include "ui/theme/colors.h"
#include "ui/theme/item_qualities.h"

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

// Rounds to the nearest step instead of cutting off: 0.61 * 255 is 155.55 and gives 156.
int byte_of(double fraction) { return static_cast<int>(std::lround(fraction * 255.0)); }

}  // namespace

SortItem::SortItem(const QString& text) : QTableWidgetItem(text) {}

SortItem::SortItem(const QString& text, double number) : QTableWidgetItem(text), number_(number), has_number_(true) {}

SortItem::~SortItem() = default;

// A number counts only when both cells have one. A numbered cell next to a plain one is compared
// by text, so a column should be numbered throughout or not at all.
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
    // Written as a negated comparison so that NaN is turned away together with the negative
    // shares.
    if (!ok || !(share >= 0)) return;
    const QRect cell = option.rect;
    // Leaves 7 px free on either side; a cell under 15 px gets an empty track, not a negative
    // width. A cell of 100 px has a track of 86 px, and a share of 0.5 fills 43 of them.
    const int width = cell.width() < 15 ? 0 : cell.width() - 14;
    const QRect track(cell.left() + 7, cell.bottom() - 4, width, 3);
    painter->save();
    painter->fillRect(track, theme::slotBottom);
    // The cap keeps a share above 1 from painting past the track's end.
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
    // The qualities above legendary are drawn as legendary here.
    return theme::item_quality_colour(quality >= 5 ? 5 : quality);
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
