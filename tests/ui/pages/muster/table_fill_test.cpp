// The column widths a muster table gets once per fill: those a header that sizes its sections to
// their contents gives, over every row, for texts whose widths the quick bound must not misjudge.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableWidget>

#include <climits>
#include <random>

#include "ui/pages/muster/muster_cells.h"
#include "ui/pages/muster/table_fill.h"
#include "ui/theme/fonts.h"

namespace hubui::mus {
namespace {

// Names of letters that kern ("AV", "To", "Wa", "ff"), digits and marks, a few accented and a few
// from other scripts, and one long name; the same texts more than once.
QString random_text(std::mt19937& random) {
    static const QStringList pieces = {"A", "V", "To", "Wa", "ff", "fi", "j",      "l",  "ij", "W",
                                       "M", "i", "1",  "0",  ",",  ".",  "g ",     "s ", "c",  "é",
                                       "Å", "ß", "Ж",  "ω",  "漢", "字", "\u2014", "y",  "Ty", "LT"};
    QString text;
    const int length = 1 + static_cast<int>(random() % 9);
    for (int i = 0; i < length; ++i)
        text += pieces[static_cast<int>(random() % static_cast<unsigned>(pieces.size()))];
    return text;
}

// A shown muster table with these columns.
void show_table(QTableWidget& table, const QStringList& headers) {
    setup_muster_table(&table);
    table.resize(1200, 400);
    table.setColumnCount(static_cast<int>(headers.size()));
    table.setHorizontalHeaderLabels(headers);
    table.show();
}

TEST(TableFill, ColumnsAreAsWideAsTheHeaderWouldSizeThemToTheirContents) {
    std::mt19937 random(7);
    QTableWidget table;
    show_table(table, {"Name", "A much longer header than any cell", "Gold", "Last"});
    begin_table_fill(&table);
    table.setRowCount(3000);
    for (int r = 0; r < table.rowCount(); ++r) {
        table.setItem(r, 0, new SortItem(random_text(random)));
        table.setItem(r, 1, new SortItem(QString::number(r % 7)));
        table.setItem(r, 2, new SortItem(QString::number(random() % 100000) + "g " + QString::number(r % 100) + "s"));
    }
    table.setItem(2999, 0, new SortItem("Wawawawawawawawawa AVAVAVAV ffffff"));
    const std::vector<int> cells = end_table_fill(&table, 3);
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[3], 0);
    QHeaderView* header = table.horizontalHeader();
    EXPECT_EQ(header->sectionResizeMode(3), QHeaderView::Stretch);
    std::vector<int> ours;
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(header->sectionResizeMode(c), QHeaderView::Fixed);
        ours.push_back(header->sectionSize(c));
    }
    // The header's own sizing, over every row.
    header->setResizeContentsPrecision(-1);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(ours[static_cast<std::size_t>(c)], header->sectionSize(c)) << c;
    }
}

TEST(TableFill, TheQuickBoundIsNeverBelowTheMeasuredAdvance) {
    std::mt19937 random(11);
    std::vector<QFont> fonts = {QFont()};
    for (const theme::FontRole role : {theme::FontRole::body, theme::FontRole::semi, theme::FontRole::label}) {
        for (const int px : {11, 12, 13, 14, 16})
            fonts.push_back(theme::theme_font(role, px));
    }
    for (const QFont& font : fonts) {
        SCOPED_TRACE(font.toString().toStdString());
        const QFontMetrics metrics(font);
        const AdvanceBound bound(metrics);
        for (int i = 0; i < 5000; ++i) {
            const QString text = random_text(random);
            const int advance = metrics.horizontalAdvance(text);
            ASSERT_GE(bound.of(text), advance) << text.toStdString();
        }
        EXPECT_EQ(bound.of(QString::fromUtf8("Ж")), INT_MAX);
        EXPECT_EQ(bound.of(QString()), 1);
    }
}

// Amounts and times: many texts of a few characters, all of about one width.
QString amount_text(std::mt19937& random) {
    const auto grouped = [](unsigned value) {
        QString text = QString::number(value);
        for (qsizetype i = text.size() - 3; i > 0; i -= 3)
            text.insert(i, QLatin1Char(','));
        return text;
    };
    switch (random() % 4) {
        case 0:
            return grouped(static_cast<unsigned>(random() % 250000)) + "g " + QString::number(random() % 100) + "s " +
                   QString::number(random() % 100) + "c";
        case 1:
            return "-" + grouped(static_cast<unsigned>(random() % 9000)) + "g";
        case 2:
            return QString::number(random() % 400) + "d " + QString::number(random() % 24) + "h";
        default:
            return "ffi fl " + QString::number(random() % 1000) + " AV To";
    }
}

TEST(TableFill, TheBoundOfTextsOfLearnedCharactersIsNeverBelowTheirAdvance) {
    std::mt19937 random(13);
    const std::vector<char16_t> alphabet = {u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7',     u'8',
                                            u'9', u',', u' ', u'g', u's', u'c', u'-', u'd',     u'h',
                                            u'f', u'i', u'l', u'A', u'V', u'T', u'o', u'\u00E9'};
    for (const theme::FontRole role : {theme::FontRole::body, theme::FontRole::semi, theme::FontRole::label}) {
        for (const int px : {11, 12, 13, 14, 16}) {
            const QFont font = theme::theme_font(role, px);
            SCOPED_TRACE(font.toString().toStdString());
            const QFontMetrics metrics(font);
            AdvanceBound bound(metrics);
            const AdvanceBound quick(metrics);
            bound.learn_pairs(alphabet);
            for (int i = 0; i < 3000; ++i) {
                const QString text = amount_text(random);
                ASSERT_GE(bound.of(text), metrics.horizontalAdvance(text)) << text.toStdString();
                ASSERT_LE(bound.of(text), quick.of(text)) << text.toStdString();
            }
            // Characters it did not learn keep the quick bound.
            EXPECT_EQ(bound.of(QStringLiteral("12g Zz")), quick.of(QStringLiteral("12g Zz")));
            EXPECT_EQ(bound.of(QString::fromUtf8("12g Ж")), INT_MAX);
        }
    }
}

TEST(TableFill, ColumnsOfAmountsAreAsWideAsTheHeaderWouldSizeThemAgainAndInAnotherFont) {
    std::mt19937 random(17);
    QTableWidget table;
    show_table(table, {"Gold", "Played"});
    TextAdvances kept;
    const auto fill_and_compare = [&] {
        begin_table_fill(&table);
        table.setRowCount(2500);
        for (int r = 0; r < table.rowCount(); ++r) {
            table.setItem(r, 0, new SortItem(amount_text(random)));
            table.setItem(r, 1, new SortItem(amount_text(random)));
        }
        (void)end_table_fill(&table, -1, &kept);
        QHeaderView* header = table.horizontalHeader();
        const std::vector<int> ours = {header->sectionSize(0), header->sectionSize(1)};
        header->setResizeContentsPrecision(-1);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        EXPECT_EQ(ours[0], header->sectionSize(0));
        EXPECT_EQ(ours[1], header->sectionSize(1));
    };
    fill_and_compare();
    // Filled again: the texts measured before are taken as they were.
    const std::mt19937 again = random;
    fill_and_compare();
    random = again;
    fill_and_compare();
    // The same texts in a larger font.
    table.setStyleSheet(QStringLiteral("QTableWidget { font-size: 17px; }"));
    random = again;
    fill_and_compare();
}

TEST(TableFill, AdvancesAreKeptForTheirOwnFontOnly) {
    const QFont small = theme::theme_font(theme::FontRole::body, 12);
    const QFont large = theme::theme_font(theme::FontRole::body, 18);
    TextAdvances kept;
    const QString text = QStringLiteral("12,345g 67s 89c");
    EXPECT_EQ(kept.known(small, text), -1);
    EXPECT_EQ(kept.of(small, QFontMetrics(small), text), QFontMetrics(small).horizontalAdvance(text));
    EXPECT_EQ(kept.known(small, text), QFontMetrics(small).horizontalAdvance(text));
    EXPECT_EQ(kept.known(large, text), -1);
    EXPECT_EQ(kept.of(large, QFontMetrics(large), text), QFontMetrics(large).horizontalAdvance(text));
    EXPECT_EQ(kept.known(small, text), -1);
}

TEST(TableFill, AHeaderTextThatGrowsWidensItsColumn) {
    QTableWidget table(2, 2);
    setup_muster_table(&table);
    table.setHorizontalHeaderLabels({"Gold", "Name"});
    table.setItem(0, 0, new SortItem("1g"));
    table.setItem(1, 0, new SortItem("2g"));
    begin_table_fill(&table);
    const std::vector<int> cells = end_table_fill(&table, -1);
    const int before = table.horizontalHeader()->sectionSize(0);
    table.setHorizontalHeaderLabels({"Gold \u25B2 with a long note", "Name"});
    fit_header_text(&table, 0, cells[0]);
    EXPECT_GT(table.horizontalHeader()->sectionSize(0), before);
    EXPECT_EQ(table.horizontalHeader()->sectionSize(0), table.horizontalHeader()->sectionSizeHint(0));
}

}  // namespace
}  // namespace hubui::mus
