#pragma once

// The install-count notice, shown once at the first start while the stored state says it was not
// answered. Its only way out is "Continue": Escape and the window's close control do nothing
// until then, so the answer is always given exactly once.

#include <QDialog>

#include <functional>

class QCheckBox;
class QCloseEvent;
class QPushButton;

namespace hubui {

class InstallPingNotice : public QDialog {
    Q_OBJECT

public:
    explicit InstallPingNotice(QWidget* parent = nullptr);
    ~InstallPingNotice() override;

    // Called once, with whether the box was ticked, when "Continue" is pressed; may be empty.
    void set_answered(std::function<void(bool)> answered) { answered_ = std::move(answered); }

    QCheckBox* box() const { return box_; }
    QPushButton* continue_button() const { return continue_; }

protected:
    void closeEvent(QCloseEvent* event) override;

public Q_SLOTS:
    void reject() override;

private:
    void continue_clicked();

    std::function<void(bool)> answered_;
    QCheckBox* box_ = nullptr;
    QPushButton* continue_ = nullptr;
    bool answered_already_ = false;
};

}  // namespace hubui
