#pragma once

// The result of a desk operation that changes a store.

#include <string>

namespace hub {

struct DeskResult {
    // 0 done; 2 the input was refused; any other value is the store's load or save code.
    int code = 0;
    // Why, empty when done.
    std::string message;

    bool operator==(const DeskResult&) const = default;
};

}  // namespace hub
