#pragma once

// A local stand-in for the internet, for tests of anything that goes through the network
// adapters. On a thread of its own it runs:
// - a TLS server on 127.0.0.1 with a certificate for the program's own host names from an
//   authority only the test trusts, answering each request target as the test says (404 for
//   targets it was told nothing about), and keeping every request it saw;
// - a second TLS server with a certificate for the same names from another authority;
// - an HTTP CONNECT proxy that takes those names on port 443 to the first server (or to the
//   second one, when the test says so) and refuses every other target.
// The adapters are pointed at the proxy and given the test's authority, so the program's host
// names, port 443 and address rules stay exactly as they are.
//
//     NetTestWorld world;
//     CORVANE_NEED_NET_WORLD(world);
//     world.answer("/v1/prices/us/houses", answer_with(200, "{}"));
//     hubui::QtPriceFetcher fetcher(5000, {world.trusted_authorities(), world.proxy()});

#include <gtest/gtest.h>

#include <QList>
#include <QNetworkProxy>
#include <QSslCertificate>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/ci.h"
#include "tests/support/net/http_exchange.h"
#include "tests/support/net/test_authority.h"

namespace lw::test {

struct SeenConnect {
    // "host:port" as the CONNECT line named it.
    std::string target;
    HeaderList headers;
    bool allowed = false;
};

class NetTestWorld {
public:
    NetTestWorld();
    ~NetTestWorld();
    NetTestWorld(const NetTestWorld&) = delete;
    NetTestWorld& operator=(const NetTestWorld&) = delete;

    // False, with the reason in error(), when the certificates or the servers could not be made.
    bool ready() const { return ready_; }
    const std::string& error() const { return error_; }

    // What both servers answer for a request target (path and query, as sent).
    void answer(const std::string& target, TestAnswer answer);
    // Every complete request either server read, in order.
    std::vector<SeenRequest> requests() const;
    // Every CONNECT the proxy read, in order, allowed or not.
    std::vector<SeenConnect> connects() const;
    // From now on the proxy takes allowed targets to the server whose certificate nobody trusts.
    void use_stranger(bool on);

    QNetworkProxy proxy() const;
    // The authority that signed the first server's certificate.
    QList<QSslCertificate> trusted_authorities() const;

private:
    struct Shared;
    class Thread;
    std::shared_ptr<Shared> shared_;
    std::unique_ptr<Thread> thread_;
    bool ready_ = false;
    std::string error_;
    quint16 proxy_port_ = 0;
    QList<QSslCertificate> authorities_;
};

}  // namespace lw::test

// Tests that need the local TLS world skip without it, except under CI, where a missing openssl
// command or TLS backend must fail the run rather than turn the tests off unnoticed.
#define CORVANE_NEED_NET_WORLD(world)                                                 \
    do {                                                                              \
        if (!(world).ready()) {                                                       \
            if (::lw::test::running_under_ci()) FAIL() << (world).error() << " (CI)"; \
            GTEST_SKIP() << (world).error();                                          \
        }                                                                             \
    } while (false)
