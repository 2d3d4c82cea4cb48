#pragma once

// One character's gold over time as a line on a small card, drawn by hand: no axis, label or
// legend, only the shape of the history beside the gold table that holds the figures.

#include <QWidget>

#include <cstdint>
#include <utility>
#include <vector>

class QPaintEvent;

namespace hubui::mus {

class GoldChart : public QWidget {
    Q_OBJECT

public:
    // (Unix seconds, copper), oldest first.
    using Point = std::pair<std::int64_t, std::int64_t>;

    explicit GoldChart(QWidget* parent = nullptr);
    ~GoldChart() override;

    // The page sets the points and asks for a repaint itself.
    void set_points(std::vector<Point> points) { points_ = std::move(points); }
    const std::vector<Point>& points() const { return points_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Point> points_;
};

}  // namespace hubui::mus
