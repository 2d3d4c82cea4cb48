#pragma once

// A choice whose entries (game folders, backup files) can be much longer than the room a page has
// at the window's smallest size. It asks for the width of its longest entry, but gives way to a
// few characters when the page is narrower, so the buttons beside it stay whole; the style then
// cuts the shown entry in the middle, and the whole entry is in the choice's tool tip and in each
// entry's tool tip in the open list.

#include <QComboBox>

namespace hubui {

class ChoiceBox final : public QComboBox {
public:
    explicit ChoiceBox(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

    // The least room the shown entry gets, in average characters.
    static constexpr int least_characters = 12;
};

}  // namespace hubui
