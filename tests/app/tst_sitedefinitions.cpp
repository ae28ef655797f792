#include "core/definitioncatalog.h"
#include "core/siteconfig.h"
#include "support/testharness.h"
#include "ui/resultlist.h"
#include "windows/sitestatuswindow.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QTableWidget>

#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString Examples = QStringLiteral(JYX_SOURCE_DIR "/docs/examples");

struct Run
{
    int status = -1;
    QString out;
    QString err;
};

Run run(const QStringList &arguments)
{
    QProcess program;
    program.start(QStringLiteral(JYX_PROGRAM), arguments);
    Run result;
    if (!program.waitForFinished(60000))
        return result;
    result.status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    result.out = QString::fromUtf8(program.readAllStandardOutput());
    result.err = QString::fromUtf8(program.readAllStandardError());
    return result;
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &text)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(file.fileName()));
    return file.fileName();
}

} // namespace

// The two worked examples of docs/SITE-DEFINITIONS.md, and the check of a
// definition file, through the real program and the real window.
class TestSiteDefinitions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void checkNamesEachProblem_data();
    void checkNamesEachProblem();
    void newKeywordSource();
    void brokenUserFileIsSkipped();
    void hiddenControlsNeverReachTheTerminal();
    void statusViewNamesSourcesAndProblems();
    void statusViewNamesSetAsideFilesAndRefusedBases();
    void runawayRegexEndsTheSearch_data();
    void runawayRegexEndsTheSearch();
    void mendedBuiltInInTheWindow_data();
    void mendedBuiltInInTheWindow();

private:
    QTemporaryDir m_dir;
};

void TestSiteDefinitions::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A user's own definitions folder must not change what these tests see.
    qputenv("XDG_CONFIG_HOME", m_dir.filePath(u"config"_s).toUtf8());
}

void TestSiteDefinitions::checkNamesEachProblem_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("firstLine"); // of stderr, after the file's name; of stdout when sound
    const QByteArray good = "format = 1\nname = \"x\"\ntitle = \"X\"\nbase = \"http://x.example\"\n"
                            "[search]\naddress = \"{base}/s?q={keyword}\"\n[rows]\nstart = \"<li>\"\n"
                            "[fields]\nmc = { start = \"<b>\", end = \"</b>\" }\n";
    QTest::newRow("sound") << good << 0 << u": ok (x)"_s;
    QTest::newRow("syntax") << QByteArray(good).replace("[rows]", "[rows") << 1 << u":7:6: TOML: "_s;
    QTest::newRow("unknown key") << QByteArray(good).replace("[rows]\n", "[rows]\ncount_of = 1\n") << 1
                                 << u":8:1: unknown key \"count_of\" in [rows]"_s;
    QTest::newRow("missing key") << QByteArray(good).replace("title = \"X\"\n", "") << 1
                                 << u":1:1: missing key \"title\""_s;
    QTest::newRow("unknown placeholder") << QByteArray(good).replace("{keyword}", "{word}") << 1
                                         << u":6:11: search.address names an unknown placeholder {word}"_s;
    QTest::newRow("base not http") << QByteArray(good).replace("http://x.example", "file:///etc") << 1
                                   << u":4:8: base \"file:///etc\" is not an http or https address"_s;
    QTest::newRow("field without end") << QByteArray(good).replace(", end = \"</b>\"", "") << 1
                                       << u":10:6: field mc has no end marker"_s;
    QTest::newRow("reserved name") << QByteArray(good).replace("\"x\"", "\"search\"") << 1
                                   << u":2:8: name \"search\" is reserved"_s;
    QTest::newRow("regex marker that does not compile")
        << QByteArray(good).append("[markers]\nname_tags = \"(unclosed[\"\n") << 1
        << u":12:13: markers.name_tags is not a valid regular expression: "_s;
    QTest::newRow("a built-in's name without its fields") << QByteArray(good).replace("\"x\"", "\"torrent\"") << 1
                                                          << u":9:1: replaces the built-in \"torrent\""_s;
}

void TestSiteDefinitions::checkNamesEachProblem()
{
    QFETCH(QByteArray, text);
    QFETCH(int, status);
    QFETCH(QString, firstLine);
    const QString file = writeFile(m_dir, QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-') + u".toml"_s, text);
    const Run result = run({u"definitions"_s, u"check"_s, file});
    QCOMPARE(result.status, status);
    const QString first = (status == 0 ? result.out : result.err).section(u'\n', 0, 0);
    QVERIFY2(first.startsWith(file + firstLine), qPrintable(first));
}

void TestSiteDefinitions::newKeywordSource()
{
    const QString folder = Examples + u"/definitions"_s;
    const Run check = run({u"definitions"_s, u"check"_s, folder + u"/exampleboard.toml"_s,
                           Examples + u"/mended/torrent.toml"_s});
    QCOMPARE(check.status, 0);
    QCOMPARE(check.out.count(u": ok ("_s), 2);

    // A GBK keyword into a GBK page that declares no charset; "&amp;" read as "&".
    const Run search = run({u"search"_s, u"exampleboard"_s, u"变形金刚"_s, u"--page"_s, u"3"_s, u"--demo"_s,
                            u"--definitions"_s, folder});
    QCOMPARE(search.status, 0);
    const QStringList lines = search.out.trimmed().split(u'\n');
    QCOMPARE(lines.size(), 5);
    // The fields, then the size and date as the program read them.
    QCOMPARE(lines.at(0), u"xh\tmc\tdz\tdx\trq\tbytes\tiso_date"_s);
    const QStringList first = lines.at(1).split(u'\t');
    QCOMPARE(first.value(1), u"变形金刚 第21部 & 花絮"_s);
    QVERIFY2(first.value(2).endsWith(u"/example_board/v/21"_s), qPrintable(first.value(2)));
    QCOMPARE(first.mid(3), (QStringList{u"2100 MB"_s, u"2026-11-21"_s, u"2202009600"_s, u"2026-11-21"_s}));
    const Run notFound = run({u"search"_s, u"exampleboard"_s, u"无结果"_s, u"--demo"_s, u"--definitions"_s, folder});
    QCOMPARE(notFound.status, 0);
    QCOMPARE(notFound.out, u"xh\tmc\tdz\tdx\trq\tbytes\tiso_date\n"_s);

    const Run list = run({u"search"_s, u"--list"_s, u"--definitions"_s, folder});
    QVERIFY2(list.out.contains(u"exampleboard\texample_board\t示例资源板\t关键字（"_s + folder + u"/exampleboard.toml）"_s),
             qPrintable(list.out));
    const Run sites = run({u"--check-sites"_s, u"--demo"_s, u"--definitions"_s, folder});
    QCOMPARE(sites.status, 0);
    QVERIFY2(sites.out.contains(QRegularExpression(u"\nexample_board\t[^\t]*/s\\?q=%B1%E4%D0%CE%BD%F0%B8%D5&p=1\tok\t10\t"_s)),
             qPrintable(sites.out));
    // Without the folder it is no source at all.
    QCOMPARE(run({u"search"_s, u"exampleboard"_s, u"x"_s, u"--demo"_s}).status, 2);
}

void TestSiteDefinitions::brokenUserFileIsSkipped()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile builtIn(u":/definitions/torrent.toml"_s);
    QVERIFY(builtIn.open(QIODevice::ReadOnly));
    // Meant to mend the torrent search, but with a typo: the built-in stays.
    writeFile(folder, u"torrent.toml"_s, builtIn.readAll().replace("[rows]", "[row]"));
    const Run search = run({u"search"_s, u"torrent"_s, u"流浪地球"_s, u"--demo"_s, u"--definitions"_s, folder.path()});
    QCOMPARE(search.status, 0);
    QVERIFY2(search.err.startsWith(u"juyuanxia: "_s + folder.filePath(u"torrent.toml"_s) + u":15:2: unknown key \"row\""_s),
             qPrintable(search.err));
    QCOMPARE(search.out.count(u'\n'), 11);
    QVERIFY(search.out.contains(u"\t流浪地球 第1集 1080P\t"_s));
}

// A title, a folder name and a page's cells may carry terminal escapes, C1
// controls and right-to-left overrides: none reaches standard output raw.
void TestSiteDefinitions::hiddenControlsNeverReachTheTerminal()
{
    QTemporaryDir top;
    QVERIFY(top.isValid());
    const QString folder = top.filePath(u"rtl\u202Egpj.exe"_s);
    QVERIFY(QDir().mkpath(folder));
    QFile example(Examples + u"/definitions/exampleboard.toml"_s);
    QVERIFY(example.open(QIODevice::ReadOnly));
    QByteArray text = example.readAll();
    text.replace("title = \"示例资源板\"", "title = \"\\u001B]0;pwned\\u0007示例\\u202E资源板\\u0085\"");
    text.replace("mc = { start = 'title=\"', end = '\"',",
                 "mc = { start = 'title=\"', end = '\"', prefix = \"\\u202E\\u009B\\u2066\",");
    QFile mended(folder + u"/exampleboard.toml"_s);
    QVERIFY(mended.open(QIODevice::WriteOnly) && mended.write(text) == text.size());
    mended.close();

    const auto hidden = [](const QString &out) {
        return std::any_of(out.cbegin(), out.cend(), [](QChar c) {
            const char16_t u = c.unicode();
            return (u < 0x20 && u != u'\n' && u != u'\t') || (u >= 0x7F && u <= 0x9F) || (u >= 0x202A && u <= 0x202E)
                   || (u >= 0x2066 && u <= 0x2069);
        });
    };
    const Run list = run({u"search"_s, u"--list"_s, u"--definitions"_s, folder});
    QCOMPARE(list.status, 0);
    QVERIFY2(!hidden(list.out), qPrintable(list.out));
    QVERIFY2(list.out.contains(u"exampleboard\texample_board\t]0;pwned示例资源板\t关键字（"_s + top.path()
                               + u"/rtl\\u202egpj.exe/exampleboard.toml）"_s),
             qPrintable(list.out));

    for (const QString &format : {u"tsv"_s, u"json"_s}) {
        const Run search = run({u"search"_s, u"exampleboard"_s, u"变形金刚"_s, u"--demo"_s, u"--definitions"_s,
                                folder, u"--format"_s, format});
        QCOMPARE(search.status, 0);
        QVERIFY2(!hidden(search.out), qPrintable(search.out));
        QVERIFY2(search.out.contains(u"变形金刚 第1部"_s), qPrintable(search.out));
    }
}

void TestSiteDefinitions::statusViewNamesSourcesAndProblems()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile example(Examples + u"/definitions/exampleboard.toml"_s);
    QVERIFY(example.open(QIODevice::ReadOnly));
    const QByteArray text = example.readAll();
    // The example, one with a base of its own, one broken.
    writeFile(folder, u"example.toml"_s, text);
    writeFile(folder, u"own.toml"_s, QByteArray(text)
                                         .replace("exampleboard", "ownboard")
                                         .replace("示例资源板", "自有资源板")
                                         .replace("site = \"example_board\"", "base = \"http://own.example\""));
    writeFile(folder, u"broken.toml"_s, QByteArray(text).replace("format = 1", "format = 9"));
    TestHarness h;
    h.services.sites.setDefinitions(
        std::make_shared<DefinitionCatalog>(DefinitionCatalog::withUserFolders({folder.path()})));
    h.window(); // the board the view reads
    SiteStatusWindow view(h.services.sites, QString(), *h.services.siteStatus, {});
    const auto *problems = view.findChild<QLabel *>(u"definitionProblems"_s);
    QVERIFY(problems);
    QVERIFY2(problems->text().startsWith(u"定义文件有误，未采用："_s + folder.filePath(u"broken.toml"_s) + u":3:10: "_s),
             qPrintable(problems->text()));
    const auto *table = view.findChild<QTableWidget *>(u"siteStatusTable"_s);
    QStringList listed;
    for (const QString &key : {u"example_board"_s, u"ownboard"_s}) {
        const int row = view.rowOf(key);
        if (row >= 0)
            listed.append(table->item(row, SiteStatusWindow::SiteColumn)->text() + u' '
                          + table->item(row, SiteStatusWindow::AddressColumn)->text());
    }
    QCOMPARE(listed, (QStringList{u"示例资源板 "_s + h.demo.siteBase(u"example_board"_s), u"自有资源板 http://own.example"_s}));
}

void TestSiteDefinitions::statusViewNamesSetAsideFilesAndRefusedBases()
{
    QTemporaryDir first;
    QTemporaryDir second;
    QVERIFY(first.isValid() && second.isValid());
    QFile example(Examples + u"/definitions/exampleboard.toml"_s);
    QVERIFY(example.open(QIODevice::ReadOnly));
    const QByteArray text = example.readAll();
    const QString older = writeFile(first, u"exampleboard.toml"_s, text);
    const QString newer = writeFile(second, u"board-copy.toml"_s, QByteArray(text).replace("示例资源板", "示例资源板②"));
    const QString ini = writeFile(m_dir, u"refused-sites.ini"_s,
                                  "[sites]\nexample_board = http://127.0.0.1:18777@127.0.0.2:18779\n"
                                  "[portals]\nOption5 = http://option5.portal.example/?app800\n");
    TestHarness h;
    h.window();
    SiteConfig sites = SiteConfig::fromFile(ini);
    sites.setDefinitions(std::make_shared<DefinitionCatalog>(DefinitionCatalog::withUserFolders({first.path(), second.path()})));
    QCOMPARE(sites.definitions().find(u"exampleboard"_s)->title, u"示例资源板②"_s);
    SiteStatusWindow view(sites, ini, *h.services.siteStatus, {});
    const auto *problems = view.findChild<QLabel *>(u"definitionProblems"_s);
    QCOMPARE(problems->text(), u"同名定义文件，未采用："_s + older + u":4:8: set aside: \"exampleboard\" is defined again by "_s
                                   + newer + u", which is used"_s);
    const auto *refused = view.findChild<QLabel *>(u"sitesProblems"_s);
    QVERIFY(refused);
    QCOMPARE(refused->text().split(u'\n'),
             (QStringList{u"配置文件地址有误，未采用：[sites] example_board = http://127.0.0.1:18777@127.0.0.2:18779: carries a "
                          u"user name and a password before \"@\", which hides the host it goes to (127.0.0.2)"_s,
                          u"配置文件地址有误，未采用：[portals] option5 = http://option5.portal.example/?app800: carries a "
                          u"query (\"?\"); the paths put after a base would land in it"_s}));
    // The refused base is no site: the board lists no row for it.
    QCOMPARE(view.rowOf(u"example_board"_s), -1);
    QVERIFY(sites.portal(u"Option5"_s).isEmpty());

    // Within one folder too, the later file wins, and standard error says
    // which was set aside.
    writeFile(second, u"a-board.toml"_s, text);
    const Run list = run({u"search"_s, u"--list"_s, u"--definitions"_s, second.path()});
    QCOMPARE(list.status, 0);
    QCOMPARE(list.err.section(u'\n', 0, 0), u"juyuanxia: "_s + second.filePath(u"a-board.toml"_s)
                                                 + u":4:8: set aside: \"exampleboard\" is defined again by "_s + newer
                                                 + u", which is used (skipped)"_s);
    QVERIFY(list.out.contains(u"\t示例资源板②\t"_s));
}

void TestSiteDefinitions::mendedBuiltInInTheWindow_data()
{
    QTest::addColumn<bool>("mended");
    QTest::newRow("built-in: the renamed cell is not read") << false;
    QTest::newRow("the user's file reads it") << true;
}

void TestSiteDefinitions::mendedBuiltInInTheWindow()
{
    QFETCH(bool, mended);
    TestHarness h;
    h.services.sites.setSite(u"torrent_search"_s, h.demo.siteBase(u"torrent_search_redesign"_s));
    if (mended) {
        const auto catalog = std::make_shared<DefinitionCatalog>(
            DefinitionCatalog::withUserFolders({Examples + u"/mended"_s}));
        QVERIFY(catalog->problems().isEmpty());
        h.services.sites.setDefinitions(catalog);
    }
    QTRY_VERIFY_WITH_TIMEOUT(h.window().mainTabs()->isEnabled(), 15000);
    h.window().mainTabs()->setCurrentIndex(1);
    h.window().innerTabs(u"SSTab2"_s)->setCurrentIndex(0);
    h.child<QLineEdit>(u"Text2"_s)->setText(u"流浪地球"_s);
    auto *start = h.child<QPushButton>(u"Command2_0"_s);
    QTest::mouseClick(start, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled() && h.status() == u"搜索完毕.."_s, 10000);
    ResultList *rows = h.child<ResultList>(u"ListView2"_s);
    QCOMPARE(rows->rowCount(), 10);
    // The magnet links are read either way; the names only by the mended file.
    QVERIFY(rows->cellText(rows->topLevelItem(0), 5).startsWith(u"magnet:?xt=urn:btih:"_s));
    QCOMPARE(rows->cellText(rows->topLevelItem(0), 1), mended ? u"流浪地球 第1集 1080P"_s : QString());
}

// A built-in override whose cell_tags backtracks without end on every row
// (a run of a's in each title): the command line and the window both end
// the search with the rule named, no row text leaks, and nothing hangs.
void TestSiteDefinitions::runawayRegexEndsTheSearch_data()
{
    QTest::addColumn<bool>("window");
    QTest::addColumn<QString>("source");
    QTest::newRow("search qvod-search") << false << u"qvod-search"_s;
    QTest::newRow("search all") << false << u"all"_s;
    QTest::newRow("the window's 影视搜索") << true << QString();
    QTest::newRow("the window's 聚合搜索") << true << u"all"_s;
}

void TestSiteDefinitions::runawayRegexEndsTheSearch()
{
    QFETCH(bool, window);
    QFETCH(QString, source);
    QFile builtIn(u":/definitions/qvod-search.toml"_s);
    QVERIFY(builtIn.open(QIODevice::ReadOnly));
    const QByteArray cellTags = "cell_tags = \"</?td[^<>]*>\"";
    QByteArray text = builtIn.readAll();
    QVERIFY(text.contains(cellTags));
    text.replace(cellTags, "cell_tags = \"(a+)+$\"");
    QTemporaryDir folder;
    writeFile(folder, u"qvod-search.toml"_s, text);
    // 60 rows over six pages, each title a run of 40 a's then a digit.
    const QString keyword = QString(40, u'a') + u"60"_s;
    const QString rule = u"规则 cell_tags 超出匹配限制，该项已留空"_s;
    if (!window) {
        const Run search = run({u"search"_s, source, keyword, u"--demo"_s, u"--definitions"_s, folder.path()});
        const QString line = u"qvod-search\tcell_tags\tregex-limit\t"_s + rule + u'\n';
        if (source == u"all"_s) {
            // The other sources still answer, with the keyword in their
            // rows; none of the QVOD search's.
            QVERIFY2(search.err.contains(line), qPrintable(search.err));
            QVERIFY(search.out.contains(u"\ntorrent\t"_s));
            QVERIFY(!search.out.contains(u"qvod-search"_s));
        } else {
            QCOMPARE(search.status, 1);
            QCOMPARE(search.err, line);
            QVERIFY2(!search.out.contains(u"aaaa"_s), qPrintable(search.out));
        }
        return;
    }
    TestHarness h;
    const auto catalog = std::make_shared<DefinitionCatalog>(DefinitionCatalog::withUserFolders({folder.path()}));
    QVERIFY(catalog->problems().isEmpty());
    h.services.sites.setDefinitions(catalog);
    QTRY_VERIFY_WITH_TIMEOUT(h.window().mainTabs()->isEnabled(), 15000);
    if (source == u"all"_s) {
        // The source's state names the rule beside its count.
        auto *sources = h.child<QTreeWidget>(u"AllSearchSources"_s);
        QTreeWidgetItem *qvod = nullptr;
        for (int i = 0; i < sources->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = sources->topLevelItem(i);
            item->setCheckState(0, item->data(0, Qt::UserRole) == u"qvod-search"_s ? Qt::Checked : Qt::Unchecked);
            if (item->checkState(0) == Qt::Checked)
                qvod = item;
        }
        QVERIFY(qvod);
        h.child<QLineEdit>(u"AllSearchKeyword"_s)->setText(keyword);
        h.child<QPushButton>(u"AllSearchStart"_s)->click();
        QTRY_VERIFY_WITH_TIMEOUT(qvod->text(1).contains(u" 条，"_s), 30000);
        QVERIFY2(qvod->text(1).endsWith(u"；"_s + rule), qPrintable(qvod->text(1)));
        return;
    }
    h.window().mainTabs()->setCurrentIndex(6);
    h.child<QTabWidget>(u"SSTab3"_s)->setCurrentIndex(1);
    h.child<QCheckBox>(u"Check1"_s)->setChecked(true);
    h.child<QLineEdit>(u"Text15"_s)->setText(keyword);
    auto *start = h.child<QPushButton>(u"Command53_10"_s);
    QTest::mouseClick(start, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled() && h.status() != u"正在获取资源中..."_s, 30000);
    QCOMPARE(h.status(), u"影视搜索："_s + rule);
    ResultList *rows = h.child<ResultList>(u"ListView14"_s);
    for (int i = 0; i < rows->rowCount(); ++i)
        QVERIFY(!rows->cellText(rows->topLevelItem(i), 1).contains(u"aaaa"_s));
}

QTEST_MAIN(TestSiteDefinitions)
#include "tst_sitedefinitions.moc"
