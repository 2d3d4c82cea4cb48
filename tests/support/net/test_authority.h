#pragma once

// Certificates for the local TLS servers, made at test time with the openssl command: an
// authority that only the tests trust, a server certificate from it for the program's own host
// names, and a second authority with a certificate for the same names that nobody trusts.

#include <QSslCertificate>
#include <QSslKey>

#include <string>
#include <vector>

namespace lw::test {

struct ServerIdentity {
    QSslCertificate certificate;
    QSslKey key;
};

struct TestAuthority {
    QSslCertificate authority;
    ServerIdentity server;
    QSslCertificate other_authority;
    ServerIdentity stranger;
    // The names both server certificates are made for.
    std::vector<std::string> hosts;
};

// The report, price, install-count and icon hosts of the build, and two regional variants of the
// icon host.
std::vector<std::string> program_host_names();

// Made once per test program in a temporary folder; null, with the reason in `error`, when the
// openssl command or Qt's TLS backend is missing.
const TestAuthority* shared_test_authority(std::string& error);

}  // namespace lw::test
