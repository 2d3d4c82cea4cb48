#pragma once

// Small text helpers the installer's steps share: owned base-module strings, paths joined into
// std::string, and the one-sentence message written into the caller's buffer.

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/base/base_strings.h"

namespace lw {

// Every step message fits the caller's 512-byte buffer.
inline constexpr std::size_t message_size = 512;

struct FreeText {
    void operator()(char* text) const { std::free(text); }
};
using OwnedText = std::unique_ptr<char, FreeText>;

// The parts joined with one separator each; an empty text only when memory ran out.
template <typename... Parts>
std::string joined(const char* first, Parts... rest) {
    const OwnedText path(lw::path_join(first, static_cast<const char*>(rest)...));
    return path ? std::string(path.get()) : std::string();
}

// printf rules into the buffer, cut to its size; nothing when there is no buffer.
void put_message(char* message, std::size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));

}  // namespace lw
