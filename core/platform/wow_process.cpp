#include "core/platform/wow_process.h"

#include "core/base/game_process.h"

namespace lw {
namespace {

class RealWowProcess final : public IWowProcess {
public:
    bool is_running(const std::string& game_folder) override { return is_game_running(game_folder.c_str()) == 1; }
};

}  // namespace

std::unique_ptr<IWowProcess> make_real_wow_process() { return std::make_unique<RealWowProcess>(); }

}  // namespace lw
