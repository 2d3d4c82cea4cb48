#pragma once

// The small building blocks the tabs of the Auctions page share: cards, stat tiles, section titles,
// segment buttons, the scroll wrapper, a restyle by object name and the item tile's style. Each
// widget is made without a parent; the layout or widget it goes into takes it over. Their looks
// come from the page's style sheet, by object name.

#include <QColor>
#include <QString>

#include <utility>

class QFrame;
class QLabel;
class QLayout;
class QPushButton;
class QScrollArea;
class QWidget;

namespace hubui::auc {

class ElidedLabel;

// Tab bodies are never narrower than this; narrower pages scroll sideways.
inline constexpr int tab_min_width = 916;

// A frame "aucCard".
QFrame* make_card();

// A card with a caption ("aucCaption"), a value ("aucValue", the dash until filled) and a note
// ("aucNote", empty), added to the layout. Returns the value and the note label.
std::pair<QLabel*, ElidedLabel*> add_stat_tile(QLayout* layout, const QString& caption);

// A label of that object name whose text is never read as markup: texts from servers and saved
// files go through it.
QLabel* plain_label(const QString& text, const QString& name);

// A plain-text title "aucSection"; a title with digits is set as rich text whose digits use the
// semibold font, escaped.
QLabel* make_section_title(const QString& text);

// A push button "aucSeg" with the pointing-hand cursor.
QPushButton* make_segment_button(const QString& text, bool checkable);

// The widget, at least tab_min_width wide, in a frameless scroll area that resizes it. The caller
// gives the scroll area its accessible name: it takes the keyboard to scroll.
QScrollArea* wrap_in_scroll(QWidget* widget);

// Renames the widget and polishes it again, so the style rule of the new name applies; nothing
// when the name is already that.
void set_style_name(QWidget* widget, const QString& name);

// The item tile's style sheet: a background and a one-pixel border.
QString tile_style(const QColor& background, const QColor& border);

}  // namespace hubui::auc
