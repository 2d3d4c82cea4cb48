#pragma once

// What the local test server is told to answer, what it saw, and the HTTP/1.1 text of both.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lw::test {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct TestAnswer {
    // How the body's end is told: by Content-Length, by closing the connection, or in chunks.
    enum class Framing { length, close, chunked };
    // How the answer goes wrong on purpose.
    enum class Stall {
        none,
        close_at_once,      // the connection is closed without a byte of answer
        after_status_line,  // the status line, then nothing
        after_head,         // the whole head, then nothing
        trickle,            // the head, then one byte of the body every trickle_ms
        close_mid_body,     // the head and the first half of the body, then the connection closes
    };

    int status = 200;
    // Sent as given, in order, before the framing's own header.
    HeaderList headers;
    std::string body;
    Framing framing = Framing::length;
    // A Content-Length other than the body's size (with Framing::length).
    std::optional<std::uint64_t> announced_length;
    Stall stall = Stall::none;
    int trickle_ms = 100;
};

TestAnswer answer_with(int status, std::string body = {}, HeaderList headers = {});

struct SeenRequest {
    std::string method;
    std::string target;
    std::string version;
    HeaderList headers;
    std::string body;
    // The protocol the TLS handshake agreed on (ALPN), empty when none was.
    std::string protocol;

    // The first header of that name, letter case ignored.
    std::optional<std::string> header(std::string_view name) const;
    int header_count(std::string_view name) const;
};

// Reads one request from the front of `buffer` when it is complete, and removes it. Sets
// `broken` for a request that cannot be read.
std::optional<SeenRequest> take_request(std::string& buffer, bool& broken);

// The status line and headers of an answer, with the framing's header.
std::string answer_head(const TestAnswer& answer);
// The body as the framing sends it (in chunks for Framing::chunked).
std::string framed_body(const TestAnswer& answer);

}  // namespace lw::test
