#pragma once

// The one rule every address the program sends to must pass. The program talks to three servers
// of its own and fetches item icons from the game maker's image host, always over https on port
// 443 and only to host names fixed when the program is built: an address read from a store, a
// server's answer or a saved file can never point a request anywhere else.

#include <cstddef>
#include <string_view>

namespace lw {

// True when `address` is printable ASCII without spaces or '\', begins with exactly "https://",
// has no user part, gives port 443 or none, and names exactly one of `hosts` (byte for byte,
// letter case included; null entries are skipped, an empty list refuses everything). Path, query
// and fragment meet only the byte rule. With `allow_loopback` 1, "127.0.0.1" and "localhost" pass
// over http or https on any port; every caller in the program passes 0.
bool is_allowed_endpoint(std::string_view address, int allow_loopback, const char* const* hosts,
                         std::size_t host_count);

// The report server and the price server.
bool is_own_server_url(std::string_view address);

// The install-count server alone.
bool is_install_count_url(std::string_view address);

}  // namespace lw
