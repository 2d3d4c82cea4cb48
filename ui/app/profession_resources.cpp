#include "ui/app/profession_resources.h"

#include <QtGlobal>

// The texts live in the static window library: without this call the linker may leave out the
// object that registers them.
static void register_professions_qrc() { Q_INIT_RESOURCE(professions); }

namespace hubui {

void register_profession_resources() { register_professions_qrc(); }

}  // namespace hubui
