#pragma once

#include <QIcon>

namespace hubui {

// The program's own icon from the compiled-in pictures, every size of it; the window and the tray
// icon show it.
QIcon program_icon();

}  // namespace hubui
