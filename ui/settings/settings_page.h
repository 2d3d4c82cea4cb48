#pragma once

// The "Settings" page: choices about what Corvane Hub does, kept in its own folder. Today one card,
// "Privacy", with the install-count switch and the sentence of its stored state under it. The page
// only reports clicks; the window saves the choice and sets the switch back from the store.

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;

namespace hubui {

class SettingsPage : public QWidget {
    Q_OBJECT

public:
    explicit SettingsPage(QWidget* parent = nullptr);
    ~SettingsPage() override;

    // Called with the switch's new state when the user clicks it; may be empty.
    void set_switch_callback(std::function<void(bool)> callback) { switched_ = std::move(callback); }

    // Sets the switch without reporting a click, and the sentence under it (hidden when empty).
    void set_install_count_state(bool checked, bool enabled, const QString& text);

    QCheckBox* install_count_switch() const { return switch_; }
    QLabel* status_label() const { return status_; }

private:
    void switch_toggled();

    std::function<void(bool)> switched_;
    QCheckBox* switch_ = nullptr;
    QLabel* status_ = nullptr;
};

}  // namespace hubui
