#include "tests/support/net/net_test_world.h"

#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <future>
#include <map>
#include <mutex>
#include <set>

namespace lw::test {

struct NetTestWorld::Shared {
    mutable std::mutex mutex;
    std::map<std::string, TestAnswer> answers;
    std::vector<SeenRequest> requests;
    std::vector<SeenConnect> connects;
    bool stranger = false;
    std::set<std::string> allowed_targets;
    quint16 server_port = 0;
    quint16 stranger_port = 0;
};

namespace {

// One HTTP/1.1 connection of a TLS server: reads requests one after the other and answers each
// as the test said.
class HttpConnection : public QObject {
public:
    HttpConnection(QSslSocket* socket, std::function<std::optional<TestAnswer>(SeenRequest)> on_request)
        : QObject(socket), socket_(socket), on_request_(std::move(on_request)) {
        connect(socket, &QSslSocket::readyRead, this, [this] { read_more(); });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        read_more();
    }

private:
    void read_more() {
        if (busy_) {
            socket_->readAll();  // a stalled or closing answer reads nothing more
            return;
        }
        buffer_ += socket_->readAll().toStdString();
        while (!busy_) {
            bool broken = false;
            std::optional<SeenRequest> request = take_request(buffer_, broken);
            if (broken) {
                socket_->abort();
                return;
            }
            if (!request) return;
            request->protocol = socket_->sslConfiguration().nextNegotiatedProtocol().toStdString();
            const std::optional<TestAnswer> answer = on_request_(std::move(*request));
            if (answer) send(*answer);
        }
    }

    void send(const TestAnswer& answer) {
        using Stall = TestAnswer::Stall;
        switch (answer.stall) {
            case Stall::close_at_once:
                busy_ = true;
                socket_->disconnectFromHost();
                return;
            case Stall::after_status_line:
                busy_ = true;
                socket_->write(answer_head(answer).substr(0, answer_head(answer).find("\r\n") + 2).c_str());
                return;
            case Stall::after_head:
                busy_ = true;
                socket_->write(QByteArray::fromStdString(answer_head(answer)));
                return;
            case Stall::close_mid_body: {
                busy_ = true;
                const std::string body = framed_body(answer);
                socket_->write(QByteArray::fromStdString(answer_head(answer) + body.substr(0, body.size() / 2)));
                socket_->disconnectFromHost();
                return;
            }
            case Stall::trickle: {
                busy_ = true;
                socket_->write(QByteArray::fromStdString(answer_head(answer)));
                auto* timer = new QTimer(this);
                auto rest = std::make_shared<std::string>(framed_body(answer));
                connect(timer, &QTimer::timeout, this, [this, timer, rest] {
                    if (rest->empty()) {
                        timer->stop();
                        return;
                    }
                    socket_->write(rest->substr(0, 1).c_str(), 1);
                    rest->erase(0, 1);
                });
                timer->start(answer.trickle_ms);
                return;
            }
            case Stall::none:
                break;
        }
        socket_->write(QByteArray::fromStdString(answer_head(answer) + framed_body(answer)));
        if (answer.framing == TestAnswer::Framing::close) {
            busy_ = true;
            socket_->disconnectFromHost();
        }
    }

    QSslSocket* socket_;
    std::function<std::optional<TestAnswer>(SeenRequest)> on_request_;
    std::string buffer_;
    bool busy_ = false;
};

// One CONNECT tunnel of the proxy.
class Tunnel : public QObject {
public:
    Tunnel(QTcpSocket* client, std::function<quint16(const SeenConnect&)> route, std::function<void(SeenConnect)> seen)
        : QObject(client), client_(client), route_(std::move(route)), seen_(std::move(seen)) {
        connect(client, &QTcpSocket::readyRead, this, [this] { read_client(); });
        connect(client, &QTcpSocket::disconnected, this, [this] {
            if (upstream_ != nullptr) upstream_->disconnectFromHost();
            client_->deleteLater();
        });
    }

private:
    void read_client() {
        if (upstream_ != nullptr) {
            pending_ += client_->readAll();
            flush();
            return;
        }
        head_ += client_->readAll().toStdString();
        const std::size_t end = head_.find("\r\n\r\n");
        if (end == std::string::npos) {
            if (head_.size() > 65'536) client_->abort();
            return;
        }
        SeenConnect seen;
        bool allowed_method = head_.compare(0, 8, "CONNECT ") == 0;
        const std::size_t line_end = head_.find("\r\n");
        const std::string first = head_.substr(0, line_end);
        const std::size_t space = first.find(' ', 8);
        seen.target =
            allowed_method ? first.substr(8, space == std::string::npos ? std::string::npos : space - 8) : first;
        std::string_view rest = std::string_view(head_).substr(line_end + 2, end - line_end - 2);
        while (!rest.empty()) {
            const std::size_t stop = rest.find("\r\n");
            const std::string_view line = rest.substr(0, stop);
            rest = stop == std::string_view::npos ? std::string_view() : rest.substr(stop + 2);
            const std::size_t colon = line.find(':');
            if (colon == std::string_view::npos) continue;
            std::string_view value = line.substr(colon + 1);
            while (!value.empty() && value.front() == ' ')
                value.remove_prefix(1);
            seen.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
        }
        const quint16 port = allowed_method ? route_(seen) : 0;
        seen.allowed = port != 0;
        pending_ = QByteArray::fromStdString(head_.substr(end + 4));
        seen_(seen);
        if (port == 0) {
            client_->write("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            client_->disconnectFromHost();
            return;
        }
        upstream_ = new QTcpSocket(this);
        connect(upstream_, &QTcpSocket::connected, this, [this] {
            client_->write("HTTP/1.1 200 Connection established\r\n\r\n");
            connected_ = true;
            flush();
        });
        connect(upstream_, &QTcpSocket::readyRead, this, [this] { client_->write(upstream_->readAll()); });
        connect(upstream_, &QTcpSocket::disconnected, this, [this] { client_->disconnectFromHost(); });
        connect(upstream_, &QTcpSocket::errorOccurred, this, [this] { client_->disconnectFromHost(); });
        upstream_->connectToHost(QHostAddress::LocalHost, port);
    }

    void flush() {
        if (!connected_ || pending_.isEmpty()) return;
        upstream_->write(pending_);
        pending_.clear();
    }

    QTcpSocket* client_;
    QTcpSocket* upstream_ = nullptr;
    std::function<quint16(const SeenConnect&)> route_;
    std::function<void(SeenConnect)> seen_;
    std::string head_;
    QByteArray pending_;
    bool connected_ = false;
};

QSslServer* make_tls_server(const ServerIdentity& identity, QObject* parent,
                            std::function<std::optional<TestAnswer>(SeenRequest)> on_request) {
    auto* server = new QSslServer(parent);
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(identity.certificate);
    config.setPrivateKey(identity.key);
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    // Offering HTTP/2 first shows whether a client asks for it: the adapters must not.
    config.setAllowedNextProtocols({"h2", "http/1.1"});
    server->setSslConfiguration(config);
    const auto take = [server, on_request] {
        while (server->hasPendingConnections()) {
            auto* socket = qobject_cast<QSslSocket*>(server->nextPendingConnection());
            if (socket != nullptr) new HttpConnection(socket, on_request);
        }
    };
    QObject::connect(server, &QTcpServer::pendingConnectionAvailable, server, take);
    return server;
}

}  // namespace

class NetTestWorld::Thread : public QThread {
public:
    Thread(std::shared_ptr<Shared> shared, const TestAuthority& authority)
        : shared_(std::move(shared)), authority_(authority) {}

    std::future<quint16> proxy_port() { return port_.get_future(); }

protected:
    void run() override {
        QObject root;
        const auto on_request = [shared = shared_](SeenRequest request) -> std::optional<TestAnswer> {
            const std::lock_guard lock(shared->mutex);
            const auto found = shared->answers.find(request.target);
            shared->requests.push_back(std::move(request));
            if (shared->requests.back().method == "PRI") return std::nullopt;  // an HTTP/2 preface
            return found != shared->answers.end() ? found->second : answer_with(404, "not here");
        };
        QSslServer* server = make_tls_server(authority_.server, &root, on_request);
        QSslServer* stranger = make_tls_server(authority_.stranger, &root, on_request);
        auto* proxy = new QTcpServer(&root);
        const auto route = [shared = shared_](const SeenConnect& seen) -> quint16 {
            const std::lock_guard lock(shared->mutex);
            if (shared->allowed_targets.count(seen.target) == 0) return 0;
            return shared->stranger ? shared->stranger_port : shared->server_port;
        };
        const auto seen = [shared = shared_](SeenConnect connect) {
            const std::lock_guard lock(shared->mutex);
            shared->connects.push_back(std::move(connect));
        };
        QObject::connect(proxy, &QTcpServer::newConnection, proxy, [proxy, route, seen] {
            while (QTcpSocket* client = proxy->nextPendingConnection())
                new Tunnel(client, route, seen);
        });
        if (!server->listen(QHostAddress::LocalHost) || !stranger->listen(QHostAddress::LocalHost) ||
            !proxy->listen(QHostAddress::LocalHost)) {
            port_.set_value(0);
            return;
        }
        {
            const std::lock_guard lock(shared_->mutex);
            shared_->server_port = server->serverPort();
            shared_->stranger_port = stranger->serverPort();
        }
        port_.set_value(proxy->serverPort());
        exec();
    }

private:
    std::shared_ptr<Shared> shared_;
    TestAuthority authority_;
    std::promise<quint16> port_;
};

NetTestWorld::NetTestWorld() : shared_(std::make_shared<Shared>()) {
    const TestAuthority* authority = shared_test_authority(error_);
    if (authority == nullptr) return;
    for (const std::string& host : authority->hosts)
        shared_->allowed_targets.insert(host + ":443");
    authorities_ = {authority->authority};
    thread_ = std::make_unique<Thread>(shared_, *authority);
    std::future<quint16> port = thread_->proxy_port();
    thread_->start();
    proxy_port_ = port.get();
    if (proxy_port_ == 0) {
        error_ = "the local servers could not listen on 127.0.0.1";
        return;
    }
    ready_ = true;
}

NetTestWorld::~NetTestWorld() {
    if (thread_) {
        thread_->quit();
        thread_->wait();
    }
}

void NetTestWorld::answer(const std::string& target, TestAnswer answer) {
    const std::lock_guard lock(shared_->mutex);
    shared_->answers[target] = std::move(answer);
}

std::vector<SeenRequest> NetTestWorld::requests() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->requests;
}

std::vector<SeenConnect> NetTestWorld::connects() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->connects;
}

void NetTestWorld::use_stranger(bool on) {
    const std::lock_guard lock(shared_->mutex);
    shared_->stranger = on;
}

QNetworkProxy NetTestWorld::proxy() const {
    return QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), proxy_port_);
}

QList<QSslCertificate> NetTestWorld::trusted_authorities() const { return authorities_; }

}  // namespace lw::test
