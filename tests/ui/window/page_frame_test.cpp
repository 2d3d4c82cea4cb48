/*
 * Checks the helpers that build a page's title, lead, labels and result text, by calling them
 * directly and reading back the widgets or strings they return. The first tests compare fixed
 * inputs with exact output. The last two take a plain QLabel as the reference: it gets the same
 * format, wrap, font and text as the page label, and both must then report the same height for a
 * width. That comparison needs a shown window, because a hidden page label answers with one line's
 * height instead.
 */
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "ui/pages/common/wrapped_label.h"
#include "ui/theme/colors.h"
#include "ui/window/page_frame.h"

namespace hubui {
namespace {

TEST(PageFrame, TitleAndLeadOnlyWhenGiven) {
    QWidget with_lead;
    QVBoxLayout* layout = make_page(&with_lead, "Backups", "Back up now copies...");
    EXPECT_EQ(with_lead.objectName(), "page");
    EXPECT_EQ(layout->contentsMargins(), QMargins(28, 24, 28, 24));
    EXPECT_EQ(layout->spacing(), 12);
    // The title sits at index 0 and the lead at index 1. The asserts stop the test here, before a
    // missing item or a failed cast is used as a label.
    ASSERT_EQ(layout->count(), 2);
    auto* title = qobject_cast<QLabel*>(layout->itemAt(0)->widget());
    auto* lead = qobject_cast<QLabel*>(layout->itemAt(1)->widget());
    ASSERT_TRUE(title != nullptr && lead != nullptr);
    EXPECT_EQ(title->objectName(), "pageTitle");
    EXPECT_EQ(title->text(), "Backups");
    EXPECT_EQ(lead->objectName(), "pageLead");
    EXPECT_EQ(lead->textFormat(), Qt::PlainText);

    QWidget without_lead;
    // An empty lead adds no label at all, so the title is the layout's single item.
    EXPECT_EQ(make_page(&without_lead, "About Corvane Hub", "")->count(), 1);
}

TEST(PageFrame, ColorSpan) {
    // The flag adds the small font size to the same span. The returned text is an opening tag
    // alone, so whoever uses it has to add the closing tag.
    EXPECT_EQ(color_span(theme::inkSoft, false), "<span style='color:#9aa5b2;'>");
    EXPECT_EQ(color_span(theme::accent, true), "<span style='color:#5bbcd0; font-size:11px;'>");
}

// Names from saved files and zips are shown as text, never as markup.
TEST(PageFrame, ResultHtmlEscapesEveryText) {
    // The block's first string becomes the bold line, and its further lines follow after a <br>.
    // An empty block still gives "<b></b>". Double quotes are escaped too, while single quotes
    // stay as they are.
    const struct {
        lw::TextBlock text;
        const char* html;
    } rows[] = {
        {{"", {}}, "<b></b>"},
        {{"Backed up.", {"3 files", "Kept 10"}}, "<b>Backed up.</b><br>3 files<br>Kept 10"},
        {{"<img src=x>", {"<a href='y'>&", "\"q\""}},
         "<b>&lt;img src=x&gt;</b><br>&lt;a href='y'&gt;&amp;<br>&quot;q&quot;"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(result_html(row.text), row.html);
}

TEST(PageFrame, LabelsAreSelectableAndWrap) {
    QLabel* plain = make_label("a <b>b</b>");
    QLabel* rich = make_rich_label("a <b>b</b>");
    EXPECT_EQ(plain->textFormat(), Qt::PlainText);
    EXPECT_EQ(rich->textFormat(), Qt::RichText);
    for (QLabel* label : {plain, rich}) {
        EXPECT_TRUE(label->wordWrap());
        EXPECT_EQ(label->textInteractionFlags(), Qt::TextSelectableByMouse);
        // Neither label was given a parent or put in a layout, so the test has to delete them
        // itself.
        delete label;
    }
}

// A page label keeps the heights it measured; whatever changes what a height depends on, it answers
// as a plain label set up the same way does, at every width and in any order of asking.
TEST(PageFrame, ALabelsKeptHeightsFollowItsTextFontAndRoom) {
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    QLabel* label =
        make_label(QStringLiteral("Corvane Hub keeps its own copy of your Death Log and your Session "
                                  "Summaries, so nothing is lost when the game trims its lists."));
    auto* same = new QLabel;
    row->addWidget(label);
    row->addWidget(same);
    // Without this the label would answer with one line's height and the comparison with the plain
    // label would fail.
    window.show();
    // Brings the reference label up to date with everything the test changes on the page label, so
    // each step below only has to touch the page label.
    const auto match = [&] {
        same->setTextFormat(label->textFormat());
        same->setWordWrap(label->wordWrap());
        same->setTextInteractionFlags(label->textInteractionFlags());
        same->setFont(label->font());
        same->setContentsMargins(label->contentsMargins());
        same->setText(label->text());
    };
    const auto expect_same_heights = [&](const char* after) {
        SCOPED_TRACE(after);
        match();
        // Widths come back after others were asked: 80 three times, 200 and 420 twice. A height
        // kept under the wrong width, or from before the last change, would show here.
        for (const int width : {80, 200, 420, 80, 200, 640, 420, 80})
            EXPECT_EQ(label->heightForWidth(width), same->heightForWidth(width)) << width;
    };
    expect_same_heights("as made");
    label->setText(label->text() + QStringLiteral(" It only reads what the game saved."));
    expect_same_heights("a longer text");
    QFont larger = label->font();
    larger.setPixelSize(23);
    label->setFont(larger);
    expect_same_heights("a larger font");
    // The side margins take 60 pixels from the room for text, so at width 80 at most 20 are left.
    label->setContentsMargins(30, 0, 30, 0);
    expect_same_heights("margins");
    label->setTextFormat(Qt::RichText);
    label->setText(QStringLiteral("<b>Account ACCT1</b><br>Brom <span style='color:#888;'>(Stonereach)</span>"));
    expect_same_heights("rich text");
    label->setWordWrap(false);
    expect_same_heights("no wrap");
}

// While its page is not shown, a page label answers with one line and lays nothing out; shown, it
// is measured from its text as a QLabel is.
TEST(PageFrame, AHiddenLabelMeasuresNothingUntilShown) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    QLabel* label =
        make_rich_label(QStringLiteral("<b>No problem reports to send.</b><br>When you report a "
                                       "problem in the game, Corvane Hub sends it here."));
    column->addWidget(label);
    // The count of layouts belongs to WrappedLabel, so the QLabel pointer has to be cast before it
    // can be read.
    auto* measured = dynamic_cast<WrappedLabel*>(label);
    ASSERT_NE(measured, nullptr);
    window.resize(240, 400);
    // Activating the layout and asking for the size hint make Qt query the label's sizes; the
    // count must stay at 0 through both.
    column->activate();
    (void)window.sizeHint();
    EXPECT_EQ(measured->measure_layouts(), 0);
    EXPECT_EQ(label->heightForWidth(240), label->fontMetrics().height());

    window.show();
    column->activate();
    // A plain QLabel measures its text without being shown, so this one needs no window. Its
    // settings repeat those of a rich page label.
    QLabel same;
    same.setTextFormat(Qt::RichText);
    same.setWordWrap(true);
    same.setTextInteractionFlags(Qt::TextSelectableByMouse);
    same.setFont(label->font());
    same.setText(label->text());
    EXPECT_GT(measured->measure_layouts(), 0);
    EXPECT_EQ(label->heightForWidth(240), same.heightForWidth(240));
    // The text has a <br>, so it needs at least two lines. A height above one line shows that the
    // layout replaced the hidden answer with the measured one.
    EXPECT_GT(label->height(), label->fontMetrics().height());
}

}  // namespace
}  // namespace hubui
