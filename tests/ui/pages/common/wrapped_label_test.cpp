// The wrapped label gives every size a QLabel gives for the same text, font, style and margins (so
// a page lays out exactly as before), and measures a text only once per width while it stays.

#include "ui/pages/common/wrapped_label.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <thread>
#include <vector>

#include "ui/pages/common/page_label.h"
#include "ui/theme/fonts.h"
#include "ui/theme/style_sheets.h"
#include "ui/theme/tokens.h"

namespace hubui {
namespace {

// The theme's sheet with the kinds of rules the pages give their labels: another font and size,
// a card with a border and padding.
QString sheet() {
    return theme::expand_tokens(theme::base_style_sheet() +
                                QStringLiteral("\nQLabel#head { @font.semi@ font-size: @px.heading@px; }"
                                               "\nQLabel#note { font-size: @px.note@px; }"
                                               "\nQLabel#card { background: @cardFill@; border: @line@px "
                                               "solid @hairline@; border-radius: @r.card@px; padding: "
                                               "@pad@px; }"));
}

// The Muster page's gold lines for many realms: no-break spaces inside a line, four blanks
// between lines.
QString gold_lines(int count) {
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        lines << QStringLiteral("WoW Forever · Realm %1 · %2: %3g %4s 5c (%5 characters)")
                     .arg(i)
                     .arg(i % 2 ? QStringLiteral("Horde") : QStringLiteral("Alliance"))
                     .arg(i * 7919 % 100000)
                     .arg(i % 100)
                     .arg(1 + i % 12)
                     .replace(QLatin1Char(' '), QChar(0x00A0));
    }
    return lines.join(QStringLiteral("    "));
}

const std::vector<QString>& texts() {
    static const std::vector<QString> all = {
        QStringLiteral("Muster"),
        QStringLiteral("Every character Corvane Zovor has saved, on Classic and WoW Forever. Nothing here is live: "
                       "bags, gear, gold, professions, skills and reputation are as of each character's last logout."),
        gold_lines(3),
        gold_lines(208),
        QStringLiteral("Two paragraphs.\nThe second one after a line break,\n\nand a third after an empty line."),
        QStringLiteral("Tabs\tbetween\twords and a word much longer than any width: "
                       "Pneumonoultramicroscopicsilicovolcanoconiosis"),
        QStringLiteral("<b>Bold</b> Ring & <img src=x> taken as written"),
        QString::fromUtf8("Кольцо силы, 漢字の名前 and ω-realm names from other scripts"),
        QStringLiteral("   leading and trailing blanks   "),
    };
    return all;
}

// Rich texts as the window's pages show them: a bold headline over lines, coloured spans, a
// paragraph aligned right, a long result.
const std::vector<QString>& rich_texts() {
    static const std::vector<QString> all = {
        QStringLiteral("<b>Account ACCT1</b><br>Brom <span style='color:#9aa5b2; font-size:11px;'>(Stonereach)</span>, "
                       "Alice <span style='color:#9aa5b2;'>(Mirage Raceway)</span>"),
        QStringLiteral("<b>Auction prices for WoW Forever: looking...</b><br>Market prices for the items in your bags "
                       "come from the price server once an hour; the last were fetched at 14:02 and cover 21,337 "
                       "items.<br>Nothing is sent about you or your characters."),
        QStringLiteral("<p>First paragraph.</p><p align='right'>A paragraph aligned right that runs long enough "
                       "to wrap onto a second line at a narrow width.</p>"),
        QStringLiteral("<b>Installed.</b><br>") + gold_lines(12).toHtmlEscaped(),
    };
    return all;
}

const std::vector<int> widths = {-1, 0, 1, 37, 120, 333, 716, 955, 1136, QWIDGETSIZE_MAX};

struct LabelSetup {
    const char* name;
    void (*apply)(QLabel*);
};

const std::vector<LabelSetup> setups = {
    {"plain", [](QLabel*) {}},
    {"head", [](QLabel* l) { l->setObjectName(QStringLiteral("head")); }},
    {"note", [](QLabel* l) { l->setObjectName(QStringLiteral("note")); }},
    {"card", [](QLabel* l) { l->setObjectName(QStringLiteral("card")); }},
    {"framed", [](QLabel* l) { l->setFrameStyle(QFrame::Box | QFrame::Plain); }},
    {"indent and margin",
     [](QLabel* l) {
         l->setIndent(9);
         l->setMargin(3);
     }},
    {"centred, at least 150 wide",
     [](QLabel* l) {
         l->setAlignment(Qt::AlignCenter);
         l->setMinimumWidth(150);
     }},
    {"minimum size",
     [](QLabel* l) {
         l->setMinimumSize(80, 60);
         l->setContentsMargins(4, 5, 6, 7);
     }},
};

// A label as the pages make theirs: plain text, wrapped, selectable.
template <typename Label>
Label* page_style(Label* label, const QString& text) {
    label->setText(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// A label as the window's pages make their rich ones: rich text, wrapped, selectable.
template <typename Label>
Label* rich_style(Label* label, const QString& text) {
    page_style(label, QString());
    label->setTextFormat(Qt::RichText);
    label->setText(text);
    return label;
}

// A label made as the pages make their rich or their plain ones.
template <typename Label>
Label* styled(Label* label, const QString& text, bool rich) {
    return rich ? rich_style(label, text) : page_style(label, text);
}

void expect_same_sizes(const QLabel& reference, const WrappedLabel& ours) {
    EXPECT_EQ(ours.sizeHint(), reference.sizeHint());
    EXPECT_EQ(ours.minimumSizeHint(), reference.minimumSizeHint());
    for (const int width : widths)
        EXPECT_EQ(ours.heightForWidth(width), reference.heightForWidth(width)) << "width " << width;
}

class WrappedLabelTest : public ::testing::Test {
protected:
    WrappedLabelTest() { parent.setStyleSheet(sheet()); }
    QWidget parent;
};

TEST_F(WrappedLabelTest, GivesTheSizesOfAQLabel) {
    for (const LabelSetup& setup : setups) {
        for (const QString& text : texts()) {
            SCOPED_TRACE(std::string(setup.name) + ": " + text.left(40).toStdString());
            auto* reference = page_style(new QLabel(&parent), text);
            auto* ours = page_style(new WrappedLabel(&parent), text);
            setup.apply(reference);
            setup.apply(ours);
            ours->ensurePolished();
            // Measured in the fonts the program ships.
            EXPECT_EQ(ours->font().family(), theme::theme_font(theme::FontRole::body, 13).family());
            expect_same_sizes(*reference, *ours);
            delete reference;
            delete ours;
        }
    }
}

TEST_F(WrappedLabelTest, GivesTheSizesOfAQLabelForRichText) {
    for (const LabelSetup& setup : setups) {
        for (const QString& text : rich_texts()) {
            SCOPED_TRACE(std::string(setup.name) + ": " + text.left(40).toStdString());
            auto* reference = rich_style(new QLabel(&parent), text);
            auto* ours = rich_style(new WrappedLabel(&parent), text);
            setup.apply(reference);
            setup.apply(ours);
            expect_same_sizes(*reference, *ours);
            EXPECT_GT(ours->measure_layouts(), 0);
            delete reference;
            delete ours;
        }
    }
}

// A width that breaks the text into the lines of a layout it has is answered from that layout. The
// sizes stay a QLabel's, however the widths come: growing, shrinking, to and fro.
TEST_F(WrappedLabelTest, AnswersEveryWidthFromTheLayoutsThatBreakItsLinesAlike) {
    std::vector<int> asked;
    for (int width = 40; width <= 1400; width += 3)
        asked.push_back(width);
    for (int width = 1400; width >= 40; width -= 7)
        asked.push_back(width);
    for (int width = 100; width <= 1300; width += 150) {
        asked.push_back(width);
        asked.push_back(width / 2);
    }
    const std::vector<std::pair<QString, bool>> cases = {
        {texts()[1], false},    {texts()[4], false},     {texts()[5], false},     {texts()[7], false},
        {gold_lines(3), false}, {rich_texts()[0], true}, {rich_texts()[1], true}, {rich_texts()[2], true},
    };
    for (const auto& [text, rich] : cases) {
        SCOPED_TRACE(text.left(40).toStdString());
        auto* reference = styled(new QLabel(&parent), text, rich);
        auto* ours = styled(new WrappedLabel(&parent), text, rich);
        for (const int width : asked)
            ASSERT_EQ(ours->heightForWidth(width), reference->heightForWidth(width)) << width;
        // At most one layout for each width asked (a QLabel lays out two), mostly fewer.
        EXPECT_LT(ours->measure_layouts(), static_cast<int>(asked.size()));
        // And painted as a QLabel paints at widths it was not laid out at last.
        for (const int width : {1333, 901, 640, 333}) {
            const QSize size(width, reference->heightForWidth(width));
            reference->resize(size);
            ours->resize(size);
            EXPECT_TRUE(ours->grab().toImage() == reference->grab().toImage()) << width;
        }
        delete reference;
        delete ours;
    }
}

TEST_F(WrappedLabelTest, AShortLineIsLaidOutOnceForEveryWiderWidth) {
    auto* label = page_style(new WrappedLabel(&parent), QStringLiteral("Corvane Zovor 1.0.0 is installed."));
    (void)label->heightForWidth(400);
    for (const int width : {401, 590, 646, 900, 1180, 5000})
        (void)label->heightForWidth(width);
    EXPECT_EQ(label->measure_layouts(), 1);
    // Painted at its own width from that layout.
    label->resize(646, label->heightForWidth(646));
    (void)label->grab();
    EXPECT_EQ(label->measure_layouts(), 1);
}

// A rich text with a link is drawn as the pointer and the focus move over it: QLabel keeps it.
TEST_F(WrappedLabelTest, LeavesALinkToQLabel) {
    const QString text = QStringLiteral("Read the <a href='https://example.invalid/help'>help</a> first.");
    auto* reference = rich_style(new QLabel(&parent), text);
    auto* ours = rich_style(new WrappedLabel(&parent), text);
    expect_same_sizes(*reference, *ours);
    EXPECT_EQ(ours->measure_layouts(), 0);
    EXPECT_TRUE(ours->sizing_for(text, 955).widths.empty());
}

TEST_F(WrappedLabelTest, FollowsItsTextFontAndMarginsWhenTheyChange) {
    auto* reference = page_style(new QLabel(&parent), texts()[1]);
    auto* ours = page_style(new WrappedLabel(&parent), texts()[1]);
    expect_same_sizes(*reference, *ours);
    const std::vector<void (*)(QLabel*)> changes = {
        [](QLabel* l) { l->setText(gold_lines(40)); },
        [](QLabel* l) {
            l->setObjectName(QStringLiteral("head"));
            l->setStyleSheet(QStringLiteral(" "));
        },
        [](QLabel* l) { l->setStyleSheet(QStringLiteral("QLabel { font-size: 19px; }")); },
        [](QLabel* l) { l->setContentsMargins(10, 0, 30, 2); },
        [](QLabel* l) { l->setIndent(12); },
        [](QLabel* l) { l->setMinimumWidth(400); },
        [](QLabel* l) { l->setText(QString()); },
        [](QLabel* l) {
            l->setText(QStringLiteral("Back again, and no longer wrapped."));
            l->setWordWrap(false);
        },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        changes[i](reference);
        changes[i](ours);
        expect_same_sizes(*reference, *ours);
    }
}

TEST_F(WrappedLabelTest, APageOfThemIsLaidOutAsAPageOfQLabels) {
    const auto page_of = [this](bool wrapped) {
        auto* page = new QWidget(&parent);
        auto* layout = new QVBoxLayout(page);
        for (const QString& text : texts()) {
            QLabel* label = wrapped ? new WrappedLabel : new QLabel;
            layout->addWidget(page_style(label, text));
        }
        layout->addStretch(1);
        return page;
    };
    QWidget* before = page_of(false);
    QWidget* after = page_of(true);
    for (const QSize size : {QSize(1180, 4000), QSize(960, 3000), QSize(420, 9000)}) {
        SCOPED_TRACE(size.width());
        for (QWidget* page : {before, after}) {
            page->resize(size);
            page->layout()->activate();
        }
        const QList<QLabel*> expected = before->findChildren<QLabel*>();
        const QList<QLabel*> laid_out = after->findChildren<QLabel*>();
        ASSERT_EQ(expected.size(), laid_out.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            EXPECT_EQ(laid_out[i]->geometry(), expected[i]->geometry()) << i;
        EXPECT_EQ(after->minimumSizeHint(), before->minimumSizeHint());
    }
}

// Drawn as a QLabel draws: laid out at their width, placed by their alignment, in their style's
// colours, with a selection, disabled, and framed.
TEST_F(WrappedLabelTest, PaintsWhatAQLabelPaints) {
    const std::vector<LabelSetup> painted = {
        setups[0],
        setups[1],
        setups[3],
        setups[4],
        setups[5],
        setups[6],
        {"coloured", [](QLabel* l) { l->setStyleSheet(QStringLiteral("QLabel { color: #c0a060; }")); }},
        {"selected", [](QLabel* l) { l->setSelection(4, 30); }},
        {"disabled", [](QLabel* l) { l->setEnabled(false); }},
        {"at the bottom", [](QLabel* l) { l->setAlignment(Qt::AlignRight | Qt::AlignBottom); }},
    };
    const std::vector<std::pair<QString, bool>> cases = {
        {texts()[1], false}, {texts()[3], false},     {texts()[4], false},
        {texts()[7], false}, {rich_texts()[0], true}, {rich_texts()[2], true},
    };
    for (const LabelSetup& setup : painted) {
        for (const auto& [text, rich] : cases) {
            SCOPED_TRACE(std::string(setup.name) + ": " + text.left(40).toStdString());
            auto* reference = styled(new QLabel(&parent), text, rich);
            auto* ours = styled(new WrappedLabel(&parent), text, rich);
            for (QLabel* label : {static_cast<QLabel*>(reference), static_cast<QLabel*>(ours)})
                setup.apply(label);
            for (const int width : {333, 955}) {
                // As high as the text needs, and taller, where the alignment places it.
                for (const int extra : {0, 41}) {
                    const QSize size(width, reference->heightForWidth(width) + extra);
                    reference->resize(size);
                    ours->resize(size);
                    const QImage expected = reference->grab().toImage();
                    ASSERT_FALSE(expected.isNull());
                    EXPECT_TRUE(ours->grab().toImage() == expected) << width << " x " << size.height();
                }
            }
            delete reference;
            delete ours;
        }
    }
}

TEST_F(WrappedLabelTest, APaintOfAPartLeavesThePixelsAsAWholePaint) {
    auto* label = page_style(new WrappedLabel(&parent), texts()[3]);
    label->setSelection(100, 900);
    label->resize(640, label->heightForWidth(640));
    const QImage whole = label->grab().toImage();
    // Strips across and down that cut through lines of the text.
    for (const QRect part : {QRect(0, 17, 640, 23), QRect(0, 0, 640, 7), QRect(301, 40, 9, 200),
                             QRect(0, label->height() - 11, 640, 11)}) {
        QImage painted = whole.copy();
        painted.fill(Qt::transparent);
        label->render(&painted, part.topLeft(), QRegion(part));
        EXPECT_TRUE(painted.copy(part) == whole.copy(part)) << part.y();
    }
}

TEST_F(WrappedLabelTest, TheMouseSelectsAsInAQLabel) {
    auto* reference = page_style(new QLabel(&parent), texts()[3]);
    auto* ours = page_style(new WrappedLabel(&parent), texts()[3]);
    parent.resize(1000, 2000);
    parent.show();
    for (QLabel* label : {static_cast<QLabel*>(reference), static_cast<QLabel*>(ours)}) {
        label->setGeometry(0, 0, 700, label->heightForWidth(700));
        QTest::mousePress(label, Qt::LeftButton, Qt::NoModifier, QPoint(40, 6));
        QTest::mouseMove(label, QPoint(300, 40));
        QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier, QPoint(300, 40));
    }
    ASSERT_TRUE(reference->hasSelectedText());
    EXPECT_EQ(ours->selectedText(), reference->selectedText());
    EXPECT_TRUE(ours->grab().toImage() == reference->grab().toImage());
}

TEST_F(WrappedLabelTest, MeasuresEachWidthOnceWhileItsTextStays) {
    auto* label = page_style(new WrappedLabel(&parent), gold_lines(208));
    label->ensurePolished();
    // The page's own width and the two its window's splitter tries, asked in turn at every
    // layout request.
    for (int round = 0; round < 20; ++round) {
        for (const int width : {955, 716, 1136})
            (void)label->heightForWidth(width);
    }
    EXPECT_EQ(label->measure_layouts(), 3);
    // Painted twice at its own width: laid out there once more (it was measured last at another
    // width), then not again. A QLabel lays its text out three times after each resize.
    label->resize(955, label->heightForWidth(955));
    (void)label->grab();
    (void)label->grab();
    EXPECT_EQ(label->measure_layouts(), 4);
    (void)label->heightForWidth(955);
    const int hints = label->measure_layouts();
    for (int round = 0; round < 5; ++round) {
        (void)label->sizeHint();
        (void)label->minimumSizeHint();
    }
    // The preferred shape (80 "x" wide, which a long text keeps, then as wide as it is), the
    // widest word and one line: once each. QTextDocument::adjustSize lays it out four times.
    EXPECT_EQ(label->measure_layouts(), hints + 4);

    // Another text is measured anew.
    label->setText(gold_lines(207));
    (void)label->heightForWidth(955);
    (void)label->heightForWidth(955);
    EXPECT_EQ(label->measure_layouts(), 1);
}

// A page measures a long text on its worker before it shows it: the label then lays nothing out
// for its size, and gives what it would have measured itself.
TEST_F(WrappedLabelTest, TakesTheSizesOfItsTextMeasuredOnAnotherThread) {
    auto* label = page_style(new WrappedLabel(&parent), texts()[1]);
    // The widths a window asked for before.
    (void)label->heightForWidth(716);
    (void)label->heightForWidth(1136);
    const QString text = gold_lines(208);
    const WrappedLabel::Sizing sizing = label->sizing_for(text, 955);
    EXPECT_EQ(sizing.widths, (std::vector<int>{-1, 0, 716, 955, 1136, QWIDGETSIZE_MAX}));
    TextMeasure::Sizes sizes;
    std::thread worker([&] { sizes = WrappedLabel::measure(sizing); });
    worker.join();

    label->setText(text);
    label->take_sizes(sizing.inputs, sizes);
    auto* reference = page_style(new QLabel(&parent), text);
    EXPECT_EQ(label->sizeHint(), reference->sizeHint());
    EXPECT_EQ(label->minimumSizeHint(), reference->minimumSizeHint());
    for (const int width : {716, 955, 1136})
        EXPECT_EQ(label->heightForWidth(width), reference->heightForWidth(width)) << width;
    EXPECT_EQ(label->measure_layouts(), 0);
    // A width not measured is measured here.
    EXPECT_EQ(label->heightForWidth(600), reference->heightForWidth(600));
    EXPECT_EQ(label->measure_layouts(), 1);
}

TEST_F(WrappedLabelTest, DropsSizesMeasuredForAnotherTextOrFont) {
    auto* label = page_style(new WrappedLabel(&parent), texts()[1]);
    const QString text = gold_lines(30);
    const WrappedLabel::Sizing sizing = label->sizing_for(text, 955);
    const TextMeasure::Sizes sizes = WrappedLabel::measure(sizing);
    // Another text.
    label->setText(gold_lines(31));
    label->take_sizes(sizing.inputs, sizes);
    (void)label->heightForWidth(955);
    EXPECT_EQ(label->measure_layouts(), 1);
    // The text measured, in another font.
    label->setText(text);
    label->setStyleSheet(QStringLiteral("QLabel { font-size: 19px; }"));
    label->ensurePolished();
    label->take_sizes(sizing.inputs, sizes);
    auto* reference = page_style(new QLabel(&parent), text);
    reference->setStyleSheet(QStringLiteral("QLabel { font-size: 19px; }"));
    reference->ensurePolished();
    EXPECT_EQ(label->heightForWidth(955), reference->heightForWidth(955));
    EXPECT_EQ(label->measure_layouts(), 1);
    // A label that leaves its text to QLabel has nothing to measure.
    label->setWordWrap(false);
    EXPECT_TRUE(label->sizing_for(text, 955).widths.empty());
}

TEST_F(WrappedLabelTest, ThePagesMakeTheirWrappedLabelsSo) {
    const std::unique_ptr<QLabel> wrapped(make_page_label(QStringLiteral("A lead text."), QStringLiteral("pageLead")));
    EXPECT_NE(dynamic_cast<WrappedLabel*>(wrapped.get()), nullptr);
    // Seen as a QLabel by the style sheet and by everything that looks a label up.
    EXPECT_STREQ(wrapped->metaObject()->className(), "QLabel");
    const std::unique_ptr<QLabel> single(make_page_label(QStringLiteral("Muster"), QString(), false));
    EXPECT_EQ(dynamic_cast<WrappedLabel*>(single.get()), nullptr);
}

}  // namespace
}  // namespace hubui
