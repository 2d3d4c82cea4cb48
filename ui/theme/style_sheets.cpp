/*
 * Holds the program's style sheets as templates: names between at signs stand where colours, sizes
 * and fonts belong. Qt cannot read them in this form, so apply_theme joins the two, base first,
 * and passes the result through expand_tokens. Number tokens are followed by a written px and so
 * must expand to a bare number, while a font token stands for whole declarations and must bring
 * its own closing semicolon. Order carries meaning throughout, since the later of two equally
 * weighted rules wins.
 */
#include "ui/theme/style_sheets.h"

namespace hubui::theme {
namespace {

// An object name outweighs a state, so the plain :hover border cannot reach a #quiet button; that
// is why each of its states is spelled out again, while its backgrounds still come from the plain
// rules. The button focus rules stand at the end to win over :hover and :pressed rules of the same
// weight. Combo boxes and check boxes get no border, background or indicator rule of their own
// here: with one, Qt's style sheet engine would draw those parts instead of HubStyle. Table cells
// and header sections share the 7 px side padding, which keeps titles in line with their columns.
const char base_sheet[] = R"css(
QWidget { color: @text@; @font.body@ font-size: @px.text@px; }
QLabel { background: transparent; }
QPushButton {
    background: @button@; color: @text@; border: @line@px solid @goldDark@; border-radius: @r.control@px;
    padding: @sp.s@px @sp.l@px; @font.semi@
}
QPushButton:hover { background: @buttonHover@; border: @line@px solid @gold@; }
QPushButton:pressed { background: @buttonDown@; border: @line@px solid @goldDark@; }
QPushButton:disabled { background: @disabledFill@; color: @dim@; border: @line@px solid @hairline@; }
QPushButton#quiet, QPushButton#aucQuiet { border: @line@px solid @hairline@; }
QPushButton#quiet:hover, QPushButton#aucQuiet:hover { border: @line@px solid @goldDark@; }
QPushButton#quiet:pressed, QPushButton#aucQuiet:pressed { border: @line@px solid @goldDark@; }
QPushButton#quiet:disabled, QPushButton#aucQuiet:disabled { border: @line@px solid @hairline@; }
QLineEdit, QPlainTextEdit {
    background: @card@; color: @text@; border: @line@px solid @hairline@; border-radius: @r.control@px;
    padding: @sp.xs@px @sp.sm@px; selection-background-color: @accentDark@; selection-color: @onAccent@;
}
QLineEdit:focus, QPlainTextEdit:focus { border: @line@px solid @accentDark@; }
QLineEdit:disabled, QComboBox:disabled { color: @dim@; }
QComboBox QAbstractItemView {
    background: @button@; color: @text@; border: @line@px solid @slotLine@; outline: none;
    selection-background-color: @buttonHover@; selection-color: @heading@;
}
QCheckBox { color: @text@; spacing: @sp.sm@px; }
QTreeView, QTableView, QTextBrowser {
    background: @cardFill@; alternate-background-color: @card@; color: @text@; border: @line@px solid @hairline@;
    border-radius: @r.card@px; gridline-color: @hairline@; padding: 0; outline: none;
    selection-background-color: @rowSelected@; selection-color: @text@;
}
QTextBrowser { padding: @sp.xs@px; }
QTreeView::item { padding: 2px 0; }
QTableView::item { padding: 2px 7px; border: none; }
QHeaderView { background: transparent; }
QHeaderView::section {
    background: @buttonDown@; color: @inkSoft@; border: none; border-bottom: @line@px solid @hairline@;
    padding: @sp.s@px 7px;
    @font.label@ font-size: @px.small@px;
}
QTableCornerButton::section { background: @buttonDown@; border: none; }
QScrollArea { border: none; background: transparent; }
QScrollBar:vertical { background: transparent; width: @scroll.w@px; margin: 0; }
QScrollBar::handle:vertical {
    background: @scrollThumb@; border-radius: @scroll.r@px; min-height: 24px; margin: 0 @scroll.side@px;
}
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: @scrollTrack@; margin: 0 @scroll.side@px; }
QScrollBar:horizontal { background: transparent; height: @scroll.w@px; margin: 0; }
QScrollBar::handle:horizontal {
    background: @scrollThumb@; border-radius: @scroll.r@px; min-width: 24px; margin: @scroll.side@px 0;
}
QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal {
    background: @scrollTrack@; margin: @scroll.side@px 0;
}
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QToolTip { background: @button@; color: @tipBody@; border: @line@px solid @slotLine@; padding: @sp.xs@px @sp.s@px; }
QPushButton:focus, QPushButton#quiet:focus, QPushButton#aucQuiet:focus { border: @ring@px solid @accent@; }
QPushButton#aucTab:focus, QPushButton#aucTab:hover:focus, QPushButton#aucTab:checked:focus,
QPushButton#aucSeg:focus, QPushButton#aucSeg:hover:focus, QPushButton#aucSeg:checked:focus,
QPushButton#musTab:focus, QPushButton#musTab:hover:focus, QPushButton#musTab:checked:focus {
    border: @ring@px solid @accent@;
}
QLineEdit:focus, QPlainTextEdit:focus { border: @ring@px solid @accent@; }
QTreeView:focus, QTableView:focus, QTextBrowser:focus { border: @ring@px solid @accent@; }
)css";

// Most rules here match by object name, so a widget gets its look only when its name is spelled
// exactly as in the selector. Navigation rows carry a transparent border at rest, so hover and
// selection colour it without moving the text. The :!selected part keeps a selected row's look
// under the mouse, and the focus ring comes last to win over the selected border. QLabel derives
// from QFrame, so without the name in QFrame#card every label would get the card's frame too.
const char window_sheet[] = R"css(
QMainWindow, QDialog, QWidget#page, QWidget#content { background: @window@; }
QListWidget#nav {
    background: @sidebar@; color: @inkSoft@; border: none; outline: none; padding: @pad@px @sp.sm@px;
    @font.semi@ font-size: 14px;
}
QListWidget#nav::item {
    color: @inkSoft@; padding: @sp.m@px @pad@px; border: @line@px solid transparent; border-radius: @r.control@px;
    margin: 2px 0;
}
QListWidget#nav::item:hover:!selected { background: @tabFillHover@; color: @text@; border: @line@px solid @slotLine@; }
QListWidget#nav::item:selected { background: @button@; color: @heading@; border: @line@px solid @goldDark@; }
QLabel#pageTitle { @font.head@ font-size: @px.title@px; color: @heading@; }
QLabel#pageLead { color: @inkSoft@; }
QLabel#cardTitle { @font.head@ font-size: @px.heading@px; color: @heading@; }
QLabel#cardPath { color: @inkSoft@; font-size: @px.small@px; }
QLabel#good { color: @done@; @font.semi@ }
QLabel#attention { color: @warn@; @font.semi@ }
QLabel#result {
    background: @cardFill@; border: @line@px solid @hairline@; border-radius: @r.card@px; padding: @pad@px;
}
QFrame#card { background: @cardFill@; border: @line@px solid @hairline@; border-radius: @r.card@px; }
QSplitter::handle { background: @hairline@; width: @line@px; }
QStatusBar { background: @sidebar@; color: @inkSoft@; }
QStatusBar QLabel { color: @inkSoft@; @font.semi@ padding: @sp.xs@px @pad@px; }
QProgressBar {
    background: @slotBottom@; border: none; border-radius: @r.bar@px; max-height: @sp.m@px; min-width: 160px;
}
QProgressBar::chunk { background: @accentDark@; border-radius: @r.bar@px; }
QWidget#chat { background: @sidebar@; }
QLabel#chatTitle { @font.head@ font-size: @px.heading@px; color: @heading@; }
QLabel#chatSub { color: @inkSoft@; font-size: @px.small@px; }
QLabel#chatNotice { color: @inkSoft@; font-size: @px.note@px; }
QListWidget#nav::item:focus { border: @ring@px solid @accent@; }
)css";

}  // namespace

// Latin-1 turns each byte into one character, so the sheets must stay within plain ASCII; a dash
// or accent saved as UTF-8 would come out as several wrong characters. The tokens are still
// unexpanded in the returned text.
QString base_style_sheet() { return QString::fromLatin1(base_sheet); }

QString window_style_sheet() { return QString::fromLatin1(window_sheet); }

}  // namespace hubui::theme
