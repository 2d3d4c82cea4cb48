#include "tests/support/net/test_authority.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSslSocket>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>

#include "core/net/server_hosts.h"
#include "tests/support/temp_folder.h"

namespace lw::test {
namespace {

std::string regional_icon_host(std::string_view region) {
    const std::string fixed(icon_host());
    const std::size_t dot = fixed.find('.');
    return fixed.substr(0, dot) + "-" + std::string(region) + (dot == std::string::npos ? "" : fixed.substr(dot));
}

bool write_text(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

bool run_openssl(const QStringList& arguments, std::string& error) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start("openssl", arguments);
    if (!process.waitForStarted(10'000)) {
        error = "the openssl command could not be started (install the openssl package)";
        return false;
    }
    process.waitForFinished(60'000);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error = "openssl " + arguments.join(' ').toStdString() + " failed: " + process.readAll().toStdString();
        return false;
    }
    return true;
}

QByteArray read_file(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An authority ("<name>.pem", "<name>.key") and a server certificate from it for `hosts`.
bool make_pair(const TempFolder& folder, const std::string& name, const std::vector<std::string>& hosts,
               QSslCertificate& authority, ServerIdentity& server, std::string& error) {
    const std::string ca = folder.at(name + "-ca");
    const std::string leaf = folder.at(name + "-server");
    const std::string curve = "ec_paramgen_curve:prime256v1";
    if (!write_text(ca + ".cnf",
                    "[req]\ndistinguished_name = dn\nx509_extensions = ext\nprompt = no\n[dn]\nCN = Corvane "
                    "test authority " +
                        name +
                        "\n[ext]\nbasicConstraints = critical,CA:TRUE\nkeyUsage = "
                        "critical,keyCertSign,cRLSign\nsubjectKeyIdentifier = hash\n")) {
        error = "cannot write in the temporary folder";
        return false;
    }
    std::string names;
    for (const std::string& host : hosts)
        names += (names.empty() ? "DNS:" : ",DNS:") + host;
    write_text(leaf + ".cnf", "[req]\ndistinguished_name = dn\nprompt = no\n[dn]\nCN = " + hosts.front() + "\n");
    write_text(leaf + ".ext",
               "[ext]\nbasicConstraints = critical,CA:FALSE\nkeyUsage = critical,digitalSignature\n"
               "extendedKeyUsage = serverAuth\nsubjectAltName = " +
                   names + "\nsubjectKeyIdentifier = hash\nauthorityKeyIdentifier = keyid\n");
    const QString serial = QString::number(QRandomGenerator::global()->generate64() >> 2, 16);
    const auto q = [](const std::string& text) { return QString::fromStdString(text); };
    if (!run_openssl({"req", "-x509", "-config", q(ca + ".cnf"), "-newkey", "ec", "-pkeyopt", q(curve), "-nodes",
                      "-keyout", q(ca + ".key"), "-out", q(ca + ".pem"), "-days", "3"},
                     error) ||
        !run_openssl({"req", "-new", "-config", q(leaf + ".cnf"), "-newkey", "ec", "-pkeyopt", q(curve), "-nodes",
                      "-keyout", q(leaf + ".key"), "-out", q(leaf + ".csr")},
                     error) ||
        !run_openssl(
            {"x509", "-req", "-in", q(leaf + ".csr"), "-CA", q(ca + ".pem"), "-CAkey", q(ca + ".key"), "-set_serial",
             "0x" + serial, "-days", "2", "-extfile", q(leaf + ".ext"), "-extensions", "ext", "-out", q(leaf + ".pem")},
            error)) {
        return false;
    }
    authority = QSslCertificate(read_file(ca + ".pem"), QSsl::Pem);
    server.certificate = QSslCertificate(read_file(leaf + ".pem"), QSsl::Pem);
    server.key = QSslKey(read_file(leaf + ".key"), QSsl::Ec, QSsl::Pem);
    if (authority.isNull() || server.certificate.isNull() || server.key.isNull()) {
        error = "Qt could not read the certificates openssl made";
        return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> program_host_names() {
    return {std::string(report_server_host()), std::string(price_server_host()), std::string(install_count_host()),
            std::string(icon_host()),          regional_icon_host("eu"),         regional_icon_host("us")};
}

const TestAuthority* shared_test_authority(std::string& error) {
    static std::once_flag once;
    static std::unique_ptr<TestAuthority> made;
    static std::string why;
    std::call_once(once, [] {
        if (!QSslSocket::supportsSsl()) {
            why = "Qt has no TLS backend (Debian's libqt6network6 brings the OpenSSL one; it loads libssl3)";
            return;
        }
        static TempFolder folder;
        auto authority = std::make_unique<TestAuthority>();
        authority->hosts = program_host_names();
        if (!make_pair(folder, "trusted", authority->hosts, authority->authority, authority->server, why) ||
            !make_pair(folder, "other", authority->hosts, authority->other_authority, authority->stranger, why)) {
            return;
        }
        made = std::move(authority);
    });
    error = why;
    return made.get();
}

}  // namespace lw::test
