/*
 * Sends reports and reads their answers, each call filling a SyncRequest and blocking in run until
 * the answer is there. Calls with a key and plain GETs are held to own-server addresses, while the
 * anonymous post has its own address rule and user agent and carries no key. The same answer cap
 * is set on all three.
 */
#include "net/qt_report_poster.h"

#include <utility>

#include "core/net/address_rule.h"
#include "net/sync_request.h"
#include "net/user_agents.h"

namespace hubui {
namespace {

// Report answers are small; a larger one is refused.
constexpr std::int64_t answer_cap = 65'536;
constexpr const char* json_type = "application/json; charset=utf-8";

// Accepts only non-empty printable ASCII, 0x20 to 0x7E. A key ending in a line feed (0x0A) fails,
// so a key cannot break out of its header line.
bool is_header_value(const std::string& text) {
    if (text.empty()) return false;
    for (const char c : text) {
        // Bytes from 0x80 up are rejected whether char is signed or not: they are either negative,
        // and so below 0x20, or above 0x7E.
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

}  // namespace

QtReportPoster::QtReportPoster(int transfer_timeout_ms, NetRoute route)
    : transfer_timeout_ms_(transfer_timeout_ms), route_(std::move(route)) {}

lw::HttpResult QtReportPoster::run(const SyncRequest& request) {
    SyncAnswer answer = run_sync_request(request, transfer_timeout_ms_, route_);
    return {answer.status, std::move(answer.error), std::move(answer.body)};
}

lw::HttpResult QtReportPoster::post_with_key(const std::string& url, const std::string& key, const std::string& body) {
    SyncRequest request;
    request.url = url;
    request.address_rule = lw::is_own_server_url;
    request.method = "POST";
    request.content_type = QString::fromLatin1(json_type);
    request.user_agent = QString::fromLatin1(hub_user_agent);
    request.raw_headers.emplace_back("X-Corvane-Key", QByteArray::fromStdString(key));
    request.body = QByteArray::fromStdString(body);
    request.cap = answer_cap;
    request.read_body = true;
    // A bad key is not returned from here; the refusal travels in the request, so the caller gets
    // its result through run like any other.
    if (!is_header_value(key)) request.refusal = key_not_valid;
    return run(request);
}

lw::HttpResult QtReportPoster::get(const std::string& url) {
    SyncRequest request;
    request.url = url;
    request.address_rule = lw::is_own_server_url;
    request.method = "GET";
    request.user_agent = QString::fromLatin1(hub_user_agent);
    request.raw_headers.emplace_back("Accept", "application/json");
    request.cap = answer_cap;
    request.read_body = true;
    return run(request);
}

lw::HttpResult QtReportPoster::post_anonymous(const std::string& url, const std::string& body) {
    SyncRequest request;
    request.url = url;
    request.address_rule = lw::is_install_count_url;
    request.method = "POST";
    request.content_type = QString::fromLatin1(json_type);
    request.user_agent = QString::fromLatin1(anonymous_user_agent);
    // Otherwise the network library would send the user's languages with an anonymous count.
    request.raw_headers.emplace_back("Accept-Language", "*");
    request.body = QByteArray::fromStdString(body);
    // Unlike the other two calls, this one does not ask for the body to be read.
    request.cap = answer_cap;
    return run(request);
}

}  // namespace hubui
