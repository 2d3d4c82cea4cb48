#pragma once

// How the adapters reach the network beyond what the address rule fixes. The program leaves it
// empty: the system's certificate authorities, the application's proxy. Tests point it at their
// own proxy and add the one certificate authority that signed their local server, so that the
// host names, port 443 and every check stay as they are in the program.

#include <QList>
#include <QNetworkProxy>
#include <QSslCertificate>

#include <optional>

class QNetworkAccessManager;
class QNetworkRequest;

namespace hubui {

struct NetRoute {
    // Trusted beside the system's own authorities; never instead of Qt's certificate checks.
    QList<QSslCertificate> extra_authorities;
    // The application's proxy when unset.
    std::optional<QNetworkProxy> proxy;
};

// Sets the route's proxy on a manager.
void apply_route(const NetRoute& route, QNetworkAccessManager& manager);
// Sets the TLS configuration a request uses: the default one, with the route's extra authorities.
void apply_route(const NetRoute& route, QNetworkRequest& request);

}  // namespace hubui
