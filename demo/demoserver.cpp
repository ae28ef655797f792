/*
 * Serves every demo site from one local HTTP server on a port the system chooses. Sites register
 * handlers under a key. handle() receives requests through the server's missing handler, and
 * answer() splits off the first path segment as the key and tries that key's handlers newest first
 * until one returns something other than 404. Each request's path and query is logged once an
 * answer is computed. An answer can be held per site until released, or delayed by a server-wide
 * latency plus the response's own delay. Delayed and held answers go through LaterResponder, which
 * writes only while the client is still connected.
 */
#include "demo/demoserver.h"

#include "core/siteconfig.h"
#include "demo/btboardsite.h"
#include "demo/btmoviesection.h"
#include "demo/cloudsite.h"
#include "demo/ed2ksite.h"
#include "demo/emulesite.h"
#include "demo/exampleboardsite.h"
#include "demo/languagesites.h"
#include "demo/makersite.h"
#include "demo/movielistingsite.h"
#include "demo/netdisksite.h"
#include "demo/qvodsites.h"
#include "demo/torrentsites.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace {

// Content-Length comes from the body's byte count. Extra headers are written after it, so a
// handler header with the same name is sent in addition, not instead.
void writeResponse(QHttpServerResponder &responder, const DemoResponse &response)
{
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(response.status));
    responder.writeHeader("Content-Type", response.contentType);
    responder.writeHeader("Content-Length", QByteArray::number(response.body.size()));
    for (const auto &header : response.headers)
        responder.writeHeader(header.first, header.second);
    responder.writeBody(response.body);
}

// An answer given later: the client may have given up and closed the
// connection meanwhile, and a responder must not write to a socket that is
// gone.
struct LaterResponder
{
    // The socket is read from the member after the move, so it is the connection the responder now
    // owns. The QPointer turns null if that socket is destroyed.
    explicit LaterResponder(QHttpServerResponder &&responder)
        : responder(std::move(responder))
        , socket(this->responder.socket())
    {
    }
    void write(const DemoResponse &response)
    {
        // If the client closed the connection or its socket was deleted, the answer is dropped and
        // nothing is written.
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            writeResponse(responder, response);
    }
    // Declared before socket so it is initialised first, which the constructor's
    // this->responder.socket() depends on.
    QHttpServerResponder responder;
    QPointer<QTcpSocket> socket;
};

} // namespace

// addSite appends and answer() tries a key's handlers from last to first. A later registration
// under a key already used therefore takes precedence whenever it answers with something other
// than 404.
DemoServer::DemoServer(QObject *parent)
    : QObject(parent)
{
    registerNetdiskSite(*this);
    registerMakerSite(*this);
    registerTorrentSearchSite(*this);
    registerRedesignedTorrentSearchSite(*this);
    registerRssFeedSite(*this);
    registerMagnetSearchSite(*this);
    registerResourceReleaseSite(*this);
    registerMovieResourceSite(*this);
    registerEmuleSite(*this);
    registerEd2kSearchSite(*this);
    registerMovieListingSite(*this);
    registerBtBoardSite(*this);
    registerBtMovieSection(*this);
    registerQvodChannelSite(*this);
    registerQvodSearchSite(*this);
    registerCloudSite(*this);
    registerExampleBoardSite(*this);
    registerLanguageSites(*this);

    m_server.setMissingHandler([this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        handle(request, std::move(responder));
    });
}

bool DemoServer::start()
{
    // Port 0 lets the system pick a free port. listen() returns 0 on failure, which start()
    // reports as false.
    m_port = m_server.listen(QHostAddress::LocalHost, 0);
    return m_port != 0;
}

quint16 DemoServer::port() const
{
    return m_port;
}

QString DemoServer::root() const
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(m_port);
}

QString DemoServer::siteBase(const QString &siteKey) const
{
    return root() + QLatin1Char('/') + siteKey;
}

SiteConfig DemoServer::siteConfig() const
{
    SiteConfig config;
    // Every built-in key points at "/key" on this server. The loop below adds keys that no
    // built-in source reads.
    for (const QString &key : SiteConfig::siteKeys())
        config.setSite(key, siteBase(key));
    // Read by no built-in source: the worked example of a user's definition.
    config.setSite(QStringLiteral("example_board"), siteBase(QStringLiteral("example_board")));
    // The worked examples of the format-2 definitions, one site per shape.
    for (const char *key : {"lang_table", "lang_feed", "lang_detail", "lang_json", "lang_gbk", "lang_pages"})
        config.setSite(QString::fromLatin1(key), siteBase(QString::fromLatin1(key)));
    configureNetdiskDemo(config);
    configureMakerDemo(config, *this);
    configureQvodDemo(config, *this);
    NetworkSettings network;
    network.timeoutMs = 10000;
    config.setNetwork(network);
    return config;
}

void DemoServer::addSite(const QString &siteKey, DemoHandler handler)
{
    m_sites[siteKey].append(std::move(handler));
}

QStringList DemoServer::requests() const
{
    return m_requests;
}

QStringList DemoServer::requestsFor(const QString &siteKey) const
{
    // The trailing slash keeps other keys out: for key "lang", "/lang_table/search" is not
    // matched, and neither is a bare "/lang".
    const QString prefix = QLatin1Char('/') + siteKey + QLatin1Char('/');
    QStringList out;
    for (const QString &request : m_requests) {
        if (request.startsWith(prefix))
            out.append(request);
    }
    return out;
}

void DemoServer::clearRequests()
{
    m_requests.clear();
}

void DemoServer::setLatencyMs(int latencyMs)
{
    // A negative latency is treated as none.
    m_latencyMs = qMax(0, latencyMs);
}

void DemoServer::holdSite(const QString &siteKey)
{
    // Inserting an empty list marks the site held. Holding a site that is already held replaces
    // its waiting list with an empty one.
    m_held.insert(siteKey, {});
}

void DemoServer::releaseSite(const QString &siteKey)
{
    // take() removes the key, so later requests are answered at once. The waiting answers are
    // written in the order the requests arrived.
    const QList<std::function<void()>> waiting = m_held.take(siteKey);
    for (const std::function<void()> &write : waiting)
        write();
}

void DemoServer::releaseNewest(const QString &siteKey)
{
    // The site stays held and its older answers keep waiting. An unheld site or an empty list does
    // nothing.
    const auto held = m_held.find(siteKey);
    if (held == m_held.end() || held->isEmpty())
        return;
    const std::function<void()> write = held->takeLast();
    write();
}

int DemoServer::heldRequests(const QString &siteKey) const
{
    // value() gives an empty list for a site that is not held, so the result is 0.
    return int(m_held.value(siteKey).size());
}

void DemoServer::handle(const QHttpServerRequest &request, QHttpServerResponder &&responder)
{
    // Section 1 of "/lang_table/search" is "lang_table". This uses the decoded path, while
    // answer() splits the fully encoded one.
    const auto held = m_held.find(request.url().path().section(QLatin1Char('/'), 1, 1));
    if (held != m_held.end()) {
        // Answered as the site is at its release.
        auto later = std::make_shared<LaterResponder>(std::move(responder));
        // answer() runs only at release, so the request is logged then and sees the handlers as
        // they are at release. Neither the response's delay nor the latency is applied to released
        // answers.
        held->append([this, later, url = request.url()] { later->write(answer(url, root())); });
        return;
    }
    const DemoResponse response = answer(request.url(), root());
    // A negative response delay counts as zero. For example, detail item 204's 250 ms with a
    // latency of 100 gives 350 ms.
    const int delayMs = qMax(0, response.delayMs) + m_latencyMs;
    if (delayMs <= 0) {
        writeResponse(responder, response);
        return;
    }
    // A timer, not a wait: the other requests go on being answered meanwhile.
    auto later = std::make_shared<LaterResponder>(std::move(responder));
    // With this as context, the timer is cancelled if the server is destroyed. The shared pointer
    // keeps the responder alive until it fires.
    QTimer::singleShot(delayMs, this, [later, response] { later->write(response); });
}

DemoResponse DemoServer::answer(const QUrl &url, const QString &root)
{
    const QString rawPath = url.path(QUrl::FullyEncoded);
    const QString rawQuery = url.query(QUrl::FullyEncoded);
    // An empty but present query keeps its mark: "/x?" is logged as "/x?", while "/x" stays "/x".
    m_requests.append(rawQuery.isEmpty() && !url.hasQuery() ? rawPath : rawPath + QLatin1Char('?') + rawQuery);

    // "/key/rest": the first segment picks the site.
    const qsizetype slash = rawPath.indexOf(QLatin1Char('/'), 1);
    // "/lang_table/search" has its second slash at 11, giving key "lang_table" and rawPath
    // "/search". "/lang_table" has no second slash, so its rawPath is "/".
    const QString key = rawPath.mid(1, slash < 0 ? -1 : slash - 1);
    const auto site = m_sites.constFind(key);
    DemoResponse response = DemoResponse::notFound();
    if (site != m_sites.constEnd()) {
        DemoRequest demoRequest;
        demoRequest.rawPath = slash < 0 ? QStringLiteral("/") : rawPath.mid(slash);
        // path is percent-decoded as UTF-8. The query stays encoded, so each handler chooses how
        // to decode its values.
        demoRequest.path = QUrl::fromPercentEncoding(demoRequest.rawPath.toUtf8());
        demoRequest.query = QUrlQuery(url.query(QUrl::FullyEncoded));
        demoRequest.siteBase = root + QLatin1Char('/') + key;
        // Newest first. An unknown key, or a key whose handlers all return 404, yields notFound.
        for (auto handler = site->crbegin(); handler != site->crend(); ++handler) {
            response = (*handler)(demoRequest);
            if (response.status != 404)
                break;
        }
    }
    return response;
}
