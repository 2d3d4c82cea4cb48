#include "ui/theme/head_capitals.h"

#include <QEvent>
#include <QFont>
#include <QWidget>

#include <cstddef>

#include "ui/theme/font_record.h"

namespace hubui::theme {
namespace {

// Marks the widgets whose capitals this filter set, so that a font someone else set in small
// capitals is left alone.
constexpr char set_here[] = "hubui.theme.headCapitals";

}  // namespace

bool HeadCapitals::eventFilter(QObject* watched, QEvent* event) {
    // Every event of the program passes here: leave at once for all but font changes.
    if (event->type() != QEvent::FontChange || !watched->isWidgetType()) return false;
    const QString& head = theme_fonts().families[static_cast<std::size_t>(FontRole::head)];
    if (head.isEmpty()) return false;

    auto* widget = static_cast<QWidget*>(watched);
    QFont font = widget->font();
    const bool is_head = font.family() == head;
    if (is_head && font.capitalization() != QFont::SmallCaps) {
        font.setCapitalization(QFont::SmallCaps);
        widget->setProperty(set_here, true);
        widget->setFont(font);  // Sends a second font change, which finds nothing to do.
    } else if (!is_head && font.capitalization() == QFont::SmallCaps && widget->property(set_here).toBool()) {
        font.setCapitalization(QFont::MixedCase);
        widget->setProperty(set_here, false);
        widget->setFont(font);
    }
    return false;
}

}  // namespace hubui::theme
