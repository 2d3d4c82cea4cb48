/*
 * Holds the auction pages' style rules as text with @token@ placeholders and joins them to the
 * application's base sheet. The rules can be had raw, or as the finished sheet in which
 * theme::expand_tokens has replaced the placeholders. Widgets are matched by object name, so a
 * name set elsewhere, such as the one house_line returns, must be spelled exactly as it is here.
 */
#include "ui/auction/page/page_style.h"

#include "ui/theme/style_sheets.h"
#include "ui/theme/tokens.h"

namespace hubui::auc {
namespace {

// A numeric token is followed by its unit, as in @line@px, while a font token stands where a whole
// declaration would and must bring its own semicolon. Among rules of equal weight the later one
// wins, so :checked has to stay after :hover for a checked tab to keep its look under the mouse.
// Likewise border-bottom follows border, which would otherwise reset it. A sheet set on a widget
// itself overrides these rules, as tint_tile does for the tile's background.
const char auction_rules[] = R"css(
QWidget#auctionsPage, QWidget#aucView, QWidget#aucScrollBody { background: @window@; }
QWidget#aucCardBody { background: @cardFill@; }
QLabel#aucTitle { @font.head@ font-size: @px.title@px; color: @heading@; }
QLabel#aucAge { color: @inkSoft@; font-size: @px.note@px; }
QLabel#aucYourHouse { color: @heading@; @font.label@ font-size: @px.text@px; }
QLabel#aucYourHouseNone { color: @highlight@; @font.label@ font-size: @px.text@px; }
QLabel#aucStatus { color: @highlight@; font-size: @px.note@px; }
QLabel#aucFooter { color: @inkSoft@; font-size: @px.small@px; }
QLabel#aucCaption { color: @inkSoft@; @font.label@ font-size: @px.small@px; }
QLabel#aucSection { @font.head@ font-size: 15px; color: @heading@; }
QLabel#aucNote { color: @inkSoft@; font-size: @px.note@px; }
QLabel#aucValue { color: @text@; @font.semi@ font-size: 20px; }
QLabel#aucValueUp { color: @up@; @font.semi@ font-size: 20px; }
QLabel#aucValueDown { color: @down@; @font.semi@ font-size: 20px; }
QLabel#aucStat { color: @text@; @font.semi@ font-size: @px.note@px; }
QLabel#aucStatUp { color: @up@; @font.semi@ font-size: @px.note@px; }
QLabel#aucStatDown { color: @down@; @font.semi@ font-size: @px.note@px; }
QLabel#aucStatName { color: @inkSoft@; font-size: @px.note@px; }
QLabel#aucItemName { color: @text@; @font.semi@ font-size: 18px; }
QLabel#aucPrice { color: @text@; @font.semi@ font-size: 26px; }
QLabel#aucBadgeLive {
    background: @liveFill@; color: @up@; border: @line@px solid @liveLine@; border-radius: @r.pill@px;
    padding: 2px @sp.m@px; @font.semi@ font-size: @px.small@px;
}
QLabel#aucBadgeApi {
    background: @apiFill@; color: @accentSteel@; border: @line@px solid @apiLine@; border-radius: @r.pill@px;
    padding: 2px @sp.m@px; @font.semi@ font-size: @px.small@px;
}
QLabel#aucAlert {
    background: @button@; border: @line@px solid @hairline@; border-radius: @r.card@px; padding: @sp.m@px @pad@px;
    color: @text@;
}
QLabel#aucTile { border-radius: @r.control@px; color: @text@; @font.label@ font-size: 15px; }
QFrame#aucCard { background: @cardFill@; border: @line@px solid @hairline@; border-radius: @r.card@px; }
QFrame#aucEditor { background: @button@; border: @line@px solid @slotLine@; border-radius: @r.card@px; }
QFrame#aucHeat { border: @line@px solid @hairline@; border-radius: @r.card@px; }
QFrame#aucHeat QLabel#heatName { @font.semi@ font-size: 14px; color: @text@; }
QFrame#aucHeat QLabel#heatChange { @font.semi@ font-size: 18px; color: @text@; }
QFrame#aucHeat QLabel#heatSub { font-size: @px.small@px; color: @text@; }
QPushButton#aucTab {
    background: @buttonDown@; color: @inkSoft@; border: @line@px solid @hairline@; border-radius: @r.control@px;
    padding: @sp.s@px @sp.l@px;
}
QPushButton#aucTab:hover { background: @tabFillHover@; color: @text@; border: @line@px solid @slotLine@; }
QPushButton#aucTab:checked {
    background: @button@; color: @heading@; border: @line@px solid @goldDark@; border-bottom: 2px solid @accent@;
}
QPushButton#aucSeg {
    background: @button@; color: @inkSoft@; border: @line@px solid @hairline@; border-radius: @r.control@px;
    padding: @sp.xs@px 9px; font-size: @px.note@px;
}
QPushButton#aucSeg:hover { background: @buttonHover@; color: @text@; border: @line@px solid @goldDark@; }
QPushButton#aucSeg:checked { background: @buttonHover@; color: @heading@; border: @line@px solid @gold@; }
QSplitter::handle { background: @window@; }
)css";

}  // namespace

// Still holds the placeholders, which Qt cannot read as style values, so the text has to be
// expanded before a widget gets it.
QString auctions_style_rules() { return QString::fromUtf8(auction_rules); }

// The base sheet comes first so that an auction rule of equal weight overrides it. Expanding after
// joining covers the placeholders of both parts in one call.
QString auctions_page_style_sheet() { return theme::expand_tokens(theme::base_style_sheet() + auctions_style_rules()); }

}  // namespace hubui::auc
