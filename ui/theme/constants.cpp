// The colour and text constants, in one file so that they are made in the order written: each
// derived colour is made from colours above it.

#include "ui/theme/color_math.h"
#include "ui/theme/colors.h"
#include "ui/theme/texts.h"

namespace hubui::theme {

const QColor bgDeep(11, 16, 23);
const QColor panel(21, 29, 39);
const QColor gold(184, 149, 90);
const QColor goldBright(217, 189, 130);
const QColor goldDark(143, 112, 63);
const QColor heading(233, 207, 147);
const QColor text(230, 228, 222);
const QColor button(30, 40, 52);
const QColor buttonHover(38, 50, 65);
const QColor buttonDown(20, 27, 36);
const QColor accent(91, 188, 208);
const QColor accentDark(58, 147, 168);
const QColor highlight(220, 183, 102);
const QColor inkSoft(154, 165, 178);
const QColor dim(111, 122, 135);
const QColor done(116, 201, 143);
const QColor warn(232, 135, 95);
const QColor loss(236, 106, 94);
const QColor card(14, 20, 28);
const QColor hairline(38, 49, 64);
const QColor slotLine(56, 68, 83);
const QColor slotBottom(27, 34, 44);
const QColor tabFillHover(26, 35, 48);
const QColor accentSteel(111, 159, 200);
const QColor tipTitle(242, 214, 140);
const QColor tipBody(230, 230, 224);
// Aliases copy the value above them, so a new panel also changes window and, through the mixes
// below, cardFill, rowSelected and disabledFill.
const QColor window = panel;
const QColor sidebar = bgDeep;
// Seven tenths of the way from panel to card: red is 21 - 4.9 + 0.5 = 16.6, cut to 16, and the
// whole colour is (16, 23, 31).
const QColor cardFill = mix(panel, card, 0.7);
// Starts from the already rounded cardFill, so it comes to (24, 40, 49).
const QColor rowSelected = mix(cardFill, accent, 0.1);
// Comes to (26, 36, 47), a little darker than a live button.
const QColor disabledFill = mix(panel, button, 0.6);
const QColor onAccent = bgDeep;
const QColor up = done;
const QColor down = loss;

const QColor chartGrid = hairline;
const QColor chartAxis = slotLine;
const QColor chartLabel = inkSoft;
const QColor chartMarket = accent;
const QColor chartLowest = accentSteel;
const QColor chartSma = highlight;
const QColor chartEma = text;
// Comes to (73, 105, 132).
const QColor chartSupply = mix(cardFill, accentSteel, 0.6);
const QColor chartTurnover = highlight;
const QColor chartCrosshair = inkSoft;
// Because its alpha is below 255, css_color would spell this one as rgba(30, 40, 52, 0.95).
const QColor chartTipFill = with_alpha(button, 0.95);

// This and the next text are the same single en dash, so comparing strings cannot tell them apart.
const QString dashText(QChar(0x2013));
const QString missingNumberText(QChar(0x2013));
const QString dot_separator = QStringLiteral(" ") + QChar(0x00B7) + QStringLiteral(" ");

}  // namespace hubui::theme
