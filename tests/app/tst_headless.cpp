/*
 * Runs the built program as a child process against DemoServer sites living in this process, and
 * checks its command-line side. Covered are one source's search in JSON and TSV with the requests
 * it sends, a refused site, search all with its merged sort values, help and version, usage
 * errors, an unreadable sites file, a missing sites.ini, and the site check. run writes a
 * sites.ini pointing every site key at the demo, or one key at a closed port, and then calls
 * runAs. runAs waits for the child while this thread's event loop keeps serving the demo's
 * requests. init clears the recorded requests before each test, so each test sees only its own
 * runs.
 */
#include "core/siteconfig.h"
#include "demo/demoserver.h"
#include "shell/commandoptions.h"
#include "shell/sourcetable.h"
#include "shell/windowshell.h"
#include "ui/resultlistcatalog.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

// The program without a window, against the demo sites over HTTP: every
// source's search, a failing site, and the site check.
class TestHeadless : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs these slots in declaration order. The malformed site files written by
    // initTestCase are read by usageErrors' rows, and searchAllSortValues fills m_seeded on its
    // first data row and reuses it for the rest.
    void initTestCase();
    void init();
    void search_data();
    void search();
    void failedSiteExitsOne();
    void searchAll();
    void searchAllSortValues_data();
    void searchAllSortValues();
    void helpAndVersion_data();
    void helpAndVersion();
    void usageErrors_data();
    void usageErrors();
    void windowStopsOnUnreadableSites();
    void noSitesFileFound();
    void checkSites();

private:
    // exitCode stays -1, with empty out and err, when the sites file could not be written, the
    // program did not finish within runAs's wait, or it crashed; the callers' checks then fail.
    struct Run
    {
        int exitCode = -1;
        QString out;
        QString err;
    };
    // Writes the sites file (the demo's sites, `failing` pointed at a port
    // nobody listens on) and runs the program with it; without `--sites`
    // when `arguments` names its own.
    Run run(const QStringList &arguments, const QString &failing = QString());
    // Runs the program as it is, in `environment`.
    Run runAs(const QStringList &arguments, const QProcessEnvironment &environment);
    // No display at all: whatever tried to open a window would fail.
    static QProcessEnvironment displayless();

    // Serves every demo site from this thread and records the path of each request it receives.
    DemoServer m_demo;
    // Holds sites.ini, rewritten by every run, and the three malformed site files. It is also the
    // parent of paths that are never created, such as missing.ini and no-such-folder.
    QTemporaryDir m_dir;
    // search all over two user sources that state seeders, as JSON and TSV.
    std::optional<std::pair<Run, Run>> m_seeded;
};

void TestHeadless::initTestCase()
{
    QVERIFY(m_demo.start());
    // Every later run writes its sites.ini into this folder.
    QVERIFY(m_dir.isValid());
    // Two tables of torrents with seeders, on the torrent site beside its own pages.
    m_demo.addSite(u"torrent_search"_s, [](const DemoRequest &request) {
        if (request.path != u"/seeded-a"_s && request.path != u"/seeded-b"_s)
            return DemoResponse::notFound();
        // The request path is appended to the data folder and given an .html suffix.
        QFile page(QStringLiteral(JYX_SOURCE_DIR "/tests/data/torrent_search") + request.path + u".html"_s);
        return page.open(QIODevice::ReadOnly) ? DemoResponse::text(page.readAll(), "text/html; charset=utf-8")
                                              : DemoResponse::notFound();
    });
    // Site files that are no INI files.
    const QList<std::pair<QString, QByteArray>> files = {
        {u"notes.txt"_s, "[sites]\nthese are my notes\n"},
        {u"picture.png"_s, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {u"loose.ini"_s, "ed2k_search = http://127.0.0.1:1/ed2k_search\n[sites]\n"},
    };
    // Read by usageErrors' rows, which expect these files refused as not INI, not text, and with a
    // key outside a section.
    for (const auto &[name, bytes] : files) {
        QFile file(m_dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
}

void TestHeadless::init()
{
    // Each test then checks only the requests made by its own runs.
    m_demo.clearRequests();
}

TestHeadless::Run TestHeadless::run(const QStringList &arguments, const QString &failing)
{
    const SiteConfig demo = m_demo.siteConfig();
    // Rebuilt on every call, so a failing key set for one run never carries over to the next.
    QString ini = u"[sites]\n"_s;
    for (const QString &key : SiteConfig::siteKeys())
        ini += key + u" = "_s + (key == failing ? u"http://127.0.0.1:1/"_s + key : demo.site(key)) + u'\n';
    ini += u"[netdisk]\n"_s;
    // Twenty-four netdisk entries, one per demo filter; the netdisk rows expect one fetch per
    // entry.
    for (int i = 0; i < 24; ++i)
        ini += QString::number(i) + u" = "_s + demo.netdiskFilter(i) + u'\n';
    const QString file = m_dir.filePath(u"sites.ini"_s);
    QFile sites(file);
    // On failure, the default Run (exitCode -1) makes the caller's exit-code check fail.
    if (!sites.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    sites.write(ini.toUtf8());
    sites.close();

    // Only an exact "--sites" argument counts. In that case the written file is not passed, and
    // the caller's file is used.
    const bool ownSites = arguments.contains(u"--sites"_s);
    // Every run through here gets the full system environment, display included.
    return runAs(ownSites ? arguments : arguments + QStringList{u"--sites"_s, file},
                 QProcessEnvironment::systemEnvironment());
}

QProcessEnvironment TestHeadless::displayless()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both display variables go, so no display server can be reached.
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    // Forcing the xcb platform without a display makes any attempt to create a window fail. A test
    // using this environment shows its path never needs one.
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    return environment;
}

TestHeadless::Run TestHeadless::runAs(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess program;
    // Each call uses its own QProcess, so runs never share state.
    program.setProcessEnvironment(environment);
    // The demo sites answer from this thread: wait with its loop running.
    QSignalSpy finished(&program, &QProcess::finished);
    program.start(QStringLiteral(JYX_PROGRAM), arguments);
    // Stays at its defaults unless the program finished normally.
    Run result;
    // Waits up to 60 seconds. A timeout or a crash returns exitCode -1 with no output read.
    if (!finished.wait(60000) || program.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = program.exitCode();
    // Output is read only after exit, with both streams decoded as UTF-8.
    result.out = QString::fromUtf8(program.readAllStandardOutput());
    result.err = QString::fromUtf8(program.readAllStandardError());
    return result;
}

// Each row runs one source with a keyword and page text. It states the row count, some fields of
// the first row, and the fetch count and requests the demo must see.
void TestHeadless::search_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("rows");
    // Fields of the first row, "key=value" separated by "|"; "{base}" is
    // the source's site base address.
    QTest::addColumn<QString>("first");
    // How many pages the sites were asked for, and requests they received
    // in this order, exactly as the window sends them: a source that reads
    // one page after another lists them all from the first; a source that
    // reads several at once, one of them.
    QTest::addColumn<int>("fetches");
    QTest::addColumn<QStringList>("requests");

    // The keyword reaches the address percent-encoded as UTF-8.
    QTest::newRow("torrent") << u"torrent"_s << u"流浪地球"_s << u"2"_s << 10
                             << u"xh=1|mc=流浪地球 第11集 1080P|dx=4.1 GB|rq=2013-12-12"
                                "|xzdz={base}/information/99166f117570ad69c874107e8398f1b75f521260"_s
                             << 1 << QStringList{u"/torrent_search/search/%E6%B5%81%E6%B5%AA%E5%9C%B0%E7%90%83/2"_s};
    // The page text goes into the address as typed, leading zero kept.
    QTest::newRow("torrent, page text as typed") << u"torrent"_s << u"ab"_s << u"02"_s << 10 << u"mc=ab 第11集 1080P"_s
                                                 << 1 << QStringList{u"/torrent_search/search/ab/02"_s};
    QTest::newRow("torrent, no hit") << u"torrent"_s << u"无结果"_s << u"1"_s << 0 << QString()
                                     << 1 << QStringList{u"/torrent_search/search/%E6%97%A0%E7%BB%93%E6%9E%9C/1"_s};
    QTest::newRow("rss") << u"rss"_s << u"地球"_s << u"1"_s << 6
                         << u"xh=1|mc=地球 合集1|dx= 2.1 GB|rq=Sun, 01 Dec 2013 12:00:00 +0800"
                            "|zzdz={base}/torrent/63c5a063aece482a61ff34d54d5f8c41fa624164.torrent"_s
                         << 1 << QStringList{u"/rss_feed/rss/%E5%9C%B0%E7%90%83/"_s};
    QTest::newRow("rss, no hit") << u"rss"_s << u"无结果"_s << u"1"_s << 0 << QString()
                                 << 1 << QStringList{u"/rss_feed/rss/%E6%97%A0%E7%BB%93%E6%9E%9C/"_s};
    QTest::newRow("magnet") << u"magnet"_s << u"地球"_s << u"3"_s << 4
                            << u"xh=1|mc=地球 高清合集 17|dx=2.7 GB|fb=2013-12-18"
                               "|cl=magnet:?xt=urn:btih:1df2d2b9d573bcdd4f02dc99e973b6940d3c57bc"_s
                            << 1 << QStringList{u"/magnet_search/?s=%E5%9C%B0%E7%90%83&p=3"_s};
    // Page 99999 is asked for as 32767.
    QTest::newRow("magnet, page past the counter") << u"magnet"_s << u"地球"_s << u"99999"_s << 0 << QString()
                                                   << 1 << QStringList{u"/magnet_search/?s=%E5%9C%B0%E7%90%83&p=32767"_s};
    QTest::newRow("magnet, no hit") << u"magnet"_s << u"无结果"_s << u"1"_s << 0 << QString()
                                    << 1 << QStringList{u"/magnet_search/?s=%E6%97%A0%E7%BB%93%E6%9E%9C&p=1"_s};
    QTest::newRow("magnet, zero hits") << u"magnet"_s << u"零结果"_s << u"1"_s << 0 << QString()
                                       << 1 << QStringList{u"/magnet_search/?s=%E9%9B%B6%E7%BB%93%E6%9E%9C&p=1"_s};
    // Six fetches, one list page followed by further pages, so only the list request's presence is
    // checked.
    QTest::newRow("release") << u"release"_s << u"地球"_s << u"1"_s << 5
                             << u"xh=1|mc=地球 资源 1|dx=未知|fb=2013-12-02"
                                "|cl=magnet:?xt=urn:btih:3e98a89d238f0c91ac14b53e43141af6c7ec043f"_s
                             << 6 << QStringList{u"/resource_release/search/%E5%9C%B0%E7%90%83?page=1"_s};
    // The first detail page answers last: row 1 still carries its link.
    QTest::newRow("release, details out of order")
        << u"release"_s << u"倒序"_s << u"1"_s << 5
        << u"mc=倒序 资源 1|cl=magnet:?xt=urn:btih:1c311849dd964b1d06916b838ec6bae538f3d794&dn=r6f587eben1"_s
        << 6 << QStringList{u"/resource_release/search/%E5%80%92%E5%BA%8F?page=1"_s};
    QTest::newRow("release, page 3") << u"release"_s << u"地球"_s << u"3"_s << 2 << u"xh=1|mc=地球 资源 11"_s
                                     << 3 << QStringList{u"/resource_release/search/%E5%9C%B0%E7%90%83?page=3"_s};
    QTest::newRow("release, no hit") << u"release"_s << u"无结果"_s << u"1"_s << 0 << QString()
                                     << 1 << QStringList{u"/resource_release/search/%E6%97%A0%E7%BB%93%E6%9E%9C?page=1"_s};
    QTest::newRow("movie resource") << u"movie-resource"_s << u"功夫12"_s << u"1"_s << 12
                                    << u"xh=1|mc=功夫12 第1部|zzdz={base}/detail.asp?ID=1001 |gx=2013-12-02|bz=香港"_s
                                    << 1 << QStringList{u"/movie_resource/index.asp?keyword=%E5%8A%9F%E5%A4%AB12&page=1"_s};
    QTest::newRow("movie resource, page 5 of 125") << u"movie-resource"_s << u"功夫125"_s << u"5"_s << 5
                                                   << u"mc=功夫125 第121部"_s
                                                   << 1 << QStringList{u"/movie_resource/index.asp?keyword=%E5%8A%9F%E5%A4%AB125&page=5"_s};
    QTest::newRow("movie resource, no hit") << u"movie-resource"_s << u"无此片"_s << u"1"_s << 0 << QString()
                                            << 1 << QStringList{u"/movie_resource/index.asp?keyword=%E6%97%A0%E6%AD%A4%E7%89%87&page=1"_s};
    QTest::newRow("bt board") << u"bt-board"_s << u"3"_s << u"1"_s << 50
                              << u"xh=1|mc=[BT下载] 演示影片3001 720p|dz={base}/display.php?BoardID=3&ID=3001"
                                 "|dx=2.01 GB|fl=喜剧片"_s
                              << 1 << QStringList{u"/bt_board/list.php?BoardID=3"_s};
    QTest::newRow("bt board, last") << u"bt-board"_s << u"8"_s << u"1"_s << 23 << u"mc=[BT下载] 演示影片8001 720p"_s
                                    << 1 << QStringList{u"/bt_board/list.php?BoardID=8"_s};
    QTest::newRow("bt movies") << u"bt-movies"_s << u"1"_s << u"2"_s << 35
                               << u"xh=1|mc=演示BT电影201 BD1280高清中字|dz={base}/Download/xiazai/dy201.html"_s
                               << 1 << QStringList{u"/emule/Download/bt/dianying/2"_s};
    QTest::newRow("bt movies, by name") << u"bt-movies"_s << u"电影"_s << u"1"_s << 35
                                        << u"mc=演示BT电影101 BD1280高清中字"_s << 1 << QStringList{u"/emule/Download/bt/dianying"_s};
    // Past the last page, the run still exits 0, with no rows.
    QTest::newRow("bt movies, past the last page") << u"bt-movies"_s << u"1"_s << u"6"_s << 0 << QString()
                                                   << 1 << QStringList{u"/emule/Download/bt/dianying/6"_s};

    QTest::newRow("ed2k") << u"ed2k"_s << u"地球"_s << u"2"_s << 20
                          << u"xh=1|mc= 地球 第21个文件.mkv|dz={base}/ShowFile.asp?FileID=5021"_s << 1
                          << QStringList{u"/ed2k_search/FileList.asp?PageIndex=2&SearchWord=%E5%9C%B0%E7%90%83"_s};
    QTest::newRow("ed2k, no hit") << u"ed2k"_s << u"无结果"_s << u"1"_s << 0 << QString() << 1
                                  << QStringList{u"/ed2k_search/FileList.asp?SearchWord=%E6%97%A0%E7%BB%93%E6%9E%9C"_s};

    // Every configured netdisk (three of the demo's 24 have no hits), in box order.
    QTest::newRow("netdisk") << u"netdisk"_s << u"电影"_s << u"1"_s << 140
                             << u"xh=百度网盘|mc=电影 合集2_百度_免费高速下载|dz={base}/link?url=000002"_s << 24
                             << QStringList{u"/netdisk_search/s?wd=site%3Apan00.netdisk.example%20%E7%94%B5%E5%BD%B1&pn=1&rn=50&ie=utf-8&rsv_page=1"_s};
    QTest::newRow("netdisk, page box text unchanged")
        << u"netdisk"_s << u"电影"_s << u"02"_s << 140 << u"mc=电影 合集3_百度_免费高速下载"_s << 24
        << QStringList{u"/netdisk_search/s?wd=site%3Apan00.netdisk.example%20%E7%94%B5%E5%BD%B1&pn=02&rn=50&ie=utf-8&rsv_page=1"_s};
    // No requests are listed, so only the fetch count of 24 is checked.
    QTest::newRow("netdisk, no hit") << u"netdisk"_s << u"无结果"_s << u"1"_s << 0 << QString() << 24
                                     << QStringList();

    QTest::newRow("emule category by number")
        << u"emule-category"_s << u"1"_s << u"2"_s << 30
        << u"xh=1|mc=电影资源 第31号|zzdz={base}/emule/detail/movie-31.html"_s << 1
        << QStringList{u"/emule/emule/movie/2"_s};
    QTest::newRow("emule category by name") << u"emule-category"_s << u"动漫"_s << u"1"_s << 30
                                            << u"mc=动漫资源 第1号"_s << 1
                                            << QStringList{u"/emule/emule/cartoon/1"_s};
    // Page 99999 again becomes 32767 in the address.
    QTest::newRow("emule cartoon page stops at 32767")
        << u"emule-category"_s << u"7"_s << u"99999"_s << 0 << QString() << 1
        << QStringList{u"/emule/emule/cartoon/32767"_s};
    QTest::newRow("emule category by its other name") << u"emule-category"_s << u"图书"_s << u"1"_s << 30
                                                      << u"mc=图书资源 第1号"_s << 1
                                                      << QStringList{u"/emule/emule/book/1"_s};
    QTest::newRow("emule search") << u"emule-search"_s << u"地球"_s << u"2"_s << 15
                                  << u"xh=1|mc=地球 第31号|zzdz={base}/emule/detail/search-31.html"_s << 1
                                  << QStringList{u"/emule/emule/search/%E5%9C%B0%E7%90%83/2"_s};
    QTest::newRow("emule search, page box text unchanged")
        << u"emule-search"_s << u"地球"_s << u"02"_s << 15 << u"mc=地球 第31号"_s << 1
        << QStringList{u"/emule/emule/search/%E5%9C%B0%E7%90%83/02"_s};
    QTest::newRow("emule category, page 1") << u"emule-category"_s << u"2"_s << u"1"_s << 30
                                            << u"mc=音乐资源 第1号"_s << 1 << QStringList{u"/emule/emule/music/1"_s};
    QTest::newRow("emule search, no hit") << u"emule-search"_s << u"无结果"_s << u"1"_s << 0 << QString() << 1
                                          << QStringList{u"/emule/emule/search/%E6%97%A0%E7%BB%93%E6%9E%9C/1"_s};

    QTest::newRow("movie listing by number")
        << u"movie-listing"_s << u"1"_s << u"1"_s << 25
        << u"xh=1|mc=2013年最新电影《演示影片1》BD中英双字|zzdz={base}/html/gndy/dyzz/20131201/40001.html"_s << 1
        << QStringList{u"/movie_listing/html/gndy/dyzz/index.html"_s};
    QTest::newRow("movie listing by name") << u"movie-listing"_s << u"日韩电视剧"_s << u"1"_s << 25
                                           << u"mc=2013年日韩剧集《演示影片1》BD中英双字"_s << 1
                                           << QStringList{u"/movie_listing/html/tv/rihantv/index.html"_s};

    QTest::newRow("qvod channel") << u"qvod-channel"_s << u"-"_s << u"2"_s << 25
                                  << u"xh=1|mc=频道影片26|dz={base}/content/detail_26.html"_s << 1
                                  << QStringList{u"/qvod_channel/channel/list_0_2.html"_s};
    // Three result pages: the first, then the last back to the second;
    // numbered down from the stated total.
    QTest::newRow("qvod search") << u"qvod-search"_s << u"地球25"_s << u"1"_s << 25
                                 << u"xh=25|mc=地球25 结果1|lmfl=电视剧|dqfl=韩国|dz={base}/vod-detail-id-1001.html"_s << 3
                                 << QStringList{u"/qvod_search/vod-search-wd-%E5%9C%B0%E7%90%8325-p.html"_s,
                                                u"/qvod_search/vod-search-wd-%E5%9C%B0%E7%90%8325-p-3.html"_s,
                                                u"/qvod_search/vod-search-wd-%E5%9C%B0%E7%90%8325-p-2.html"_s};
    QTest::newRow("qvod search, one page") << u"qvod-search"_s << u"地球7"_s << u"1"_s << 7 << u"xh=7|mc=地球7 结果1"_s
                                           << 1 << QStringList{u"/qvod_search/vod-search-wd-%E5%9C%B0%E7%90%837-p.html"_s};
    // One of the three pages fails. The run still exits 0 with nothing on standard error and the
    // ten rows that came back; no request order is fixed.
    QTest::newRow("qvod search, a later page fails") << u"qvod-search"_s << u"断页25"_s << u"1"_s << 10
                                                     << u"xh=25|mc=断页25 结果1"_s << 3 << QStringList();
    QTest::newRow("qvod search, no hit") << u"qvod-search"_s << u"无结果"_s << u"1"_s << 0 << QString() << 1
                                         << QStringList{u"/qvod_search/vod-search-wd-%E6%97%A0%E7%BB%93%E6%9E%9C-p.html"_s};
    // Page 40000 is asked for as 32767.
    QTest::newRow("qvod channel, page past the end") << u"qvod-channel"_s << u"-"_s << u"40000"_s << 0 << QString()
                                                     << 1 << QStringList{u"/qvod_channel/channel/list_0_32767.html"_s};
    QTest::newRow("qvod list, first page") << u"qvod-list"_s << u"-"_s << u"1"_s << 20
                                           << u"xh=1|mc=列表影片1|dz={base}/vod-detail-id-1.html"_s << 1
                                           << QStringList{u"/qvod_search/vod-show-p.html"_s};
    QTest::newRow("qvod list") << u"qvod-list"_s << u"-"_s << u"5"_s << 18 << u"xh=1|mc=列表影片81"_s << 1
                               << QStringList{u"/qvod_search/vod-show-p-5.html"_s};
}

void TestHeadless::search()
{
    QFETCH(QString, source);
    QFETCH(QString, keyword);
    QFETCH(QString, page);
    QFETCH(int, rows);
    QFETCH(QString, first);
    QFETCH(int, fetches);
    QFETCH(QStringList, requests);

    // The source must be in the program's own table, whose fields name the JSON keys and the TSV
    // columns.
    const HeadlessSource *known = findHeadlessSource(source);
    QVERIFY(known);
    const Run json = run({u"search"_s, source, keyword, u"--page"_s, page, u"--format"_s, u"json"_s});
    QCOMPARE(json.exitCode, 0);
    QVERIFY2(json.err.isEmpty(), qPrintable(json.err));
    const QStringList received = m_demo.requests();
    // Counts every request any site received, further pages included.
    QCOMPARE(received.size(), fetches);
    // When several requests are listed, or only one fetch happened, the received ones must begin
    // with exactly the listed ones in order. Otherwise only the first listed request must be among
    // them, which also covers an empty list: release lists one request of six fetches.
    if (requests.size() > 1 || fetches == 1)
        QCOMPARE(received.mid(0, requests.size()), requests);
    else
        QVERIFY2(requests.isEmpty() || received.contains(requests.first()), qPrintable(received.join(u'\n')));
    const QJsonArray array = QJsonDocument::fromJson(json.out.toUtf8()).array();
    QCOMPARE(array.size(), rows);
    const QStringList fields = headlessFields(*known);
    for (const QJsonValue &row : array)
        QCOMPARE(row.toObject().keys().size(), fields.size());
    // {base} in the expected values stands for the source's site base address, taken from the
    // demo.
    const QString base = m_demo.siteBase(known->siteKey);
    // Fields are split at the first '=' only, so an address such as detail.asp?ID=1001 keeps its
    // own '='.
    for (const QString &pair : first.split(u'|', Qt::SkipEmptyParts)) {
        const QString key = pair.section(u'=', 0, 0);
        QVERIFY2(fields.contains(key), qPrintable(key));
        // A listed key must be one of the list's fields, and its value is compared as text.
        QCOMPARE(array.first().toObject().value(key).toString(), pair.section(u'=', 1).replace(u"{base}"_s, base));
    }

    // The same rows as TSV: a header of the list's column keys, a line a row.
    const Run tsv = run({u"search"_s, source, keyword, u"--page"_s, page});
    QCOMPARE(tsv.exitCode, 0);
    const QStringList lines = tsv.out.split(u'\n', Qt::SkipEmptyParts);
    // One header line plus one line per row; empty lines are skipped in the split.
    QCOMPARE(lines.size(), rows + 1);
    QCOMPARE(lines.first(), fields.join(u'\t'));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList cells = lines.at(i).split(u'\t');
        QCOMPARE(cells.size(), fields.size());
        for (qsizetype f = 0; f < fields.size(); ++f)
            QCOMPARE(cells.at(f), array.at(i - 1).toObject().value(fields.at(f)).toString());
    }
}

void TestHeadless::failedSiteExitsOne()
{
    // A keyword with a line break and a tab still gives one line of four fields.
    for (const QString &keyword : {u"地球"_s, u"地球\n\tx"_s}) {
        // Only ed2k_search points at the closed port.
        const Run result = run({u"search"_s, u"ed2k"_s, keyword}, u"ed2k_search"_s);
        QCOMPARE(result.exitCode, 1);
        // The header still prints when no row came back.
        QCOMPARE(result.out.trimmed(), headlessFields(*findHeadlessSource(u"ed2k"_s)).join(u'\t'));
        QCOMPARE(result.err.count(u'\n'), 1);
        // The single error line has four tab-separated fields: the site key, the address asked
        // for, a short reason, and its message.
        const QStringList failure = result.err.trimmed().split(u'\t');
        QCOMPARE(failure.size(), 4);
        QCOMPARE(failure.at(0), u"ed2k_search"_s);
        QVERIFY(failure.at(1).startsWith(u"http://127.0.0.1:1/ed2k_search/"_s));
        // The line break and tab in the keyword appear as two-character escapes after the encoded
        // 地球, keeping the error on one line. The plain keyword has no such text.
        QCOMPARE(failure.at(1).contains(u"%E5%9C%B0%E7%90%83\\n\\tx"_s), keyword.size() > 2);
        QCOMPARE(failure.at(2), u"refused"_s);
        QCOMPARE(failure.at(3), u"连接被拒绝"_s);
    }
}

// Every keyword source at once: rows named by their sources, a failed
// source named on standard error while the others still print, exit 1 only
// when every one failed.
void TestHeadless::searchAll()
{
    // ed2k fails while the other sources answer, so the exit code stays 0.
    const Run json = run({u"search"_s, u"all"_s, u"变形金刚"_s, u"--format"_s, u"json"_s}, u"ed2k_search"_s);
    QCOMPARE(json.exitCode, 0);
    // Exactly one failure line, for the one refused site.
    const QStringList errors = json.err.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(errors.size(), 1);
    // Here the failure line starts with the source name, ed2k, where failedSiteExitsOne's line
    // starts with the site key.
    QVERIFY2(errors.first().startsWith(u"ed2k\thttp://127.0.0.1:1/ed2k_search/"_s), qPrintable(json.err));
    const QJsonArray array = QJsonDocument::fromJson(json.out.toUtf8()).array();
    // Collects the source names the rows carry.
    QSet<QString> sources;
    QSet<QString> sortValues; // those any row carries
    for (const QJsonValue &value : array) {
        QJsonObject row = value.toObject();
        sources.insert(row.value(u"source"_s).toString());
        // The four sort values are optional keys; they are removed before the remaining keys are
        // compared.
        for (const QString &key : {u"bytes"_s, u"iso_date"_s, u"seeders"_s, u"leechers"_s}) {
            if (row.contains(key))
                sortValues.insert(key);
            row.remove(key);
        }
        // QJsonObject::keys is in alphabetical order, hence this order rather than the TSV one.
        QCOMPARE(row.keys(), (QStringList{u"address"_s, u"date"_s, u"name"_s, u"size"_s, u"source"_s}));
    }
    // The built-ins give sizes and dates, and no seeders.
    QCOMPARE(sortValues, (QSet<QString>{u"bytes"_s, u"iso_date"_s}));
    // Every one of these sources must contribute at least one row.
    for (const QString &source : {u"netdisk"_s, u"torrent"_s, u"rss"_s, u"magnet"_s, u"release"_s,
                                  u"movie-resource"_s, u"emule-search"_s, u"qvod-search"_s})
        QVERIFY2(sources.contains(source), qPrintable(source));
    // No row comes from the refused source.
    QVERIFY(!sources.contains(u"ed2k"_s));
    const Run tsv = run({u"search"_s, u"all"_s, u"变形金刚"_s}, u"ed2k_search"_s);
    const QStringList lines = tsv.out.split(u'\n', Qt::SkipEmptyParts);
    // TSV always has all nine columns, the sort values last, even where no row carries them.
    QCOMPARE(lines.first(), u"source\tname\tsize\tdate\taddress\tbytes\tiso_date\tseeders\tleechers"_s);
    QCOMPARE(lines.size(), array.size() + 1);
    for (const QString &line : lines)
        QCOMPARE(line.count(u'\t'), 8);

    // Every site unreachable.
    QFile dead(m_dir.filePath(u"dead.ini"_s));
    QVERIFY(dead.open(QIODevice::WriteOnly));
    QString ini = u"[sites]\n"_s;
    for (const QString &key : SiteConfig::siteKeys())
        ini += key + u" = http://127.0.0.1:1/"_s + key + u'\n';
    dead.write(ini.toUtf8() + "[netdisk]\n0 = pan.example\n");
    dead.close();
    const Run failed = run({u"search"_s, u"all"_s, u"变形金刚"_s, u"--sites"_s, dead.fileName()});
    // Every source failed, so the exit code is 1 and standard output holds only the header.
    QCOMPARE(failed.exitCode, 1);
    QCOMPARE(failed.out.trimmed(), u"source\tname\tsize\tdate\taddress\tbytes\tiso_date\tseeders\tleechers"_s);
    QCOMPARE(failed.err.count(u"\trefused\t连接被拒绝"_s), 9);
}

// The values search all sorts by, from two user sources whose rows merge
// (in whichever order they answer): JSON numbers where known (the larger
// count of merged rows, a known size and date), absent where not; the same
// in TSV's last columns.
void TestHeadless::searchAllSortValues_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QVariantList>("values"); // bytes, iso_date, seeders, leechers; null: absent
    const QVariant none;
    // Row names share the searched keyword as a prefix, and the test finds each row by that
    // prefix.
    QTest::addRow("merged: the larger counts")
        << u"做种排序 甲"_s << u"seeded-a,seeded-b"_s
        << QVariantList{qint64(1610612736), u"2026-11-20T08:30"_s, qint64(30), qint64(3)};
    QTest::addRow("merged: what only the second source knew")
        << u"做种排序 乙"_s << u"seeded-a,seeded-b"_s
        << QVariantList{qint64(2147483648), u"2026-01-05"_s, qint64(4), qint64(9)};
    QTest::addRow("one source, no leecher is a count")
        << u"做种排序 丙"_s << u"seeded-a"_s << QVariantList{qint64(734003200), u"2026-11-21"_s, qint64(120), qint64(0)};
    // A count given in words is not read as a number, so this row outputs no count at all.
    QTest::addRow("nothing known, a count in words") << u"做种排序 丁"_s << u"seeded-b"_s
                                                     << QVariantList{none, none, none, none};
}

void TestHeadless::searchAllSortValues()
{
    QFETCH(QString, name);
    QFETCH(QString, source);
    QFETCH(QVariantList, values);
    // Both runs happen once for all data rows. The definition folder only needs to exist until
    // they end.
    if (!m_seeded) {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        for (const char *which : {"a", "b"}) {
            QFile file(folder.filePath(u"seeded-"_s + QLatin1StringView(which) + u".toml"_s));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Each definition searches {base}/seeded-a or /seeded-b on the torrent_search site,
            // which initTestCase serves, and cuts the fields from table cells by their class.
            file.write(QByteArray("format = 1\nname = \"seeded-") + which + "\"\ntitle = \"做种表" + which
                       + "\"\nsite = \"torrent_search\"\n[search]\naddress = \"{base}/seeded-" + which
                       + "?q={keyword}\"\n[rows]\nstart = \"<tr>\"\n[fields]\n"
                         "mc = { start = '<td class=\"n\">', end = \"</td>\" }\n"
                         "dx = { start = '<td class=\"s\">', end = \"</td>\" }\n"
                         "seeders = { start = '<td class=\"se\">', end = \"</td>\" }\n"
                         "leechers = { start = '<td class=\"le\">', end = \"</td>\" }\n"
                         "rq = { start = '<td class=\"d\">', end = \"</td>\" }\n"
                         "dz = { start = '<td class=\"m\">', end = \"</td>\", entities = true }\n");
        }
        const QStringList search = {u"search"_s, u"all"_s, u"做种排序"_s, u"--definitions"_s, folder.path()};
        // JSON first, then TSV. These are separate runs, so their merged rows may come in
        // different orders.
        m_seeded = {run(search + QStringList{u"--format"_s, u"json"_s}), run(search)};
        QCOMPARE(m_seeded->first.exitCode, 0);
    }
    // Parsed again for every data row from the cached output.
    const QJsonArray array = QJsonDocument::fromJson(m_seeded->first.out.toUtf8()).array();
    const QStringList lines = m_seeded->second.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), array.size() + 1);
    // Index of the first JSON row whose name starts with this row's name.
    qsizetype at = 0;
    // A merged row takes the name of the source that answered first.
    while (at < array.size() && !array.at(at).toObject().value(u"name"_s).toString().startsWith(name))
        ++at;
    // Prints the whole JSON when no row has the name.
    QVERIFY2(at < array.size(), qPrintable(m_seeded->first.out));
    const QJsonObject row = array.at(at).toObject();
    // A merged row names its sources joined by commas.
    QStringList sources = row.value(u"source"_s).toString().split(u',');
    // Sorted, so the comparison holds whichever source answered first.
    sources.sort();
    QCOMPARE(sources.join(u','), source);
    // The TSV run's rows may have answered in another order.
    QStringList cells;
    for (const QString &line : lines.mid(1)) {
        // Column 1 is the name; the row is found by name because the TSV run may order rows
        // differently.
        if (line.section(u'\t', 1, 1).startsWith(name))
            cells = line.split(u'\t');
    }
    // Nine columns: the five shown fields, then bytes, iso_date, seeders and leechers at 5 to 8.
    QCOMPARE(cells.size(), 9);
    const QStringList keys = {u"bytes"_s, u"iso_date"_s, u"seeders"_s, u"leechers"_s};
    // The expected values come in the order of keys.
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QVariant &expected = values.at(i);
        const QString text = expected.isNull() ? QString() : expected.toString();
        // An absent value is an empty TSV cell; a present one is its text, such as 30 or the ISO
        // date.
        QCOMPARE(cells.at(5 + i), text);
        // In JSON, an absent value has no key at all.
        QCOMPARE(row.contains(keys.at(i)), !expected.isNull());
        if (expected.isNull())
            continue;
        const QJsonValue value = row.value(keys.at(i));
        // The date stays a string in JSON; the other three are numbers.
        if (expected.typeId() == QMetaType::QString) {
            QCOMPARE(value.toString(), text);
        } else {
            QVERIFY2(value.isDouble(), qPrintable(keys.at(i))); // a number, not its text
            // toInteger(-1) gives -1 for a value that is not an integer, so the comparison fails.
            QCOMPARE(value.toInteger(-1), expected.toLongLong());
        }
    }
}

// Help and version answer on standard output without a display.
void TestHeadless::helpAndVersion_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("first"); // the first line of standard output
    // The general usage line, the first line expected for --help and -h.
    const QString usage = u"usage: juyuanxia [--sites FILE] [--demo] [--definitions DIR] [--home DIR] [--screenshot FILE] "
                          "[--find KEYWORD] [--exit-when-shown] [Qt options]"_s;
    // Built from the program's own version string, so the test follows it.
    const QString version = u"juyuanxia (聚源匣) "_s + WindowShell::programVersion();
    QTest::newRow("--help") << QStringList{u"--help"_s} << usage;
    QTest::newRow("-h") << QStringList{u"-h"_s} << usage;
    // --help wins even next to an unknown option and a --page lacking its value.
    QTest::newRow("help wins over a mistake") << QStringList{u"--bogus"_s, u"--help"_s, u"--page"_s} << usage;
    QTest::newRow("search --help") << QStringList{u"search"_s, u"--help"_s}
                                   << u"usage: juyuanxia search SOURCE KEYWORD [--sites FILE] [--demo] [--definitions DIR] [--page N] "
                                      "[--format FORMAT]"_s;
    QTest::newRow("definitions --help") << QStringList{u"definitions"_s, u"--help"_s}
                                        << u"usage: juyuanxia definitions check FILE..."_s;
    QTest::newRow("--version") << QStringList{u"--version"_s} << version;
    // --demo beside --version still prints the version first and exits 0 without a display.
    QTest::newRow("--version with the window's options") << QStringList{u"--demo"_s, u"--version"_s} << version;
}

void TestHeadless::helpAndVersion()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, first);
    // No display: help and version must never need one.
    const Run result = runAs(arguments, displayless());
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.err.isEmpty(), qPrintable(result.err));
    // Only the first line of standard output is compared directly.
    QCOMPARE(result.out.section(u'\n', 0, 0), first);
    // Nothing is fetched.
    QVERIFY(m_demo.requests().isEmpty());
    // Every option of the table is explained where it applies.
    const bool search = arguments.contains(u"search"_s);
    const bool definitions = arguments.contains(u"definitions"_s);
    // Walks the program's own option table, so a new option is checked without changing this test.
    for (const CommandOption &option : commandOptions()) {
        // Definitions help needs only options flagged for Definitions, and search help only those
        // flagged for Search. The general help must show every option.
        const bool applies = definitions ? option.commands.testFlag(Command::Definitions)
                                         : !search || option.commands.testFlag(Command::Search);
        // The version output is not checked for options.
        if (first.startsWith(u"usage:"_s) && applies)
            QVERIFY2(result.out.contains(option.synopsis() + u' '), qPrintable(option.name));
    }
    // A command's own help is not the general one.
    if (definitions) {
        // Definitions help explains the FILE:LINE:COLUMN form and does not print the search usage.
        QVERIFY(result.out.contains(u"FILE:LINE:COLUMN"_s));
        QVERIFY(!result.out.contains(u"usage: juyuanxia search"_s));
    }
}

// What the command line refuses: one line naming the problem, then the
// short usage, exit 2; nothing fetched. The window's mistakes too are
// caught before any display is asked for.
void TestHeadless::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message"); // the first line of standard error
    QTest::addColumn<bool>("usage");      // the short usage follows
    // usage defaults to true. The sites-file rows below pass false because those errors print no
    // usage.
    const auto row = [](const char *name, const QStringList &arguments, const QString &message, bool usage = true) {
        QTest::newRow(name) << arguments << message << usage;
    };
    row("unknown source", {u"search"_s, u"nosuch"_s, u"x"_s}, u"unknown source: nosuch (juyuanxia search --list)"_s);
    row("no keyword", {u"search"_s, u"ed2k"_s}, u"search needs a KEYWORD"_s);
    row("a page for every source", {u"search"_s, u"all"_s, u"x"_s, u"--page"_s, u"2"_s},
        u"search all reads page 1 of every source; --page does not apply"_s);
    row("no source", {u"search"_s}, u"search needs a SOURCE (juyuanxia search --list)"_s);
    row("unknown format", {u"search"_s, u"ed2k"_s, u"x"_s, u"--format"_s, u"xml"_s},
        u"--format must be tsv or json, not \"xml\""_s);
    row("format without its value", {u"search"_s, u"ed2k"_s, u"x"_s, u"--format"_s},
        u"--format needs a value (FORMAT)"_s);
    // --format is not taken as --page's value; the missing value is reported instead.
    row("value taken for the next option", {u"search"_s, u"ed2k"_s, u"x"_s, u"--page"_s, u"--format"_s, u"json"_s},
        u"--page needs a value (N)"_s);
    row("unknown option", {u"search"_s, u"ed2k"_s, u"x"_s, u"--bogus"_s, u"1"_s}, u"unknown option: --bogus"_s);
    // Single-dash options such as -platform are refused for search.
    row("unknown single-dash option", {u"search"_s, u"ed2k"_s, u"x"_s, u"-platform"_s, u"offscreen"_s},
        u"unknown option: -platform"_s);
    row("page zero", {u"search"_s, u"ed2k"_s, u"x"_s, u"--page"_s, u"0"_s},
        u"--page must be a whole number from 1 up, not \"0\""_s);
    row("page no number", {u"search"_s, u"magnet"_s, u"地球"_s, u"--page"_s, u"x"_s},
        u"--page must be a whole number from 1 up, not \"x\""_s);
    row("page a fraction", {u"search"_s, u"torrent"_s, u"ab"_s, u"--page=1.5"_s},
        u"--page must be a whole number from 1 up, not \"1.5\""_s);
    row("page negative", {u"search"_s, u"ed2k"_s, u"x"_s, u"--page"_s, u"-1"_s},
        u"--page must be a whole number from 1 up, not \"-1\""_s);
    row("switch given a value", {u"search"_s, u"--list=yes"_s}, u"--list takes no value"_s);
    row("one word too many", {u"search"_s, u"ed2k"_s, u"x"_s, u"y"_s}, u"unexpected argument: y"_s);
    row("window option with search", {u"search"_s, u"ed2k"_s, u"x"_s, u"--home"_s, u"/tmp"_s},
        u"--home is only for the window"_s);
    row("search and check", {u"search"_s, u"ed2k"_s, u"x"_s, u"--check-sites"_s},
        u"--check-sites and search cannot be combined"_s);
    // The check takes no --page, and the message names where --page does apply.
    row("search option with the check", {u"--check-sites"_s, u"--page"_s, u"2"_s}, u"--page is only for search and definitions try"_s);
    // The window's own refusals, in its words.
    row("empty keyword", {u"search"_s, u"ed2k"_s, QString()}, u"search ed2k: 请输入资源关键字 .."_s);
    row("netdisk keyword too short", {u"search"_s, u"netdisk"_s, u"电"_s}, u"search netdisk: 请至少输入两位关键字.."_s);
    row("netdisk keyword empty", {u"search"_s, u"netdisk"_s, QString()}, u"search netdisk: 请输入要搜索的资源名称.."_s);
    row("movie resource placeholder", {u"search"_s, u"movie-resource"_s, u"请您输入关键字.."_s},
        u"search movie-resource: 请输入关键字..."_s);
    row("qvod search empty", {u"search"_s, u"qvod-search"_s, QString()}, u"search qvod-search: 请输入要搜索的关键字 .."_s);
    row("emule category past 7", {u"search"_s, u"emule-category"_s, u"99"_s},
        u"search emule-category: 没有这个分类：99（分类 1-7：1 电影、2 音乐、3 软件、4 书籍、5 教育、6 综合、7 动漫（数字或名称））"_s);
    row("emule category 8", {u"search"_s, u"emule-category"_s, u"8"_s},
        u"search emule-category: 没有这个分类：8（分类 1-7：1 电影、2 音乐、3 软件、4 书籍、5 教育、6 综合、7 动漫（数字或名称））"_s);
    row("emule category unknown name", {u"search"_s, u"emule-category"_s, u"游戏"_s},
        u"search emule-category: 没有这个分类：游戏（分类 1-7：1 电影、2 音乐、3 软件、4 书籍、5 教育、6 综合、7 动漫（数字或名称））"_s);
    row("movie listing past the last", {u"search"_s, u"movie-listing"_s, u"7"_s},
        u"search movie-listing: 没有这个分类：7（分类 1-6：1 综合最新电影、2 国内最新电影、3 欧美最新电影、4 华语电视剧、5 日韩电视剧、6 动漫资源（数字或名称））"_s);
    row("movie listing zero", {u"search"_s, u"movie-listing"_s, u"0"_s},
        u"search movie-listing: 没有这个分类：0（分类 1-6：1 综合最新电影、2 国内最新电影、3 欧美最新电影、4 华语电视剧、5 日韩电视剧、6 动漫资源（数字或名称））"_s);
    row("bt board 9", {u"search"_s, u"bt-board"_s, u"9"_s}, u"search bt-board: 没有这个板块：9（板块 1-8）"_s);
    row("bt movies 2", {u"search"_s, u"bt-movies"_s, u"2"_s}, u"search bt-movies: 没有这个分类：2（分类 1：电影）"_s);
    // A keyword that breaks the line is written out.
    row("refusal stays one line", {u"search"_s, u"bt-board"_s, u"9\n\t9"_s},
        u"search bt-board: 没有这个板块：9\\n\\t9（板块 1-8）"_s);
    // The keyword holds a control character and a backslash. The message shows the former as \x01
    // and the backslash doubled.
    row("control character written out", {u"search"_s, u"bt-movies"_s, u"电影\x01\\"_s},
        u"search bt-movies: 没有这个分类：电影\\x01\\\\（分类 1：电影）"_s);
    // The window's mistakes.
    row("window: unknown option", {u"--bogus"_s}, u"unknown option: --bogus"_s);
    row("window: unknown command", {u"frobnicate"_s}, u"unknown command: frobnicate"_s);
    row("window: search option", {u"--page"_s, u"2"_s}, u"--page is only for search and definitions try"_s);
    row("window: screenshot without its file", {u"--demo"_s, u"--screenshot"_s},
        u"--screenshot needs a value (FILE)"_s);
    // A definitions folder that is not there: every command stops.
    const QString noFolder = m_dir.filePath(u"no-such-folder"_s);
    // A missing definitions folder stops even the source list.
    row("definitions folder missing", {u"search"_s, u"--list"_s, u"--definitions"_s, noFolder},
        u"--definitions "_s + noFolder + u": no such folder"_s);
    // The window form with --definitions=... stops too, before any display is needed.
    row("window: definitions folder missing", {u"--definitions="_s + noFolder},
        u"--definitions "_s + noFolder + u": no such folder"_s);
    row("definitions folder a file", {u"--check-sites"_s, u"--definitions"_s, m_dir.filePath(u"notes.txt"_s)},
        u"--definitions "_s + m_dir.filePath(u"notes.txt"_s) + u": not a folder"_s);
    // An explicit site file that cannot be read stops every command.
    const QString missing = m_dir.filePath(u"missing.ini"_s);
    // A sites-file problem prints only its reason, without the usage.
    row("sites missing", {u"search"_s, u"ed2k"_s, u"x"_s, u"--sites"_s, missing},
        u"cannot read "_s + missing + u": no such file"_s, false);
    row("sites a directory", {u"--check-sites"_s, u"--sites"_s, m_dir.path()},
        u"cannot read "_s + m_dir.path() + u": is a directory"_s, false);
    row("sites not INI", {u"--check-sites"_s, u"--sites"_s, m_dir.filePath(u"notes.txt"_s)},
        u"cannot read "_s + m_dir.filePath(u"notes.txt"_s) + u": line 2 is neither [section] nor key = value"_s,
        false);
    row("sites binary", {u"search"_s, u"--list"_s, u"--sites"_s, m_dir.filePath(u"picture.png"_s)},
        u"cannot read "_s + m_dir.filePath(u"picture.png"_s) + u": not a text file"_s, false);
    row("sites key outside a section", {u"--check-sites"_s, u"--sites="_s + m_dir.filePath(u"loose.ini"_s)},
        u"cannot read "_s + m_dir.filePath(u"loose.ini"_s) + u": line 1 has key = value outside a [section]"_s,
        false);
}

void TestHeadless::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QFETCH(bool, usage);
    const Run result = runAs(arguments, displayless());
    QCOMPARE(result.exitCode, 2);
    const QStringList lines = result.err.split(u'\n');
    // The first line of standard error must be exactly the expected message.
    QCOMPARE(lines.first(), message);
    // value(1) is empty when standard error has a single line, and startsWith then gives false.
    QCOMPARE(lines.value(1).startsWith(u"usage: juyuanxia"_s), usage);
    // Nothing on standard output, and no site was asked.
    QVERIFY(result.out.isEmpty());
    QVERIFY(m_demo.requests().isEmpty());
}

// The window stops on a site file it cannot read: the reason on standard
// error first, then a message box (which nobody answers here).
void TestHeadless::windowStopsOnUnreadableSites()
{
    QTemporaryDir home;
    // Display-less, but -platform offscreen below lets the window start without a display.
    QProcessEnvironment environment = displayless();
    // Qt's own word about a missing runtime directory would come first.
    environment.insert(u"XDG_RUNTIME_DIR"_s, home.path());
    QProcess program;
    // The program waits on a message box nobody answers, so the guard kills it when the test ends,
    // whether it passed or failed.
    const auto end = qScopeGuard([&program] {
        program.kill();
        program.waitForFinished();
    });
    // The home folder is the fresh temporary one, so no earlier state is read.
    program.setProcessEnvironment(environment);
    const QString missing = m_dir.filePath(u"missing.ini"_s);
    program.start(QStringLiteral(JYX_PROGRAM), {u"-platform"_s, u"offscreen"_s, u"--home"_s, home.path(),
                                                u"--sites"_s, missing});
    QSignalSpy errorOutput(&program, &QProcess::readyReadStandardError);
    QSignalSpy finished(&program, &QProcess::finished);
    QString err;
    // Reads standard error until a full line arrives, the program ends, or 60 seconds pass without
    // output.
    while (!err.contains(u'\n') && finished.isEmpty() && errorOutput.wait(60000))
        err += QString::fromUtf8(program.readAllStandardError());
    // Only the first line is compared.
    QCOMPARE(err.section(u'\n', 0, 0), u"cannot read "_s + missing + u": no such file"_s);
    QVERIFY(m_demo.requests().isEmpty());
}

// Without --sites and no sites.ini anywhere the program still runs, and
// says where it looked.
void TestHeadless::noSitesFileFound()
{
    // The program's folder is the first place the message names.
    const QString programDir = QFileInfo(QStringLiteral(JYX_PROGRAM)).absolutePath();
    // A sites.ini beside the program would be found, so the message could not be checked.
    if (QFileInfo::exists(programDir + u"/sites.ini"_s))
        QSKIP("a sites.ini lies beside the program");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The config folders point at paths that are never created, so neither holds a sites.ini.
    environment.insert(u"XDG_CONFIG_HOME"_s, m_dir.filePath(u"user"_s));
    environment.insert(u"XDG_CONFIG_DIRS"_s, m_dir.filePath(u"system"_s));
    const Run result = runAs({u"--check-sites"_s}, environment);
    // --check-sites with no site configured exits 1.
    QCOMPARE(result.exitCode, 1);
    // The places looked in, in order: beside the program, then the user config folder, then the
    // system one. The last two each end in juyuanxia/sites.ini.
    QCOMPARE(result.err.section(u'\n', 0, 0),
             u"juyuanxia: no sites.ini found in "_s + programDir + u"/sites.ini, "_s + m_dir.filePath(u"user"_s)
                 + u"/juyuanxia/sites.ini, "_s + m_dir.filePath(u"system"_s)
                 + u"/juyuanxia/sites.ini; no site is configured"_s);
    // The second line repeats that no site is configured.
    QCOMPARE(result.err.section(u'\n', 1, 1), u"no site is configured"_s);
}

// One line per configured site; one site down makes the check fail and
// says why, the others still answer with rows.
void TestHeadless::checkSites()
{
    // Lists the sources, using the written sites.ini.
    const Run listed = run({u"search"_s, u"--list"_s});
    QCOMPARE(listed.exitCode, 0);
    QStringList names;
    // Lowercase letters and digits in words joined by single hyphens, e.g. emule-category.
    static const QRegularExpression shape(u"^[a-z0-9]+(-[a-z0-9]+)*$"_s);
    for (const QString &line : listed.out.split(u'\n', Qt::SkipEmptyParts)) {
        // name, site key, tab caption, what KEYWORD means: none empty
        const QStringList fields = line.split(u'\t');
        // Four tab-separated fields, none of them empty.
        QCOMPARE(fields.size(), 4);
        QVERIFY2(!fields.contains(QString()), qPrintable(line));
        QVERIFY2(shape.match(fields.at(0)).hasMatch(), qPrintable(line));
        // Each listed source has a result list with at least one column.
        QVERIFY2(!findResultListShape(findHeadlessSource(fields.at(0))->list)->columns.isEmpty(), qPrintable(line));
        names.append(fields.at(0));
    }
    // The program's own source table, in its order.
    QStringList expected;
    for (const HeadlessSource &source : headlessSources())
        expected.append(source.name);
    // The listing follows that table's order exactly.
    QCOMPARE(names, expected);

    // First with every site up, then with ed2k_search refused.
    for (const QString &failing : {QString(), u"ed2k_search"_s}) {
        const Run result = run({u"--check-sites"_s}, failing);
        // One site down is enough to make the check exit 1.
        QCOMPARE(result.exitCode, failing.isEmpty() ? 0 : 1);
        const QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
        // One line per site key, in siteKeys order.
        QCOMPARE(lines.size(), SiteConfig::siteKeys().size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QStringList fields = lines.at(i).split(u'\t');
            // Five tab-separated fields; field 1 is not checked.
            QCOMPARE(fields.size(), 5);
            const QString key = SiteConfig::siteKeys().at(i);
            QCOMPARE(fields.at(0), key);
            // Field 2 reads refused for the closed port and ok for every other site.
            QCOMPARE(fields.at(2), key == failing ? u"refused"_s : u"ok"_s);
            // A site that some headless source searches must give rows; one no source uses shows
            // -.
            const bool searched = std::any_of(headlessSources().cbegin(), headlessSources().cend(),
                                              [&key](const HeadlessSource &s) { return s.siteKey == key; });
            if (key == failing)
                QCOMPARE(fields.at(3), u"0"_s);
            else if (searched)
                QVERIFY2(fields.at(3).toInt() > 0, qPrintable(lines.at(i)));
            else
                QCOMPARE(fields.at(3), u"-"_s);
            // The last field is checked only as a number not below zero.
            QVERIFY(fields.at(4).toLongLong() >= 0);
        }
    }
}

// A QCoreApplication main: the test process itself opens no window.
QTEST_GUILESS_MAIN(TestHeadless)
#include "tst_headless.moc"
