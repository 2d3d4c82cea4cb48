#pragma once

// What the chart tests share: a time zone for the length of a test, a chart drawn into an image,
// and colour checks for pixels whose geometry is exact.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cstdlib>
#include <ctime>
#include <ostream>
#include <string>

namespace hubui::auc::test {

// 2024-03-04 00:00:00 UTC, a Monday.
inline constexpr double march_4 = 1'709'510'400;
inline constexpr double hour = 3'600;
inline constexpr double day = 86'400;

// Sets TZ (a zone name or a POSIX rule) and puts the old value back when it goes.
class ScopedZone {
public:
    explicit ScopedZone(const char* zone) {
        const char* old = std::getenv("TZ");
        had_ = old != nullptr;
        if (had_) old_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedZone() {
        if (had_)
            ::setenv("TZ", old_.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

private:
    bool had_ = false;
    std::string old_;
};

// The widget at that size, painted over a magenta background so that unpainted pixels stand out.
inline QImage render_chart(QWidget& chart, QSize size) {
    chart.resize(size);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(255, 0, 255));
    chart.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// What `over` with the given alpha looks like when painted on `under`.
inline QColor blend(QColor over, int alpha, const QColor& under) {
    const auto channel = [&](int a, int b) { return (a * alpha + b * (255 - alpha) + 127) / 255; };
    return QColor(channel(over.red(), under.red()), channel(over.green(), under.green()),
                  channel(over.blue(), under.blue()));
}

inline bool near_colour(QRgb got, const QColor& want, int tolerance) {
    return std::abs(qRed(got) - want.red()) <= tolerance && std::abs(qGreen(got) - want.green()) <= tolerance &&
           std::abs(qBlue(got) - want.blue()) <= tolerance;
}

inline QString colour_text(QRgb rgb) {
    return QStringLiteral("(%1, %2, %3)").arg(qRed(rgb)).arg(qGreen(rgb)).arg(qBlue(rgb));
}

}  // namespace hubui::auc::test

// Failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// Pixel checks that say which pixel and what it held.
#define EXPECT_PIXEL(image, x, y, colour)                                  \
    EXPECT_EQ(QColor((image).pixel((x), (y))).rgb(), QColor(colour).rgb()) \
        << "pixel (" << (x) << ", " << (y) << ") is "                      \
        << ::hubui::auc::test::colour_text((image).pixel((x), (y))).toStdString()
