#pragma once

// What every page of the main window is made of: the page frame with its title and lead, the
// opening tag of a coloured rich-text span, and a text block of the Hub as rich text.

#include <QColor>
#include <QString>

#include "core/text/text_block.h"

class QLabel;
class QVBoxLayout;
class QWidget;

namespace hubui {

// Names the page widget "page", gives it a vertical layout (margins 28, 24, 28, 24; spacing 12), a
// title label ("pageTitle") and, when the lead is not empty, a lead label ("pageLead").
QVBoxLayout* make_page(QWidget* page, const QString& title, const QString& lead);

// "<span style='color:#rrggbb;'>", with "; font-size:11px" before the ";'>" when small. The caller
// appends the text and "</span>".
QString color_span(const QColor& color, bool small);

// "<b>" + headline + "</b>", then "<br>" + line for each line; every text HTML-escaped, because
// names from the game's files and from zips end up in these texts.
QString result_html(const lw::TextBlock& text);

// A tool tip that shows the text as it is: escaped, since names from disks and zips may hold
// markup, and in a span, so that Qt takes it as rich text and wraps a long path.
QString whole_text_tip(const QString& text);

// A label as every page makes it: plain text, word wrap, selectable with the mouse.
QLabel* make_label(const QString& text, QWidget* parent = nullptr);
// The same, switched to rich text.
QLabel* make_rich_label(const QString& text, QWidget* parent = nullptr);

}  // namespace hubui
