/*
 * Posts with two keys through answered, failing and refused calls, collects the texts that come
 * out, and searches them for either key. `LogCapture` takes over Qt's message handler while the
 * test runs, and its lines join the results' error and body texts and the proxy's tunnel targets
 * and headers in one list. The search comes last, so a single loop covers all these sources. A
 * final count shows that a key did reach the server, without which finding none elsewhere would
 * prove little.
 */
#include <gtest/gtest.h>

#include <QtGlobal>

#include <mutex>
#include <string>
#include <vector>

#include "net/qt_report_poster.h"
#include "reports/config/built_in_key.h"
#include "tests/support/net/net_test_support.h"

namespace hubui {
namespace {

using lw::test::answer_with;
using lw::test::TestAnswer;
using test::report_url;

// Everything Qt logs while a test runs.
class LogCapture {
public:
    LogCapture() {
        // The pointer is set before the handler is installed, so the first message already finds
        // its capture. The destructor goes the other way round, first giving the old handler back
        // and then clearing the pointer.
        instance() = this;
        previous_ = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() {
        qInstallMessageHandler(previous_);
        instance() = nullptr;
    }
    std::vector<std::string> lines() {
        // Qt may log from several threads, so the list is read under the same lock that `handle`
        // takes to add to it, and the caller gets a copy.
        const std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    // Qt's handler is a plain function with no room for an object, so it finds the capture through
    // this static pointer. Only one capture can be active at a time, as a second would replace the
    // first.
    static LogCapture*& instance() {
        static LogCapture* capture = nullptr;
        return capture;
    }
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message) {
        if (LogCapture* capture = instance()) {
            const std::lock_guard lock(capture->mutex_);
            capture->lines_.push_back(message.toStdString());
        }
    }
    QtMessageHandler previous_ = nullptr;
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

class KeySecrecyTest : public test::NetWorldTest {};

// The key goes to the report server in its header and nowhere else: not into an error text, a
// body handed back, Qt's log, or the proxy's view of the connection, whatever becomes of a post.
TEST_F(KeySecrecyTest, NoTextOfAPostCarriesTheKey) {
    const std::string built_in(lw::built_in_ingest_key());
    const std::string own = "own-key-4f2a9c";
    TestAnswer closes = answer_with(200);
    closes.stall = TestAnswer::Stall::close_at_once;
    TestAnswer stalls = answer_with(200, "x");
    stalls.stall = TestAnswer::Stall::after_status_line;
    // Larger than the 65,536 bytes the poster accepts, so this answer takes the path for bodies
    // that are too long.
    TestAnswer too_large = answer_with(200, std::string(70'000, 'x'));
    world.answer("/v1/reports/ok", answer_with(200, "{}"));
    world.answer("/v1/reports/refused", answer_with(413, "too large"));
    world.answer("/v1/reports/error", answer_with(500, "error"));
    world.answer("/v1/reports/moved", answer_with(302, "", {{"Location", "https://elsewhere.example/"}}));
    world.answer("/v1/reports/closes", closes);
    world.answer("/v1/reports/stalls", stalls);
    world.answer("/v1/reports/large", too_large);

    // Created before the poster, so it outlives it and also hears what is logged while the poster
    // is built or destroyed.
    LogCapture log;
    std::vector<std::string> texts;
    QtReportPoster poster(1000, route());
    for (const std::string& key : {built_in, own}) {
        // Besides the scripted targets, the list has a malformed escape, the install-count host
        // and a plain http address. That last one carries the key in its path, so an error text
        // that quoted the address would give the key away.
        for (const std::string& url :
             {report_url("/v1/reports/ok"), report_url("/v1/reports/refused"), report_url("/v1/reports/error"),
              report_url("/v1/reports/moved"), report_url("/v1/reports/closes"), report_url("/v1/reports/stalls"),
              report_url("/v1/reports/large"), report_url("/v1/%zz"), test::install_count_url("/v1/reports"),
              "http://" + std::string(lw::report_server_host()) + "/" + key}) {
            const lw::HttpResult result = poster.post_with_key(url, key, "{\"items\":[]}");
            texts.push_back(result.error);
            texts.push_back(result.body);
        }
        // A line break after or before the key makes it unfit for a header. The error is a fixed
        // text that does not repeat the key.
        for (const std::string& bad : {key + "\r\n", "\n" + key}) {
            const lw::HttpResult result = poster.post_with_key(report_url("/v1/reports/ok"), bad, "{}");
            EXPECT_EQ(result.error, "the key is not valid");
            texts.push_back(result.error);
        }
    }
    // From here on the server's certificate is not accepted, which adds the text of a failed
    // handshake to the list.
    world.use_stranger(true);
    texts.push_back(poster.post_with_key(report_url("/v1/reports/ok"), own, "{}").error);

    for (const std::string& line : log.lines())
        texts.push_back(line);
    for (const auto& connect : world.connects()) {
        texts.push_back(connect.target);
        for (const auto& [name, value] : connect.headers)
            texts.push_back(name + ": " + value);
    }
    for (const std::string& text : texts) {
        EXPECT_EQ(text.find(built_in), std::string::npos) << text;
        EXPECT_EQ(text.find(own), std::string::npos) << text;
    }
    // The server did get it, in its header, on the posts that reached it.
    int carried = 0;
    for (const auto& request : world.requests())
        carried += request.header("X-Corvane-Key") == own ? 1 : 0;
    EXPECT_GT(carried, 0);
}

}  // namespace
}  // namespace hubui
