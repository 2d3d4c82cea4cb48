#pragma once

// The theme's colours, for painters that draw with them directly. The first 34 are also the
// colour tokens of the style sheets (their names are the token names); the chart colours are
// painted only. All are opaque except chartTipFill. Fixed before main runs; never changed.

#include <QColor>

namespace hubui::theme {

extern const QColor bgDeep;
extern const QColor panel;
extern const QColor gold;
extern const QColor goldBright;
extern const QColor goldDark;
extern const QColor heading;
extern const QColor text;
extern const QColor button;
extern const QColor buttonHover;
extern const QColor buttonDown;
extern const QColor accent;
extern const QColor accentDark;
extern const QColor highlight;
extern const QColor inkSoft;
extern const QColor dim;
extern const QColor done;
extern const QColor warn;
extern const QColor loss;
extern const QColor card;
extern const QColor hairline;
extern const QColor slotLine;
extern const QColor slotBottom;
extern const QColor tabFillHover;
extern const QColor accentSteel;
extern const QColor tipTitle;
extern const QColor tipBody;
extern const QColor window;
extern const QColor sidebar;
extern const QColor cardFill;
extern const QColor rowSelected;
extern const QColor disabledFill;
extern const QColor onAccent;
extern const QColor up;
extern const QColor down;

extern const QColor chartGrid;
extern const QColor chartAxis;
extern const QColor chartLabel;
extern const QColor chartMarket;
extern const QColor chartLowest;
extern const QColor chartSma;
extern const QColor chartEma;
extern const QColor chartSupply;
extern const QColor chartTurnover;
extern const QColor chartCrosshair;
extern const QColor chartTipFill;

}  // namespace hubui::theme
