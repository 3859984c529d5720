// The help document beside the program ("help/en.pdf", "help/zh.pdf"): the
// guide's text (resources/help) with pictures of the running window taken
// here, on a simulated camera, so that they show the window as it is built.
// The build runs writeDocuments to make the documents; the other functions
// check what it wrote and that Help > Help Document opens it.
#include "camsettings/CamSettings.h"
#include "dialogs/BasicSettings.h"
#include "files/PhotoSettings.h"
#include "foundation/SettingIni.h"
#include "foundation/Theme.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/MainWindow2.h"
#include "mainwindow/MainWindow2Ui.h"
#include "mainwindow/TitleBar.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsItemFactory.h"
#include "view/VideoWidget.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include <memory>

#include "testsupport/ScreenGrab.h"
#include "testsupport/SimulatedCameras.h"

namespace {

constexpr int kOpenTimeoutMs = 20000;
// The widest picture on an A4 page with its margins, in the document's
// pixels (96 per inch).
constexpr int kPageWidth = 620;

const char *const kCamera = R"({"cameras": [
  {"name": "KT Generic Camera", "vid": "3e51", "pid": "2222", "port": "1-1", "mjpegSubsampling": "420",
   "capabilities": [{"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]}]}]})";

struct Document
{
    const char *name;     // "en" gives help/en.pdf
    const char *language; // the language of its pictures
    const char *source;   // the guide's text, in resources/help
};

// The Chinese document serves both Chinese languages; a guide not written
// in a language takes the English text.
const Document kDocuments[] = {{"en", ":/Language/lang_en.xml", "en.html"},
                               {"zh", ":/Language/lang_zh_CN.xml", "zh.html"}};

QString helpFolder()
{
    return QFileInfo(QStringLiteral(ORVANT_BIN)).absolutePath() + QStringLiteral("/help");
}

QString guideText(const Document &document)
{
    QFile file(QStringLiteral(ORVANT_HELP_SOURCE "/") + QLatin1String(document.source));
    if (!file.exists())
        file.setFileName(QStringLiteral(ORVANT_HELP_SOURCE "/en.html"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The pictures a guide shows, by file name, in order.
QStringList pictureNames(const QString &html)
{
    QStringList names;
    static const QRegularExpression img(QStringLiteral("<img src=\"([^\"]+)\""));
    for (auto it = img.globalMatch(html); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

// The guide's section titles, as text.
QStringList headings(const QString &html)
{
    QStringList titles;
    static const QRegularExpression h(QStringLiteral("<h[12][^>]*>(.*?)</h[12]>"));
    for (auto it = h.globalMatch(html); it.hasNext();) {
        QTextDocument d;
        d.setHtml(it.next().captured(1));
        titles << d.toPlainText().simplified();
    }
    return titles;
}

// A picture of the window, not of a blank area: many colours.
bool showsSomething(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width() && colours.size() < 50; x += 4)
            colours.insert(image.pixel(x, y));
    return colours.size() >= 50;
}

QImage grabWindow(QWidget &window)
{
    QCoreApplication::processEvents();
    QTest::qWait(200); // the last repaints reach the screen
    return grabShown(window, window);
}

QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPictureCount(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return -1;
    // Two header lines, then one line per picture (and per soft mask).
    int count = 0;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n').mid(2))
        if (!line.trimmed().isEmpty() && !line.contains(" smask "))
            ++count;
    return count;
}

} // namespace

class HelpDocumentTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void writeDocuments();
    void documentsHoldTheGuide();
    void helpDocumentOpensIt_data();
    void helpDocumentOpensIt();

private:
    QMap<QString, QImage> takePictures(const Document &document);
    QTemporaryDir m_dir;
};

void HelpDocumentTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(useSimulatedCameras(m_dir.filePath(QStringLiteral("cameras.json")), kCamera));
    applyTheme();
}

QMap<QString, QImage> HelpDocumentTest::takePictures(const Document &document)
{
    QMap<QString, QImage> pictures;
    if (!TranslationManager::instance()->loadXml(QLatin1String(document.language)))
        return pictures;
    auto window = std::make_unique<MainWindow2>();
    window->resize(1200, 760);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return pictures;
    Ui::MainWindow2 *ui = window->form();
    // Every page shown, the camera live.
    ui->titleBar->uiStyleActions().at(int(UIStyle::Professional))->trigger();
    QSignalSpy rendered(window->liveView(), &VideoWidget::renderDone);
    if (!QTest::qWaitFor([&] { return ui->record_btn->isEnabled() && rendered.count() >= 5; }, kOpenTimeoutMs))
        qWarning("the simulated camera did not show");
    ui->device_tBtn->click();
    pictures.insert(QStringLiteral("window.png"), grabWindow(*window));
    pictures.insert(QStringLiteral("device.png"), grabShown(*window, *ui->devicePage_widget));

    QMenu *menu = ui->titleBar->applicationMenu();
    menu->popup(window->mapToGlobal(QPoint(window->width() / 2, 40)));
    if (QTest::qWaitForWindowExposed(menu)) {
        QMenu *styles = menu->actions().at(1)->menu();
        menu->setActiveAction(menu->actions().at(1));
        styles->popup(menu->mapToGlobal(QPoint(menu->width(), menu->actionGeometry(menu->actions().at(1)).top())));
        QTest::qWaitForWindowExposed(styles);
        QTest::qWait(200);
        // Both menus in one picture: the screen's area around them.
        const QRect area = menu->geometry().united(styles->geometry()).adjusted(-8, -8, 8, 8);
        pictures.insert(QStringLiteral("menu.png"),
                        QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage());
        styles->hide();
        menu->hide();
    }

    {
        PhotoSettings snap(window.get());
        snap.show();
        if (QTest::qWaitForWindowExposed(&snap))
            pictures.insert(QStringLiteral("snap-settings.png"), grabWindow(snap));
    }

    ui->mesure_tBtn->click();
    MainScene *scene = window->liveView()->scene();
    GraphicsItemBase *shape = createGraphicsItem(17, scene);
    shape->addPoint(QPointF(400, 200), 0.0);
    shape->setPointPos(shape->pointCount(), QPointF(800, 480));
    if (!shape->isComplete())
        shape->addPoint(QPointF(800, 480), 0.0);
    shape->updateGeometry();
    shape->setDrawingFinished(true);
    scene->addShape(shape, false);
    window->liveView()->updateStatistics(QStringLiteral("Layer 01"));
    pictures.insert(QStringLiteral("measure.png"), grabWindow(*window));

    ui->report_tBtn->click();
    pictures.insert(QStringLiteral("report.png"), grabWindow(*window).copy(QRect(QPoint(0, 0), QSize(window->width(), window->height()))));
    ui->capture_tBtn->click();
    pictures.insert(QStringLiteral("acquire.png"), grabWindow(*window));
    ui->file_tBtn->click();
    pictures.insert(QStringLiteral("folders.png"), grabWindow(*window));

    {
        BasicSettings preferences(window.get());
        preferences.show();
        if (QTest::qWaitForWindowExposed(&preferences))
            pictures.insert(QStringLiteral("preferences.png"), grabWindow(preferences));
    }
    return pictures;
}

// Each document: the guide's text and one picture of the running window for
// each place the text shows one, written beside the program.
void HelpDocumentTest::writeDocuments()
{
    QVERIFY(QDir().mkpath(helpFolder()));
    for (const Document &document : kDocuments) {
        QString html = guideText(document);
        QVERIFY2(!html.isEmpty(), document.source);
        const QMap<QString, QImage> pictures = takePictures(document);
        QTextDocument text;
        QFont font = text.defaultFont();
        font.setPointSize(10);
        text.setDefaultFont(font);
        for (const QString &name : pictureNames(html)) {
            const QImage picture = pictures.value(name);
            QVERIFY2(!picture.isNull(), qPrintable(name));
            QVERIFY2(showsSomething(picture), qPrintable(name));
            text.addResource(QTextDocument::ImageResource, QUrl(name), picture);
            // Kept in the test's home to look at.
            const QString home = QString::fromLocal8Bit(qgetenv("ORVANT_TEST_HOME"));
            if (!home.isEmpty())
                picture.save(QDir(home).filePath(QStringLiteral("%1-%2").arg(QLatin1String(document.name), name)));
            const int width = std::min(picture.width(), kPageWidth);
            html.replace(QStringLiteral("<img src=\"%1\">").arg(name),
                         QStringLiteral("<p><img src=\"%1\" width=\"%2\"></p>").arg(name).arg(width));
        }
        text.setHtml(html);

        QSaveFile file(helpFolder() + QStringLiteral("/%1.pdf").arg(QLatin1String(document.name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        {
            QPdfWriter pdf(&file);
            pdf.setTitle(headings(html).value(0));
            pdf.setCreator(QStringLiteral("Orvant"));
            pdf.setPageSize(QPageSize(QPageSize::A4));
            pdf.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
            pdf.setResolution(300);
            text.print(&pdf);
        }
        QVERIFY(file.commit());
    }
}

// The documents hold every section title of their guide and every picture.
void HelpDocumentTest::documentsHoldTheGuide()
{
    for (const Document &document : kDocuments) {
        const QString path = helpFolder() + QStringLiteral("/%1.pdf").arg(QLatin1String(document.name));
        const QString html = guideText(document);
        // Compared in the compatibility form (the ligature "ﬁ" as its
        // letters) without white space, which the PDF's text lines break.
        const auto flat = [](QString t) {
            t = t.normalized(QString::NormalizationForm_KC);
            t.remove(QRegularExpression(QStringLiteral("\\s")));
            return t;
        };
        const QString text = flat(pdfText(path));
        QVERIFY2(!text.isEmpty(), qPrintable(path));
        const QStringList titles = headings(html);
        QVERIFY(titles.size() >= 10);
        for (const QString &title : titles)
            QVERIFY2(text.contains(flat(title)), qPrintable(path + QStringLiteral(": ") + title));
        QCOMPARE(pdfPictureCount(path), pictureNames(html).size());
    }
}

void HelpDocumentTest::helpDocumentOpensIt_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("document");
    QTest::newRow("English") << ":/Language/lang_en.xml" << "en.pdf";
    QTest::newRow("Japanese") << ":/Language/lang_ja.xml" << "en.pdf";
    QTest::newRow("Simplified Chinese") << ":/Language/lang_zh_CN.xml" << "zh.pdf";
    QTest::newRow("Traditional Chinese") << ":/Language/lang_zh_TW.xml" << "zh.pdf";
}

// Help > Help Document in the program's folder opens the document written
// there for the language in force, a PDF file.
void HelpDocumentTest::helpDocumentOpensIt()
{
    QFETCH(QString, language);
    QFETCH(QString, document);
    const QString code = QFileInfo(language).baseName().mid(5);
    SettingIni::instance()->setDrawProperty(DrawProperty::Language, languageIndexFromCode(code, 0));
    QVERIFY(TranslationManager::instance()->loadXml(language));
    TitleBar::setProgramFolder(QFileInfo(helpFolder()).absolutePath());
    QList<QUrl> opened;
    TitleBar::setDocumentOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    TitleBar bar;
    QCOMPARE(bar.currentLanguageCode(), code);
    QMenu *help = bar.applicationMenu()->actions().at(3)->menu();
    QVERIFY(help);
    QCOMPARE(help->actions().at(0)->text(), TranslationManager::instance()->translate(QStringLiteral("id_help_document")));
    help->actions().at(0)->trigger();
    QCOMPARE(opened.size(), 1);
    const QString path = opened.at(0).toLocalFile();
    QCOMPARE(QFileInfo(path).canonicalFilePath(), QFileInfo(helpFolder() + QLatin1Char('/') + document).canonicalFilePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(5), QByteArray("%PDF-"));
}

QTEST_MAIN(HelpDocumentTest)
#include "test_gui_help_document.moc"
