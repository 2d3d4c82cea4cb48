#pragma once

// A price server in memory: answers by address, kept per address and changeable between calls,
// and every call recorded (address, byte cap, entity tag sent), so tests see whether and how the
// code under test asked. An address without an answer gets status 0, as when no answer came.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "prices/net/price_fetcher.h"

namespace lw::test {

class FakePriceFetcher final : public IPriceFetcher {
public:
    struct Answer {
        int status = 200;
        std::string body;
        std::string etag;
    };
    struct Call {
        std::string url;
        std::int64_t max_bytes = 0;
        std::string etag;  // empty for get() and for an unconditional get_if_changed()
        bool conditional = false;
    };

    void answer(const std::string& url, Answer answer) { answers_[url] = std::move(answer); }
    void answer(const std::string& url, int status, std::string body = {}, std::string etag = {}) {
        answers_[url] = Answer{status, std::move(body), std::move(etag)};
    }
    void forget(const std::string& url) { answers_.erase(url); }
    // Like a real server: a conditional ask that carries the answer's own tag gets 304 and no body.
    void honour_tags(bool on) { honour_tags_ = on; }

    const std::vector<Call>& calls() const { return calls_; }
    void clear_calls() { calls_.clear(); }

    HttpResult get(const std::string& url, std::int64_t max_bytes) override {
        calls_.push_back({url, max_bytes, {}, false});
        HttpResult result;
        const auto it = answers_.find(url);
        if (it == answers_.end()) {
            result.error = "no answer";
            return result;
        }
        result.status = it->second.status;
        if (result.status == 0)
            result.error = "no answer";
        else
            result.body = body_within(it->second.body, max_bytes);
        return result;
    }

    TaggedHttpResult get_if_changed(const std::string& url, std::int64_t max_bytes, const std::string& etag) override {
        calls_.push_back({url, max_bytes, etag, true});
        TaggedHttpResult result;
        const auto it = answers_.find(url);
        if (it == answers_.end()) {
            result.error = "no answer";
            return result;
        }
        result.status = it->second.status;
        if (result.status == 0) {
            result.error = "no answer";
            return result;
        }
        result.etag = it->second.etag;
        if (honour_tags_ && !etag.empty() && etag == it->second.etag) result.status = 304;
        result.not_modified = result.status == 304;
        if (result.status != 304) result.body = body_within(it->second.body, max_bytes);
        return result;
    }

private:
    // The network adapters read one byte past the cap, so a longer answer shows as longer.
    static std::string body_within(const std::string& body, std::int64_t max_bytes) {
        const std::size_t keep = max_bytes < 0 ? 0 : static_cast<std::size_t>(max_bytes) + 1;
        return body.size() > keep ? body.substr(0, keep) : body;
    }

    std::map<std::string, Answer> answers_;
    std::vector<Call> calls_;
    bool honour_tags_ = false;
};

}  // namespace lw::test
