#include "core/net/address_rule.h"

#include "core/net/server_hosts.h"

namespace lw {
namespace {

bool is_loopback_host(std::string_view host) { return host == "127.0.0.1" || host == "localhost"; }

bool is_port_text(std::string_view port) {
    if (port.empty() || port.size() > 5) return false;
    for (const char c : port) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

bool is_allowed_endpoint(std::string_view address, int allow_loopback, const char* const* hosts,
                         std::size_t host_count) {
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x21 || byte > 0x7E || c == '\\') return false;
    }
    constexpr std::string_view https = "https://";
    constexpr std::string_view http = "http://";
    bool plain_http = false;
    std::string_view rest;
    if (address.substr(0, https.size()) == https) {
        rest = address.substr(https.size());
    } else if (address.substr(0, http.size()) == http) {
        plain_http = true;
        rest = address.substr(http.size());
    } else {
        return false;
    }
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty()) return false;
    // A user part would let "https://our.host@elsewhere/" read as ours to a careless eye.
    if (authority.find('@') != std::string_view::npos) return false;
    const std::size_t colon = authority.find(':');
    const std::string_view host = authority.substr(0, colon);
    if (host.empty()) return false;
    const bool has_port = colon != std::string_view::npos;
    const std::string_view port = has_port ? authority.substr(colon + 1) : std::string_view();
    if (has_port && !is_port_text(port)) return false;

    const bool loopback_allowed = allow_loopback == 1 && is_loopback_host(host);
    if (plain_http || loopback_allowed) return loopback_allowed;
    // "0443" names the same port, but only the one spelling is ours.
    if (has_port && port != "443") return false;
    if (hosts == nullptr) return false;
    for (std::size_t i = 0; i < host_count; ++i) {
        if (hosts[i] != nullptr && host == std::string_view(hosts[i])) return true;
    }
    return false;
}

bool is_own_server_url(std::string_view address) {
    const auto hosts = own_server_hosts();
    return is_allowed_endpoint(address, 0, hosts.data(), hosts.size());
}

bool is_install_count_url(std::string_view address) {
    const auto hosts = install_count_hosts();
    return is_allowed_endpoint(address, 0, hosts.data(), hosts.size());
}

}  // namespace lw
