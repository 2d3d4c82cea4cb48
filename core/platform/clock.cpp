#include "core/platform/clock.h"

#include <cstdlib>

#include "core/base/local_time.h"

namespace lw {
namespace {

class SystemClock final : public IClock {
public:
    std::string stamp() override {
        char* text = local_stamp();
        if (text == nullptr) return {};
        std::string result = text;
        std::free(text);
        return result;
    }
};

}  // namespace

std::unique_ptr<IClock> make_system_clock() { return std::make_unique<SystemClock>(); }

}  // namespace lw
