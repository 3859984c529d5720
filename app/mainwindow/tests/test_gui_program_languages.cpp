// The languages as a user meets them: the build puts the language files
// beside the program, the title bar's language menu offers them under their
// native names, and a language chosen there shows after a restart of the
// program on the named widgets.
//
// The restarts run this test program (started again by the test) through
// the program's whole main(), with the program folder of build/bin/orvant,
// and an observer that looks at the window from the inside, writes what it
// saw into a report, chooses the next language in the menu and ends the
// program.
#include "StartUp.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/MainWindow2.h"
#include "mainwindow/MainWindow2Ui.h"
#include "mainwindow/TitleBar.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QWindow>
#include <QtTest>

#include "testsupport/LanguageFiles.h"
#include "testsupport/ProgramHome.h"

namespace {

// Set by the test for the runs it starts: where the observer writes its
// report, and the language it then chooses in the menu (none: it only looks).
const char kReportVariable[] = "ORVANT_LANGUAGE_RUN_REPORT";
const char kNextVariable[] = "ORVANT_LANGUAGE_RUN_NEXT";
const int kObserveMs = 90000;

QString programFolder() { return QFileInfo(QStringLiteral(ORVANT_BIN)).absolutePath(); }

// The shipped languages, by code, with the names the menu shows.
const QList<QPair<QString, QString>> &shippedLanguages()
{
    static const QList<QPair<QString, QString>> languages{{QStringLiteral("en"), QStringLiteral("English")},
                                                          {QStringLiteral("ja"), QStringLiteral("日本語")},
                                                          {QStringLiteral("zh_CN"), QStringLiteral("简体中文")},
                                                          {QStringLiteral("zh_TW"), QStringLiteral("繁體中文")}};
    return languages;
}

// The widgets looked at, by object name, with the id of their text
// ("tip:" for the tool tip).
const QList<QPair<QString, QString>> &namedWidgets()
{
    static const QList<QPair<QString, QString>> widgets{{QStringLiteral("photo_btn"), QStringLiteral("id_snap")},
                                                        {QStringLiteral("record_btn"), QStringLiteral("id_record")},
                                                        {QStringLiteral("cPhotos_btn"), QStringLiteral("id_time_lapse")},
                                                        {QStringLiteral("label_2"), QStringLiteral("id_main_resolution")},
                                                        {QStringLiteral("exp_btn"), QStringLiteral("id_exposure")},
                                                        {QStringLiteral("tip:zoomAdd_btn"), QStringLiteral("id_main_zoom_in")}};
    return widgets;
}

QString widgetText(QWidget *root, const QString &name)
{
    const bool tip = name.startsWith(QLatin1String("tip:"));
    QWidget *w = root->findChild<QWidget *>(tip ? name.mid(4) : name);
    if (!w)
        return QStringLiteral("<no widget %1>").arg(name);
    if (tip)
        return w->toolTip();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->text();
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    return QStringLiteral("<no text on %1>").arg(name);
}

// Watches the program from inside its own process: once the main window is
// on screen it records the texts, the language menu and, after choosing the
// next language, the restart question; then ends the program.
class LanguageObserver : public QObject
{
public:
    LanguageObserver(const QString &reportPath, const QString &next)
        : QObject(qApp)
        , m_reportPath(reportPath)
        , m_next(next)
    {
        m_clock.start();
        connect(&m_timer, &QTimer::timeout, this, &LanguageObserver::look);
        m_timer.start(100);
    }

private:
    static MainWindow2 *findWindow()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<MainWindow2 *>(widget); window && window->isVisible())
                return window;
        return nullptr;
    }

    void look()
    {
        if (m_clock.elapsed() > kObserveMs) {
            m_report["timedOut"] = true;
            finish();
            return;
        }
        if (m_chosen) {
            // The restart question of the choice: answered No, as the test
            // restarts the program itself.
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->button(QMessageBox::No))
                return;
            m_report["restartQuestion"] = box->text();
            m_report["restartNo"] = box->button(QMessageBox::No)->text();
            box->button(QMessageBox::No)->click();
            finish();
            return;
        }
        MainWindow2 *window = findWindow();
        if (!window || !window->windowHandle() || !window->windowHandle()->isExposed())
            return;
        m_report["language"] = TranslationManager::instance()->currentLanguage();
        QJsonObject texts;
        for (const auto &widget : namedWidgets())
            texts[widget.first] = widgetText(window, widget.first);
        auto *titleBar = window->findChild<TitleBar *>();
        QJsonArray menu;
        QAction *next = nullptr;
        if (titleBar) {
            texts["languageMenu"] = titleBar->languageMenu()->title();
            for (QAction *action : titleBar->languageMenu()->actions()) {
                const QString code = action->property("lang_code").toString();
                menu.append(QJsonArray{code, action->text(), action->isChecked()});
                if (code == m_next)
                    next = action;
            }
        }
        m_report["texts"] = texts;
        m_report["menu"] = menu;
        if (m_next.isEmpty() || !next) {
            finish();
            return;
        }
        m_chosen = true;
        next->trigger();
    }

    void finish()
    {
        m_timer.stop();
        QFile file(m_reportPath);
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(m_report).toJson());
        file.close();
        QCoreApplication::exit(0);
    }

    QString m_reportPath;
    QString m_next;
    QTimer m_timer;
    QElapsedTimer m_clock;
    QJsonObject m_report;
    bool m_chosen = false;
};

void startObserver()
{
    const QString report = qEnvironmentVariable(kReportVariable);
    if (!report.isEmpty())
        new LanguageObserver(report, qEnvironmentVariable(kNextVariable));
}
Q_COREAPP_STARTUP_FUNCTION(startObserver)

QJsonObject readReport(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

QString languageFilePath(const QString &code)
{
    return programFolder() + QStringLiteral("/lang/lang_%1.xml").arg(code);
}

// A standard button's text as Qt's catalogue of the language beside the
// program gives it; English is Qt's own text.
QString qtButtonText(const QString &code, const char *source)
{
    if (code == QLatin1String("en"))
        return QString::fromLatin1(source);
    QTranslator catalogue;
    if (!catalogue.load(programFolder() + QStringLiteral("/translations/qtbase_%1.qm").arg(code)))
        return QStringLiteral("<no Qt catalogue for %1>").arg(code);
    return catalogue.translate("QPlatformTheme", source);
}

} // namespace

class ProgramLanguagesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buildPlacesTheShippedLanguagesBesideTheProgram();
    void languageMenuOffersThemByNativeName();
    void chosenLanguageShowsAfterRestart();
};

// Every built-in language file, under the name the translation manager
// looks for ("lang/lang_<code>.xml"), the same bytes; nothing else.
void ProgramLanguagesTest::buildPlacesTheShippedLanguagesBesideTheProgram()
{
    const QStringList builtIn = QDir(QStringLiteral(":/Language")).entryList({QStringLiteral("lang_*.xml")});
    for (const auto &language : shippedLanguages())
        QVERIFY2(builtIn.contains(QStringLiteral("lang_%1.xml").arg(language.first)), qPrintable(language.first));
    const QDir folder(programFolder() + QStringLiteral("/lang"));
    QCOMPARE(folder.entryList({QStringLiteral("lang_*.xml")}, QDir::Files), builtIn);
    for (const QString &name : builtIn)
        QVERIFY2(readFile(folder.filePath(name)) == readFile(QStringLiteral(":/Language/") + name), qPrintable(name));
}

void ProgramLanguagesTest::languageMenuOffersThemByNativeName()
{
    TitleBar::setProgramFolder(programFolder());
    TitleBar bar;
    TitleBar::setProgramFolder(QString());
    QStringList codes, names;
    for (QAction *action : bar.languageMenu()->actions()) {
        codes << action->property("lang_code").toString();
        names << action->text();
    }
    QStringList shippedCodes, shippedNames;
    for (const auto &language : shippedLanguages()) {
        shippedCodes << language.first;
        shippedNames << language.second;
    }
    QCOMPARE(codes, shippedCodes);
    QCOMPARE(names, shippedNames);
}

// One home for all runs, started in English (a locale the language table
// does not know); each run shows the language the one before chose.
void ProgramLanguagesTest::chosenLanguageShowsAfterRestart()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString cameras = home.filePath(QStringLiteral("no-cameras.json"));
    QFile camerasFile(cameras);
    QVERIFY(camerasFile.open(QIODevice::WriteOnly));
    camerasFile.write("{\"cameras\": []}\n");
    camerasFile.close();
    const QString config = home.path() + QStringLiteral("/data/orvant/config.ini");
    const QString english = languageFilePath(QStringLiteral("en"));

    const QStringList shown{"en", "ja", "zh_CN", "zh_TW", "en"};
    for (int run = 0; run < shown.size(); ++run) {
        const QString code = shown.at(run);
        const QString next = shown.value(run + 1);
        const QString report = home.filePath(QStringLiteral("run-%1.json").arg(run));
        QProcessEnvironment env = homeEnvironment(home.path());
        env.insert("LC_ALL", "C");
        env.insert("KTCAM_SIMULATED_CAMERAS", cameras);
        env.remove("ORVANT_SIMULATED_NETCAMS");
        env.insert(kReportVariable, report);
        env.insert(kNextVariable, next);
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(program.waitForStarted());
        QVERIFY2(program.waitForFinished(kObserveMs + 60000), qPrintable("run " + code + " did not end"));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        const QJsonObject seen = readReport(report);
        qInfo().noquote() << QJsonDocument(seen).toJson(QJsonDocument::Compact);
        const QString where = QStringLiteral("run %1 (%2): ").arg(run).arg(code);
        QVERIFY2(!seen.isEmpty() && !seen.value("timedOut").toBool(), qPrintable(where + "no window seen"));
        QCOMPARE(seen.value("language").toString(), code);
        const QString file = languageFilePath(code);
        const QJsonObject texts = seen.value("texts").toObject();
        QList<QPair<QString, QString>> widgets = namedWidgets();
        widgets.append({QStringLiteral("languageMenu"), QStringLiteral("id_language")});
        for (const auto &widget : widgets) {
            const QString expected = languageFileText(file, widget.second);
            QVERIFY2(!expected.isEmpty(), qPrintable(where + widget.second + " missing in " + file));
            QVERIFY2(texts.value(widget.first).toString() == expected,
                     qPrintable(where + widget.first + " shows " + texts.value(widget.first).toString() + ", not "
                                + expected));
            if (code != QLatin1String("en"))
                QVERIFY2(expected != languageFileText(english, widget.second), qPrintable(where + widget.second));
        }

        // The menu: every shipped language by its native name, the one in
        // force checked.
        const QJsonArray menu = seen.value("menu").toArray();
        QCOMPARE(menu.size(), shippedLanguages().size());
        for (int i = 0; i < menu.size(); ++i) {
            const QJsonArray entry = menu.at(i).toArray();
            QCOMPARE(entry.at(0).toString(), shippedLanguages().at(i).first);
            QCOMPARE(entry.at(1).toString(), shippedLanguages().at(i).second);
            QCOMPARE(entry.at(2).toBool(), shippedLanguages().at(i).first == code);
        }

        // The choice asked for a restart in the language in force, Qt's own
        // button texts included, and was stored.
        if (!next.isEmpty()) {
            QCOMPARE(seen.value("restartQuestion").toString(), languageFileText(file, QStringLiteral("id_resart_to_take_effect")));
            QCOMPARE(seen.value("restartNo").toString(), qtButtonText(code, "&No"));
            QCOMPARE(QSettings(config, QSettings::IniFormat).value(QStringLiteral("draw/Language")).toInt(),
                     languageIndexFromCode(next, -1));
        }
    }
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(kReportVariable)) {
        // Started by the test: the program itself, under its own name, with
        // the language files the build put beside build/bin/orvant.
        char name[] = "orvant";
        argv[0] = name;
        TranslationManager::instance()->setProgramFolder(programFolder());
        TitleBar::setProgramFolder(programFolder());
        return runProgram(argc, argv);
    }
    QApplication app(argc, argv);
    ProgramLanguagesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_gui_program_languages.moc"
