#pragma once

// What one stat tile of a tab shows: its value and the note under it.

#include <QString>

namespace hubui::auc {

struct TileText {
    QString value;
    QString note;

    bool operator==(const TileText&) const = default;
};

}  // namespace hubui::auc
