#pragma once

// The game cards of "Your game": one card per served flavour of every game folder of a scan.

#include <QString>

#include "hub/games/game_scan.h"

class QWidget;

namespace hubui {

// A new "content" widget holding one card per flavour record in scan order, then a stretch.
QWidget* make_game_cards(const hub::GameScan& scan, QWidget* parent = nullptr);

// The rich text of one account: its name, then each character with its realm and the note for a
// character known only from old Lanternway files. Every name is escaped: they come from folder names.
QString account_html(const hub::GameAccount& account);

}  // namespace hubui
