/*
 * Applies a route's proxy to a manager and its extra authorities to single requests; an empty
 * route changes neither.
 */
#include "net/net_route.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslConfiguration>

namespace hubui {

void apply_route(const NetRoute& route, QNetworkAccessManager& manager) {
    if (route.proxy) manager.setProxy(*route.proxy);
}

void apply_route(const NetRoute& route, QNetworkRequest& request) {
    if (route.extra_authorities.isEmpty()) return;
    // Works on a copy, so other requests keep the default configuration.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(route.extra_authorities);
    request.setSslConfiguration(tls);
}

}  // namespace hubui
