#pragma once

// The root widget of one page class and the object its signal connections live on. The window
// makes the root in its own widget tree; a root made without a parent (in tests) goes with the
// page object. The connections go first, so a widget being torn down can never call back into a
// page object that is already gone.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace hubui {

class PageRoot {
public:
    explicit PageRoot(QWidget* parent = nullptr)
        : widget_(new QWidget(parent)), context_(std::make_unique<QObject>()) {}
    ~PageRoot() {
        context_.reset();
        if (widget_ != nullptr && widget_->parent() == nullptr) delete widget_.data();
    }
    PageRoot(const PageRoot&) = delete;
    PageRoot& operator=(const PageRoot&) = delete;

    QWidget* widget() const { return widget_.data(); }
    // The receiver every connection of the page is made with.
    QObject* context() const { return context_.get(); }

private:
    QPointer<QWidget> widget_;
    std::unique_ptr<QObject> context_;
};

}  // namespace hubui
