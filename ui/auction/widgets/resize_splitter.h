#pragma once

// A splitter that says when it was resized, after its own handling: the item terminal fits its
// list pane to the item names then.

#include <QSplitter>

#include <functional>

namespace hubui::auc {

class ResizeSplitter : public QSplitter {
    Q_OBJECT

public:
    explicit ResizeSplitter(Qt::Orientation orientation, QWidget* parent = nullptr);
    ~ResizeSplitter() override;

    // Called after every resize; empty calls nothing.
    void set_on_resize(std::function<void()> on_resize) { on_resize_ = std::move(on_resize); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::function<void()> on_resize_;
};

}  // namespace hubui::auc
