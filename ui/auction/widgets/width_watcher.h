#pragma once

// An event filter that reports the new width of every widget it watches when that widget is
// resized; it never swallows the event.

#include <QObject>

#include <functional>

namespace hubui::auc {

class WidthWatcher : public QObject {
    Q_OBJECT

public:
    explicit WidthWatcher(std::function<void(int)> on_width, QObject* parent = nullptr);
    ~WidthWatcher() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(int)> on_width_;
};

}  // namespace hubui::auc
