#include "ui/theme/color_math.h"

namespace hubui::theme {
namespace {

int mix_component(int a, int b, double t) {
    const double mixed = a + (b - a) * t + 0.5;
    // Only a factor outside 0..1 (or not a number) can leave the range: QColor would make an
    // invalid colour of it, and converting such a double to int is undefined.
    if (!(mixed >= 0.0)) return 0;
    if (mixed >= 255.0) return 255;
    return static_cast<int>(mixed);
}

}  // namespace

QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor(mix_component(a.red(), b.red(), t), mix_component(a.green(), b.green(), t),
                  mix_component(a.blue(), b.blue(), t));
}

QColor with_alpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

QString css_color(const QColor& color) {
    if (color.alpha() == 255) return color.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(QString::number(color.alphaF(), 'f', 2));
}

}  // namespace hubui::theme
