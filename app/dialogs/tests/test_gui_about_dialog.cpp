// The about box and its licence list: texts (the system named as it is),
// the missing-logo fallback, the HTML of an entry, and the list written at
// build time naming every shared library the loader resolves for the program
// and for the libraries it opens on first use, the run-time plug-ins and
// drivers among them, each with its licence text and project name.
#include "dialogs/AboutDialog.h"
#include "dialogs/LicenseDialog.h"
#include "foundation/TranslationManager.h"
#include "testsupport/ModalAnswers.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

namespace {

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The libraries ldd resolves for the program outside the build tree (the
// project's own libraries live there), and for each library the program
// opens when first used (ORVANT_LOADED_LATER), that library too.
QSet<QString> lddLibraries()
{
    const QString buildTree = QFileInfo(QStringLiteral(ORVANT_BIN)).dir().absoluteFilePath(QStringLiteral(".."));
    const QString own = QDir(buildTree).canonicalPath() + QLatin1Char('/');
    QSet<QString> names;
    const QRegularExpression line(QStringLiteral("^\\s*(\\S+) => (/\\S+) \\("));
    const QRegularExpression soname(QStringLiteral("SONAME\\s+(\\S+)"));
    QStringList files{QStringLiteral(ORVANT_BIN)};
    files += QString::fromUtf8(ORVANT_LOADED_LATER).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString &file : files) {
        const QString out = run(QStringLiteral("ldd"), {file});
        if (out.isEmpty())
            return {};
        if (file != files.first() && !QFileInfo(file).canonicalFilePath().startsWith(own)) {
            const QRegularExpressionMatch m = soname.match(run(QStringLiteral("objdump"), {"-p", file}));
            if (m.hasMatch())
                names.insert(m.captured(1));
        }
        for (const QString &text : out.split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = line.match(text);
            if (m.hasMatch() && !QFileInfo(m.captured(2)).canonicalFilePath().startsWith(own))
                names.insert(m.captured(1));
        }
    }
    return names;
}

} // namespace

class AboutDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Orvant"));
        QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    }
    void aboutBoxTexts();
    void entryHtml_data();
    void entryHtml();
    void unreadableListsGiveNoEntries_data();
    void unreadableListsGiveNoEntries();
    void listNamesTheLibrariesTheProgramLoads();
    void licenceButtonOpensTheList();
};

void AboutDialogTest::aboutBoxTexts()
{
    AboutDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("About Orvant"));
    QCOMPARE(dialog.iconLabel()->text(), QStringLiteral("Logo")); // no logo file beside the test
    QCOMPARE(dialog.versionLabel()->text(), QStringLiteral("x64, 5.6.1"));
    QCOMPARE(dialog.licenseButton()->text(), QStringLiteral("Open Source Licenses"));
    // The system it runs on, as os-release names it.
    QString pretty;
    for (const char *path : {"/etc/os-release", "/usr/lib/os-release"}) {
        QFile file{QString::fromLatin1(path)};
        if (pretty.isEmpty() && file.open(QIODevice::ReadOnly)) {
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("(?m)^PRETTY_NAME=\"?([^\"\n]*)\"?$")).match(QString::fromUtf8(file.readAll()));
            pretty = m.captured(1).trimmed();
        }
    }
    QVERIFY(!pretty.isEmpty());
    auto *system = dialog.findChild<QLabel *>(QStringLiteral("compatibility_label"));
    QVERIFY(system);
    QCOMPARE(system->text(), pretty);
}

void AboutDialogTest::entryHtml_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("html");
    QTest::newRow("every part")
        << R"([{"name": "zlib", "address": "https://zlib.net/", "kind": "Zlib", "copyright": "1995 Jean-loup\n1995 Mark",
               "libraries": ["libz.so.1"], "text": "a < b & c"}])"
        << "<h3>zlib</h3><p><a href=\"https://zlib.net/\">https://zlib.net/</a></p><p>Licensed under Zlib</p>"
           "<p>libz.so.1</p><p>1995 Jean-loup<br>1995 Mark</p><pre>a &lt; b &amp; c</pre><hr>";
    QTest::newRow("name only") << R"([{"name": "stb"}])" << "<h3>stb</h3><hr>";
    QTest::newRow("two entries, two rules")
        << R"([{"name": "a", "libraries": ["liba.so.1", "liba2.so.1"]}, {"name": "b", "kind": "MIT"}])"
        << "<h3>a</h3><p>liba.so.1, liba2.so.1</p><hr><h3>b</h3><p>Licensed under MIT</p><hr>";
    QTest::newRow("an entry without a name is skipped") << R"([{"kind": "MIT"}, {"name": "c"}])" << "<h3>c</h3><hr>";
}

void AboutDialogTest::entryHtml()
{
    QFETCH(QString, json);
    QFETCH(QString, html);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(json.toUtf8());
    file.close();
    QString error;
    QCOMPARE(LicenseDialog::entriesHtml(LicenseDialog::loadEntries(path, &error)), html);
    QVERIFY(error.isEmpty());
}

void AboutDialogTest::unreadableListsGiveNoEntries_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("an object") << QByteArray(R"({"name": "x"})");
    QTest::newRow("cut short") << QByteArray(R"([{"name": "x", "text": "abc)");
}

void AboutDialogTest::unreadableListsGiveNoEntries()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.json"));
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QString error;
    QVERIFY(LicenseDialog::loadEntries(path, &error).isEmpty());
    QVERIFY(error.contains(path));
}

void AboutDialogTest::listNamesTheLibrariesTheProgramLoads()
{
    const QSet<QString> loaded = lddLibraries();
    QVERIFY(loaded.size() > 20);
    // The toolkit, codecs, image processing, barcodes, camera inputs and
    // logging are among them.
    for (const char *library : {"libQt5Core.so", "libavcodec.so", "libx264.so", "libopencv_core.so",
                                "libopencv_ximgproc.so", "libZXing.so", "libavdevice.so", "libspdlog.so", "libfmt.so", "libyuv.so", "libsqlite3.so", "libusb-1.0.so"}) {
        const bool found = std::any_of(loaded.begin(), loaded.end(),
                                       [library](const QString &n) { return n.startsWith(QLatin1String(library)); });
        QVERIFY2(found, library);
    }

    QString error;
    const QList<LicenseEntry> entries = LicenseDialog::loadEntries(LicenseDialog::licenseListPath(), &error);
    QVERIFY2(!entries.isEmpty(), qPrintable(error));
    QSet<QString> listed;
    QStringList withoutText;
    QStringList withoutLibrary;
    for (const LicenseEntry &e : entries) {
        for (const QString &library : e.libraries)
            listed.insert(library);
        if (e.text.trimmed().isEmpty())
            withoutText << e.name;
        if (e.libraries.isEmpty())
            withoutLibrary << e.name;
    }
    // Everything the loader resolves is listed; the list names more: what
    // the program opens while it runs (test_gui_licence_coverage).
    const QSet<QString> unlisted = loaded - listed;
    QVERIFY2(unlisted.isEmpty(), qPrintable(QStringList(unlisted.begin(), unlisted.end()).join(QLatin1String(", "))));
    // Among those: the software OpenGL renderer, Qt's picture-format and X11
    // plug-ins with what they pull in, and ONNX Runtime.
    QStringList names;
    for (const LicenseEntry &e : entries)
        names << e.name;
    for (const char *library : {"libLLVM-15.so.1", "libz3.so.4", "libqxcb.so", "libqtiff.so", "libtiff.so.6",
                                "libxcb-icccm.so.4", "libSM.so.6", "libICE.so.6", "libonnxruntime.so.1"})
        QVERIFY2(listed.contains(QLatin1String(library)), library);
    // Each under its project's own name.
    for (const char *name : {"ONNX Runtime", "PulseAudio", "Qt Base", "Mesa"})
        QVERIFY2(names.contains(QLatin1String(name)), name);
    QVERIFY(!names.contains(QStringLiteral("package")) && !names.contains(QStringLiteral("Pulseeaudio")));
    QVERIFY2(withoutText.isEmpty(), qPrintable(withoutText.join(QLatin1String(", "))));
    // Compiled in without a shared library: the JSON and image-writing headers and the icon theme.
    withoutLibrary.sort();
    QCOMPARE(withoutLibrary, (QStringList{"breeze-icons", "nlohmann-json", "stb"}));
}

void AboutDialogTest::licenceButtonOpensTheList()
{
    AboutDialog dialog;
    dialog.show();
    QString title;
    QString content;
    answerModal(QStringLiteral("Open Source Licenses"), [&](QWidget *w) {
        title = w->windowTitle();
        if (auto *list = qobject_cast<LicenseDialog *>(w)) {
            content = list->browser()->toPlainText();
            list->accept();
        }
    });
    dialog.licenseButton()->click();
    QCOMPARE(title, QStringLiteral("Open Source Licenses"));
    QVERIFY(content.contains(QStringLiteral("libQt5Widgets.so.5")));
    QVERIFY(content.contains(QStringLiteral("GNU LESSER GENERAL PUBLIC LICENSE")) || content.contains(QStringLiteral("LGPL")));
}

QTEST_MAIN(AboutDialogTest)
#include "test_gui_about_dialog.moc"
