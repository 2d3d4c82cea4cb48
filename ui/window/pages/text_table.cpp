#include "ui/window/pages/text_table.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QSet>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "ui/pages/common/advance_bound.h"
#include "ui/window/pages/text_table_model.h"
#include "ui/window/window_helpers.h"

namespace hubui {

namespace {

// The least width that holds the text in two lines: the wider half of the best break. The text
// layout breaks a line after a blank and wherever the line-break rules allow ("backup-" over
// "failed", after a zero-width space); a line's trailing blanks take no room. A text without a
// break keeps its whole width.
int two_line_advance(const QString& text, const QFontMetrics& metrics) {
    int best = metrics.horizontalAdvance(text);
    const auto try_break = [&](qsizetype at) {
        if (at <= 0 || at >= text.size()) return;
        qsizetype end = at;
        while (end > 0 && text.at(end - 1).isSpace())
            --end;
        const int wider = std::max(metrics.horizontalAdvance(text.left(end)), metrics.horizontalAdvance(text.mid(at)));
        best = std::min(best, wider);
    };
    for (qsizetype at = text.indexOf(QLatin1Char(' ')); at >= 0; at = text.indexOf(QLatin1Char(' '), at + 1))
        try_break(at + 1);
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    for (qsizetype at = breaks.toNextBoundary(); at > 0 && at < text.size(); at = breaks.toNextBoundary())
        try_break(at);
    return best;
}

// Rounding in the text layout must not push a word onto a third line.
constexpr int wrap_slack = 2;

}  // namespace

TextTable::TextTable(TextTableModel* model, QWidget* parent) : QTableView(parent), model_(model) {
    model_->setParent(this);
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrap(true);
    setTextElideMode(Qt::ElideRight);
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int column = 0; column < measured_columns; ++column)
        horizontalHeader()->setSectionResizeMode(column, QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(measured_columns, QHeaderView::Stretch);
    // After the view's own handling of the reset, so the header has its sections.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { fit_columns(); });
    fit_rows();
    fit_columns();
}

int TextTable::row_height() const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay;
    QStringList lines;
    for (int i = 0; i < lines_; ++i)
        lines << QStringLiteral("Xg");
    // The separator the item delegate makes of a line break, which the style's layout breaks at.
    option.text = lines.join(QChar(QChar::LineSeparator));
    const QSize size = style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this);
    return size.height() + (showGrid() ? 1 : 0);
}

bool TextTable::text_is_cut(const QModelIndex& index) const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    return item_text_is_cut(this, index, option, wordWrap());
}

QString TextTable::tool_tip(const QModelIndex& index) const {
    if (!index.isValid()) return {};
    const QString own = index.data(Qt::ToolTipRole).toString();
    if (!text_is_cut(index)) return own;
    QString tip =
        QStringLiteral("<span>") + index.data(Qt::DisplayRole).toString().toHtmlEscaped() + QStringLiteral("</span>");
    if (!own.isEmpty()) tip += QStringLiteral("<br>") + own;
    return tip;
}

bool TextTable::event(QEvent* event) {
    const bool handled = QTableView::event(event);
    switch (event->type()) {
        case QEvent::Polish:
        case QEvent::FontChange:
        case QEvent::StyleChange:
            // The style sheet's padding and the font decide both sizes.
            fit_rows();
            fit_columns();
            break;
        case QEvent::Show:
            // Sized while it was hidden, with no room to go by.
            fit_to_room();
            break;
        default:
            break;
    }
    return handled;
}

bool TextTable::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Resize) {
        const bool handled = QTableView::viewportEvent(event);
        fit_to_room();
        return handled;
    }
    if (event->type() != QEvent::ToolTip) return QTableView::viewportEvent(event);
    return answer_item_tool_tip(this, event, [this](const QModelIndex& index) { return tool_tip(index); });
}

void TextTable::fit_rows() {
    const int height = row_height();
    if (verticalHeader()->minimumSectionSize() > height) verticalHeader()->setMinimumSectionSize(height);
    verticalHeader()->setDefaultSectionSize(height);
}

void TextTable::fit_columns() {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QFontMetrics metrics(option.font);
    const int space = metrics.horizontalAdvance(QLatin1Char(' '));
    const int rows = model_->rowCount();
    // One bound for the three columns: the pairs it learned for one hold for the next.
    AdvanceBound bounds(metrics);
    for (int column = 0; column < measured_columns; ++column) {
        // Texts repeat down a column (names, games, kinds): each counts once, at its first row.
        // Only the texts whose bound could reach the widest are measured whole: a column of
        // thousands of times or names holds few of them.
        QSet<QString> seen;
        std::vector<std::pair<int, int>> candidates;  // (bound, row), one per distinct text
        Alphabet alphabet;
        for (int row = 0; row < rows; ++row) {
            const QString& text = model_->text(row, column);
            if (seen.contains(text)) continue;
            seen.insert(text);
            alphabet.add(text);
            candidates.emplace_back(0, row);
        }
        bounds.learn_pairs_for(alphabet.characters(), candidates.size());
        for (auto& [bound, row] : candidates)
            bound = bounds.of(model_->text(row, column));
        std::sort(candidates.begin(), candidates.end(), std::greater<>());
        std::vector<std::pair<int, int>> by_width;  // (advance, row) of the texts measured
        std::size_t next = 0;
        int widest_so_far = -1;
        // A text whose bound is no more than the widest measured cannot be wider: the times of a
        // column are often all of one width.
        for (; next < candidates.size() && candidates[next].first > widest_so_far; ++next) {
            const int row = candidates[next].second;
            by_width.emplace_back(metrics.horizontalAdvance(model_->text(row, column)), row);
            widest_so_far = std::max(widest_so_far, by_width.back().first);
        }
        if (!by_width.empty()) {
            // The widest text in two lines rules out every text too narrow to need more; those
            // that might are measured too, so the walk below sees what measuring all would show.
            const int widest_row = std::max_element(by_width.begin(), by_width.end())->second;
            const int first_two_lines = two_line_advance(model_->text(widest_row, column), metrics);
            for (; next < candidates.size() && (candidates[next].first - space) / 2 > first_two_lines; ++next) {
                const int row = candidates[next].second;
                by_width.emplace_back(metrics.horizontalAdvance(model_->text(row, column)), row);
            }
            std::sort(by_width.begin(), by_width.end(), std::greater<>());
        }
        const int heading = horizontalHeader()->sectionSizeHint(column);
        int full = heading;
        int wrapped = heading;
        if (!by_width.empty()) {
            const auto [widest, widest_row] = by_width.front();
            const QSize cell = itemDelegate()->sizeHint(option, model_->index(widest_row, column));
            const int margins = cell.width() - widest + (showGrid() ? 1 : 0);
            full = std::max(full, cell.width() + (showGrid() ? 1 : 0));
            // Widest first; a text cannot need less than half its width (less the blank it breaks
            // at) in two lines, so the walk stops as soon as no narrower text can need more.
            int two_lines = 0;
            for (const auto& [advance, row] : by_width) {
                if ((advance - space) / 2 > two_lines) {
                    two_lines = std::max(two_lines, two_line_advance(model_->text(row, column), metrics));
                } else {
                    break;
                }
            }
            wrapped = std::min(full, std::max(wrapped, two_lines + margins + wrap_slack));
        }
        full_[static_cast<std::size_t>(column)] = full;
        wrapped_[static_cast<std::size_t>(column)] = wrapped;
    }
    fit_to_room();
}

void TextTable::fit_to_room() {
    int full = 0;
    int wrapped = 0;
    for (int column = 0; column < measured_columns; ++column) {
        full += full_width(column);
        wrapped += wrapped_width(column);
    }
    // A table that is not shown has no room yet: it has its full widths until it is.
    const int room = viewport()->width();
    double share = 1.0;
    if (isVisible() && full + readable_column_width > room && full > wrapped) {
        // The columns give up room in step, each down to its two-line width at most.
        share = std::clamp(static_cast<double>(room - readable_column_width - wrapped) / (full - wrapped), 0.0, 1.0);
    }
    int taken = 0;
    for (int column = 0; column < measured_columns; ++column) {
        const int width =
            wrapped_width(column) + static_cast<int>((full_width(column) - wrapped_width(column)) * share);
        if (horizontalHeader()->sectionSize(column) != width) horizontalHeader()->resizeSection(column, width);
        taken += width;
    }
    const int lines = isVisible() && room - taken < readable_column_width ? narrow_text_lines : text_lines;
    if (lines != lines_) {
        lines_ = lines;
        fit_rows();
    }
}

int TextTable::full_width(int column) const { return full_[static_cast<std::size_t>(column)]; }

int TextTable::wrapped_width(int column) const { return wrapped_[static_cast<std::size_t>(column)]; }

}  // namespace hubui
