#pragma once

// A fill that waits until its widget is first shown. Long texts on pages that are not on screen
// are then laid out once, in their final place and width, instead of at every move of the page
// through the window's widget tree while the window is built.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace hubui {

class FillOnShow : public QObject {
public:
    // Watches `watched` for its first show. `owner` owns this object: the page object whose
    // members the fill uses, so that a widget outliving its page never calls into it.
    FillOnShow(QWidget* watched, QObject* owner, std::function<void()> fill);

    // Runs the fill now unless it ran already; for callers that need the text before the widget
    // was shown.
    void run();
    bool done() const { return done_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> watched_;
    std::function<void()> fill_;
    bool done_ = false;
};

}  // namespace hubui
