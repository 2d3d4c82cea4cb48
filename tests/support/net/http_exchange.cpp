#include "tests/support/net/http_exchange.h"

#include <charconv>

namespace lw::test {
namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

const char* reason_of(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 304:
            return "Not Modified";
        case 307:
            return "Temporary Redirect";
        case 308:
            return "Permanent Redirect";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 413:
            return "Payload Too Large";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Answer";
    }
}

constexpr std::size_t chunk_size = 4096;

}  // namespace

TestAnswer answer_with(int status, std::string body, HeaderList headers) {
    TestAnswer answer;
    answer.status = status;
    answer.body = std::move(body);
    answer.headers = std::move(headers);
    return answer;
}

std::optional<std::string> SeenRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (same_name(key, name)) return value;
    }
    return std::nullopt;
}

int SeenRequest::header_count(std::string_view name) const {
    int count = 0;
    for (const auto& header : headers) {
        if (same_name(header.first, name)) ++count;
    }
    return count;
}

std::optional<SeenRequest> take_request(std::string& buffer, bool& broken) {
    broken = false;
    const std::size_t head_end = buffer.find("\r\n\r\n");
    if (head_end == std::string::npos) {
        broken = buffer.size() > 65'536;
        return std::nullopt;
    }
    SeenRequest request;
    std::string_view head(buffer.data(), head_end);
    const std::size_t line_end = head.find("\r\n");
    const std::string_view first = head.substr(0, line_end);
    const std::size_t space1 = first.find(' ');
    const std::size_t space2 = first.rfind(' ');
    if (space1 == std::string_view::npos || space2 == space1) {
        broken = true;
        return std::nullopt;
    }
    request.method = first.substr(0, space1);
    request.target = first.substr(space1 + 1, space2 - space1 - 1);
    request.version = first.substr(space2 + 1);
    std::string_view rest = line_end == std::string_view::npos ? std::string_view() : head.substr(line_end + 2);
    while (!rest.empty()) {
        const std::size_t end = rest.find("\r\n");
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            broken = true;
            return std::nullopt;
        }
        request.headers.emplace_back(std::string(line.substr(0, colon)), std::string(trimmed(line.substr(colon + 1))));
    }
    std::size_t length = 0;
    if (const std::optional<std::string> text = request.header("Content-Length")) {
        const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), length);
        if (error != std::errc() || end != text->data() + text->size() || length > 16'777'216) {
            broken = true;
            return std::nullopt;
        }
    }
    const std::size_t body_start = head_end + 4;
    if (buffer.size() < body_start + length) return std::nullopt;
    request.body = buffer.substr(body_start, length);
    buffer.erase(0, body_start + length);
    return request;
}

std::string answer_head(const TestAnswer& answer) {
    std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " " + reason_of(answer.status) + "\r\n";
    for (const auto& [name, value] : answer.headers)
        head += name + ": " + value + "\r\n";
    switch (answer.framing) {
        case TestAnswer::Framing::length:
            head += "Content-Length: " + std::to_string(answer.announced_length.value_or(answer.body.size())) + "\r\n";
            break;
        case TestAnswer::Framing::close:
            head += "Connection: close\r\n";
            break;
        case TestAnswer::Framing::chunked:
            head += "Transfer-Encoding: chunked\r\n";
            break;
    }
    return head + "\r\n";
}

std::string framed_body(const TestAnswer& answer) {
    if (answer.framing != TestAnswer::Framing::chunked) return answer.body;
    std::string out;
    static constexpr char digits[] = "0123456789abcdef";
    for (std::size_t at = 0; at < answer.body.size(); at += chunk_size) {
        const std::size_t size = std::min(chunk_size, answer.body.size() - at);
        std::string hex;
        for (std::size_t n = size; n > 0; n /= 16)
            hex.insert(hex.begin(), digits[n % 16]);
        out += hex + "\r\n" + answer.body.substr(at, size) + "\r\n";
    }
    return out + "0\r\n\r\n";
}

}  // namespace lw::test
