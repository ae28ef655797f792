#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

struct Run
{
    int status = -1; // -1: crashed or did not end
    QString out;
    QString err;
};

Run run(const QStringList &arguments)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(JYX_PROGRAM), arguments);
    Run result;
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        return result;
    }
    result.status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    result.out = QString::fromUtf8(program.readAllStandardOutput());
    result.err = QString::fromUtf8(program.readAllStandardError());
    return result;
}

void writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A sound keyword source; each hostile file is it with one change.
const QByteArray Good = "format = 1\n"                                            // 1
                        "name = \"hostile\"\n"                                    // 2
                        "title = \"Hostile\"\n"                                   // 3
                        "base = \"http://hostile.example\"\n"                     // 4
                        "[search]\n"                                              // 5
                        "address = \"{base}/s?q={keyword}&p={page}\"\n"           // 6
                        "[rows]\n"                                                // 7
                        "start = \"<li>\"\n"                                      // 8
                        "not_found = \"none\"\n"                                  // 9
                        "[fields]\n"                                              // 10
                        "mc = { start = \"<b>\", end = \"</b>\" }\n"              // 11
                        "dz = { start = \"<a href=\\\"\", end = \"\\\"\", prefix = \"{base}\" }\n"; // 12

QByteArray with(const QByteArray &from, const QByteArray &to)
{
    if (!Good.contains(from))
        qFatal("no \"%s\" in the good definition", from.constData());
    return QByteArray(Good).replace(from, to);
}

QByteArray times(const QByteArray &text, int count)
{
    return text.repeated(count);
}

QByteArray manyFields(int count)
{
    QByteArray fields;
    for (int i = 0; i < count; ++i)
        fields += "f" + QByteArray::number(i) + "={start=\"<\",end=\">\"}\n";
    return fields;
}

QByteArray manyMarkers(int count)
{
    QByteArray markers = "[markers]\n";
    for (int i = 0; i < count; ++i)
        markers += "m" + QByteArray::number(i) + " = \"x\"\n";
    return markers;
}

} // namespace

// Definition files as a careless or malicious author would write them,
// made here (the big ones are too big to keep), through the real program:
// `definitions check` names the problem at its place and exits 1, and a
// start with the file in a definitions folder goes on, naming the file.
class TestHostileDefinitions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void refusedWithItsPlace_data();
    void refusedWithItsPlace();
    void windowStartsWithADeepFile();
    void refusedSiteBases_data();
    void refusedSiteBases();

private:
    QTemporaryDir m_dir;
};

void TestHostileDefinitions::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("XDG_CONFIG_HOME", m_dir.filePath(u"config"_s).toUtf8());
    QVERIFY(QDir(m_dir.path()).mkpath(u"config"_s));
    writeFile(m_dir.filePath(u"good.toml"_s), Good);
    const Run good = run({u"definitions"_s, u"check"_s, m_dir.filePath(u"good.toml"_s)});
    QVERIFY2(good.status == 0, qPrintable(good.err));
}

void TestHostileDefinitions::refusedWithItsPlace_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("what"); // the start of the problem
    // One line a row: name, file, where, what.
    const auto row = [](const char *name, const QByteArray &text, int line, int column, const QString &what) {
        QTest::newRow(name) << text << line << column << what;
    };
    const QString deep = u"nested deeper than the limit of 32 levels"_s;
    // 140,000 levels: 280 KB, which overflowed toml++'s stack.
    row("deep table header", Good + "[" + times("a.", 139999) + "a]\n", 13, 66, deep);
    row("deep array-of-tables header", Good + "[[" + times("b.", 139999) + "b]]\n", 13, 67, deep);
    row("deep dotted key", with("[rows]\n", "[rows]\n" + times("a.", 139999) + "a = 1\n"), 8, 63, deep);
    row("deep header, then a dotted key past the rest", Good + "[" + times("a.", 29) + "a]\nb.c.d = 1\n", 14, 5, deep);
    row("deep inline tables", with("format = 1\n", "format = 1\nx = " + times("{a = ", 200) + "1" + times("}", 200) + "\n"),
        2, 81, deep);
    row("deep arrays", with("format = 1\n", "format = 1\nx = " + times("[", 200) + times("]", 200) + "\n"), 2, 36, deep);
    row("huge not_found", with("not_found = \"none\"", "not_found = [" + times("\"n\",", 50000) + "]"), 9, 270,
        u"\"not_found\" holds 50000 texts; the limit is 64"_s);
    row("huge remove",
        with("end = \"</b>\" }", "end = \"</b>\", remove = [" + times("\"r\",", 50000) + "] }"), 11, 47 + 4 * 64,
        u"\"remove\" holds 50000 texts; the limit is 64"_s);
    row("huge labels", Good + times("[[labels]]\nlabel = \"l\"\nany = \"a\"\n", 300), 13 + 3 * 256, 1,
        u"[[labels]] holds 300 labels; the limit is 256"_s);
    row("huge any", Good + "[[labels]]\nlabel = \"l\"\nany = [" + times("\"a\",", 100) + "]\n", 15, 8 + 4 * 64,
        u"\"any\" holds 100 texts; the limit is 64"_s);
    row("huge markers", Good + manyMarkers(300), 13, 1, u"[markers] holds 300 entries; the limit is 256"_s);
    row("long marker", with("start = \"<li>\"", "start = \"" + times("x", 5000) + "\""), 8, 9,
        u"\"start\" in [rows] is 5000 characters long; the limit is 4096"_s);
    row("long field marker", with("start = \"<b>\"", "start = \"" + times("<", 512 * 1024) + "\""), 11, 16,
        u"\"start\" in field mc is 524288 characters long; the limit is 4096"_s);
    row("too many fields", Good + manyFields(39236), 10, 1, u"[fields] holds 39238 fields; the limit is 64"_s);
    row("65 fields", Good + manyFields(63), 10, 1, u"[fields] holds 65 fields; the limit is 64"_s);
    row("base hiding its host", with("http://hostile.example", "http://127.0.0.1:18777@127.0.0.2:18779"), 4, 8,
        u"base \"http://127.0.0.1:18777@127.0.0.2:18779\" carries a user name and a password before \"@\", which hides "
        u"the host it goes to (127.0.0.2)"_s);
    row("base with a user name", with("http://hostile.example", "http://trusted.example@evil.example"), 4, 8,
        u"base \"http://trusted.example@evil.example\" carries a user name before \"@\""_s);
    row("base with a query", with("http://hostile.example", "http://hostile.example/?a=1"), 4, 8,
        u"base \"http://hostile.example/?a=1\" carries a query"_s);
    row("base with a fragment", with("http://hostile.example", "http://hostile.example/#top"), 4, 8,
        u"base \"http://hostile.example/#top\" carries a fragment"_s);
    row("base with a backslash", with("\"http://hostile.example\"", "'http://hostile.example\\@evil.example'"), 4, 8,
        u"base \"http://hostile.example\\\\@evil.example\" holds a backslash"_s);
    row("field xh", with("mc = {", "xh = {"), 11, 1, u"field name \"xh\" is reserved"_s);
    row("field bytes", with("mc = {", "bytes = {"), 11, 1, u"field name \"bytes\" is reserved"_s);
    row("field iso_date", with("mc = {", "iso_date = {"), 11, 1, u"field name \"iso_date\" is reserved"_s);
    row("{keyword} in a prefix", with("prefix = \"{base}\"", "prefix = \"{base}{keyword}\""), 12, 51,
        u"prefix in field dz names {keyword}, which a prefix cannot fill"_s);
    row("{number} in a source's address", with("&p={page}", "&p={number}"), 6, 11,
        u"search.address names {number}, which only a built-in source's reader fills"_s);
    row("{filter} in a source's address", with("&p={page}", "&p={filter}"), 6, 11,
        u"search.address names {filter}"_s);
    row("{path} in a source's address", with("/s?q=", "/{path}?q="), 6, 11, u"search.address names {path}"_s);
    row("unknown charset", with("title = \"Hostile\"\n", "title = \"Hostile\"\ncharset = \"latin1\"\n"), 4, 11,
        u"charset must be utf-8 (or utf8), gbk, gb2312 or gb18030"_s);
    row("a built-in's name without its fields", with("\"hostile\"", "\"torrent\""), 10, 1,
        u"replaces the built-in \"torrent\" but lacks what its reader reads: fields."_s);
    row("[markers] in a source of its own", Good + "[markers]\nm = \"x\"\n", 13, 1,
        u"[markers], [addresses], [[labels]] and captions are read only by a built-in source's reader"_s);
}

void TestHostileDefinitions::refusedWithItsPlace()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, what);
    const QString folder = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + u"/hostile.toml"_s;
    writeFile(file, text);
    const QString place = file + u':' + QString::number(line) + u':' + QString::number(column) + u": "_s;

    const Run check = run({u"definitions"_s, u"check"_s, file});
    QCOMPARE(check.status, 1);
    QVERIFY2(check.err.startsWith(place + what), qPrintable(check.err.left(400)));
    QVERIFY(check.out.isEmpty());

    // Read from a definitions folder at start: the file is named and
    // skipped, the program goes on.
    const Run list = run({u"search"_s, u"--list"_s, u"--definitions"_s, folder});
    QCOMPARE(list.status, 0);
    QVERIFY2(list.err.startsWith(u"juyuanxia: "_s + place + what), qPrintable(list.err.left(400)));
    QVERIFY2(list.err.section(u'\n', 0, 0).endsWith(u" (skipped)"_s), qPrintable(list.err.left(400)));
    QVERIFY(list.out.contains(u"\ntorrent\t"_s));
    QVERIFY(!list.out.contains(u"hostile"_s));
}

void TestHostileDefinitions::windowStartsWithADeepFile()
{
    // In the user's own folder, as a downloaded file would be.
    const QString folder = m_dir.filePath(u"config/juyuanxia/definitions"_s);
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + u"/deep.toml"_s;
    writeFile(file, "[" + times("a.", 139999) + "a]\n");
    const QString home = m_dir.filePath(u"home"_s);
    QVERIFY(QDir().mkpath(home));
    const Run window = run({u"--demo"_s, u"--exit-when-shown"_s, u"--home"_s, home});
    QFile::remove(file);
    QCOMPARE(window.status, 0);
    QVERIFY2(window.out.startsWith(u"shown_at_epoch_ms="_s), qPrintable(window.out));
    QVERIFY2(window.err.contains(u"juyuanxia: "_s + file + u":1:66: nested deeper than the limit of 32 levels"_s),
             qPrintable(window.err.left(400)));
}

// sites.ini's base addresses are held to what a definition's base is.
void TestHostileDefinitions::refusedSiteBases_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("why");
    const auto row = [](const char *name, const QString &section, const QString &key, const QString &value,
                        const QString &why) { QTest::newRow(name) << section << key << value << why; };
    row("a site hiding its host", u"sites"_s, u"torrent_search"_s, u"http://127.0.0.1:18777@127.0.0.2:18779"_s,
        u"carries a user name and a password before \"@\", which hides the host it goes to (127.0.0.2)"_s);
    row("a site with a user name", u"sites"_s, u"rss_feed"_s, u"http://trusted.example@evil.example"_s,
        u"carries a user name before \"@\", which hides the host it goes to (evil.example)"_s);
    row("a site with a query", u"sites"_s, u"ed2k_search"_s, u"http://ed2k.example/?s=1"_s,
        u"carries a query (\"?\"); the paths put after a base would land in it"_s);
    row("a site with a fragment", u"sites"_s, u"magnet_search"_s, u"http://magnets.example/#top"_s,
        u"carries a fragment (\"#\"); the paths put after a base would land in it"_s);
    row("a site that is no web address", u"sites"_s, u"emule"_s, u"file:///etc"_s, u"is not an http or https address"_s);
    row("a portal with a password", u"portals"_s, u"Option1"_s, u"http://me:secret@option1.portal.example"_s,
        u"carries a user name and a password before \"@\", which hides the host it goes to (option1.portal.example)"_s);
    row("a portal with a fragment", u"portals"_s, u"Option3"_s, u"http://option3.portal.example#x"_s,
        u"carries a fragment (\"#\"); the paths put after a base would land in it"_s);
}

void TestHostileDefinitions::refusedSiteBases()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, why);
    const QString file = m_dir.filePath(u"sites-"_s + key + u".ini"_s);
    // One sound site beside it, so the check has something to try.
    writeFile(file, (u"[sites]\nmaker = http://127.0.0.1:1/maker\n["_s + section + u"]\n"_s + key + u" = "_s + value
                     + u"\n"_s)
                        .toUtf8());
    const Run check = run({u"--check-sites"_s, u"--sites"_s, file});
    // Keys read as lower case.
    QVERIFY2(check.err.startsWith(u"juyuanxia: "_s + file + u": ["_s + section + u"] "_s + key.toLower() + u" = "_s + value
                                  + u": "_s + why + u" (not used)\n"_s),
             qPrintable(check.err));
    // The site reads as unset: it is not tried.
    QVERIFY2(check.out.contains(u"maker\t"_s), qPrintable(check.out));
    QVERIFY2(!check.out.contains(key.toLower() + u'\t'), qPrintable(check.out));
}

QTEST_GUILESS_MAIN(TestHostileDefinitions)
#include "tst_hostiledefinitions.moc"
