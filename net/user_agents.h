#pragma once

// The User-Agent texts the servers know the program by. The install count says no version: it is
// anonymous, and a version in every header would add nothing the body does not say.

namespace hubui {

inline constexpr const char* hub_user_agent = "corvane-hub/0.9.0";
inline constexpr const char* anonymous_user_agent = "corvane-hub";

}  // namespace hubui
