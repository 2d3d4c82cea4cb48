#pragma once

// What the tests that compare against the lua5.1 interpreter share: whether it is installed, and a
// small seeded generator, so a failing case comes back the same on every run.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace lw::test {

inline bool lua_peer_installed() { return std::system("command -v lua5.1 >/dev/null 2>&1") == 0; }

// xorshift64: the seed must not be 0.
struct TestRandom {
    std::uint64_t state;

    std::uint64_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    std::string digits(int count) {
        std::string out;
        for (int i = 0; i < count; ++i)
            out += static_cast<char>('0' + below(10));
        return out;
    }
    template <typename T, std::size_t N>
    T pick(const T (&values)[N]) {
        return values[below(static_cast<int>(N))];
    }
};

}  // namespace lw::test
