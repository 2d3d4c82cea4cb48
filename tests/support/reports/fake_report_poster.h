#pragma once

// A report poster in memory: it keeps every request (url, key, body) and answers from a script.
// By default it answers a report post with 200 and a ticket number for every report in the body,
// and a status lookup with 404. Calls may come from a job's worker thread.

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/json/json.h"
#include "core/value/value.h"
#include "reports/net/report_poster.h"

namespace lw::test {

class FakeReportPoster final : public IReportPoster {
public:
    enum class Kind { post_with_key, get, post_anonymous };
    struct Call {
        Kind kind;
        std::string url;
        std::string key;
        std::string body;
    };
    using Responder = std::function<HttpResult(const Call&)>;

    HttpResult post_with_key(const std::string& url, const std::string& key, const std::string& body) override {
        return answer(Call{Kind::post_with_key, url, key, body});
    }
    HttpResult get(const std::string& url) override { return answer(Call{Kind::get, url, {}, {}}); }
    HttpResult post_anonymous(const std::string& url, const std::string& body) override {
        return answer(Call{Kind::post_anonymous, url, {}, body});
    }

    // Answers in this order, one per call, before the responder is asked.
    void queue(HttpResult result) {
        std::lock_guard<std::mutex> hold(mutex_);
        queued_.push_back(std::move(result));
    }
    // Asked for every call once the queue is empty.
    void respond_with(Responder responder) {
        std::lock_guard<std::mutex> hold(mutex_);
        responder_ = std::move(responder);
    }

    std::vector<Call> calls() const {
        std::lock_guard<std::mutex> hold(mutex_);
        return calls_;
    }
    // The report posts alone.
    std::vector<Call> posts() const {
        std::vector<Call> out;
        for (const Call& call : calls()) {
            if (call.kind == Kind::post_with_key) out.push_back(call);
        }
        return out;
    }
    std::vector<Call> gets() const {
        std::vector<Call> out;
        for (const Call& call : calls()) {
            if (call.kind == Kind::get) out.push_back(call);
        }
        return out;
    }
    void forget_calls() {
        std::lock_guard<std::mutex> hold(mutex_);
        calls_.clear();
    }

    // The "id" of every report item of a post body, in order.
    static std::vector<std::string> report_ids(const std::string& body) {
        std::vector<std::string> ids;
        const std::optional<Value> parsed = parse_json(body);
        const Value* items = parsed ? table_field_table(*parsed, "items") : nullptr;
        if (items == nullptr) return ids;
        for (const Entry& item : items->as_table()->entries) {
            if (string_field(item.second, "type") == "report") ids.push_back(string_field(item.second, "id"));
        }
        return ids;
    }
    // The items of a post body, each as its JSON value.
    static std::vector<Value> items_of(const std::string& body) {
        std::vector<Value> out;
        const std::optional<Value> parsed = parse_json(body);
        const Value* items = parsed ? table_field_table(*parsed, "items") : nullptr;
        if (items == nullptr) return out;
        for (const Entry& item : items->as_table()->entries)
            out.push_back(item.second);
        return out;
    }
    // "CS-" and the number in at least four digits.
    static std::string ticket_number(int n) {
        std::string digits = std::to_string(n);
        while (digits.size() < 4)
            digits.insert(digits.begin(), '0');
        return "CS-" + digits;
    }
    // 200 with a new ticket number for every report of the body, numbered on from `next`.
    static HttpResult tickets_answer(const std::string& body, int& next) {
        std::string json = "{\"tickets\":{";
        bool first = true;
        for (const std::string& id : report_ids(body)) {
            if (!first) json += ',';
            first = false;
            json += json_text(Value(id)) + ":" + json_text(Value(ticket_number(next++)));
        }
        json += "}}";
        return HttpResult{200, {}, json};
    }

private:
    HttpResult answer(Call call) {
        std::unique_lock<std::mutex> hold(mutex_);
        calls_.push_back(call);
        if (!queued_.empty()) {
            HttpResult result = std::move(queued_.front());
            queued_.pop_front();
            return result;
        }
        if (responder_) {
            Responder responder = responder_;
            hold.unlock();
            return responder(call);
        }
        if (call.kind == Kind::post_with_key) return tickets_answer(call.body, next_ticket_);
        return HttpResult{404, {}, {}};
    }

    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    std::deque<HttpResult> queued_;
    Responder responder_;
    int next_ticket_ = 1001;
};

}  // namespace lw::test
