// Icons of the running program: the real main window, started in either
// theme and walked through its pages, loads every icon it names without a
// missing-resource warning; both theme folders hold the same valid icons,
// drawn in the theme's glyph colour; an SVG icon read once draws as
// QIcon's own; small icon buttons, the tab bar's scroll buttons, the file
// dialog's tool bar and the Folders page's tool buttons show their glyphs;
// the window's glyphs stand out from their buttons in either theme.
#include "constants/MeasureWidgetTools.h"
#include "files/FileManager.h"
#include "foundation/SettingIni.h"
#include "foundation/Theme.h"
#include "mainwindow/MainWindow2.h"
#include "mainwindow/MainWindow2Ui.h"
#include "foundation/SvgIcon.h"
#include "view/VideoWidget.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QPushButton>
#include <QTabBar>
#include <QDirIterator>
#include <QSvgRenderer>
#include <QToolButton>
#include <QtTest>

#include <memory>

#include <sys/inotify.h>
#include <unistd.h>

namespace {
QStringList &resourceWarnings()
{
    static QStringList warnings;
    return warnings;
}

void catchResourceWarnings()
{
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
        if (type != QtDebugMsg
            && (text.contains(QLatin1String("Cannot open file")) || text.contains(QLatin1String("Cannot read file"))
                || text.contains(QLatin1String("Could not create pixmap"))))
            resourceWarnings().append(text);
        if (previous)
            previous(type, context, text);
    });
}

QStringList iconFiles(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder);
    while (it.hasNext()) {
        it.next();
        files << it.fileName();
    }
    files.sort();
    return files;
}

// Pixels of the button's inside (its frame left out) that `standsOut` tells
// apart from its background, the colour most of them have.
template <typename StandsOut>
int pixelsStandingOut(QWidget *button, StandsOut standsOut)
{
    const QImage image = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect inside = image.rect().adjusted(3, 3, -3, -3);
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(background))
            background = it.key();
    int standing = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (standsOut(it.key(), background))
            standing += it.value();
    return standing;
}

// A glyph's pixels: clearly another colour than the background.
int glyphPixels(QWidget *button)
{
    return pixelsStandingOut(button, [](QRgb c, QRgb background) {
        return qAbs(qRed(c) - qRed(background)) + qAbs(qGreen(c) - qGreen(background))
                   + qAbs(qBlue(c) - qBlue(background))
               > 120;
    });
}

// Pixels whose luminance differs clearly from the background's: a glyph in
// the wrong theme's colour is all but invisible and counts none.
int contrastPixels(QWidget *button)
{
    const auto luminance = [](QRgb c) { return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c); };
    return pixelsStandingOut(button, [&luminance](QRgb c, QRgb background) {
        return qAbs(luminance(c) - luminance(background)) >= 40;
    });
}

// The window's buttons whose glyphs are the theme's icons: the tool bar, the
// capture bar and its settings buttons, the page buttons, the side-panel
// arrows and the thumbnail bar.
const char *const ThemedButtons[] = {
    "openPic_btn", "openVideo_btn", "savePic_btn", "quickSave_btn", "fusionGraphics_btn", "contrastView_btn",
    "cropImage_btn", "zoomSub_btn", "zoomAdd_btn", "AF_btn", "track_btn", "hand_btn", "fullScreen_btn",
    "photo_btn", "photoSettings_btn", "cPhotos_btn", "burstModeSettings_btn", "record_btn", "recordSettings_btn",
    "device_tBtn", "capture_tBtn", "mesure_tBtn", "label_tBtn", "report_tBtn", "file_tBtn",
    "leftHide_btn", "rightHide_btn", "close_btn", "del_btn"};

// The Folders page's tool buttons.
const char *const FolderButtons[] = {"back_btn", "forward_btn", "settingsFolder_btn", "openExplorer_btn"};

// Whether the icon draws anything at the button's icon size.
bool iconDraws(const QIcon &icon, const QSize &size)
{
    const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128)
                return true;
    return false;
}

QByteArray resourceBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// The main window, shown, in the theme `style` (0 black, 1 white).
std::unique_ptr<MainWindow2> windowInTheme(int style)
{
    SettingIni::instance()->setBaseProperty(BaseProperty::InterfaceStyleProperty, style);
    applyTheme();
    auto window = std::make_unique<MainWindow2>();
    window->show();
    return window;
}

} // namespace

class MainWindowIconsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { catchResourceWarnings(); }
    void startsWithoutMissingIcons_data();
    void startsWithoutMissingIcons();
    void bothThemesHoldTheSameValidIcons();
    void toolTablesNameExistingIcons();
    void glyphsInTheThemeColour_data();
    void glyphsInTheThemeColour();
    void svgIconDrawsAsQIcon_data();
    void svgIconDrawsAsQIcon();
    void svgIconReadsItsFileWhenFirstDrawn();
    void buttonsShowTheirGlyphs_data();
    void buttonsShowTheirGlyphs();
    void glyphsStandOutInEitherTheme_data();
    void glyphsStandOutInEitherTheme();
};

void MainWindowIconsTest::startsWithoutMissingIcons_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("folder");
    QTest::newRow("black") << 0 << ":/qss/blackIcon/";
    QTest::newRow("white") << 1 << ":/qss/whiteIcon/";
}

void MainWindowIconsTest::startsWithoutMissingIcons()
{
    QFETCH(int, style);
    QFETCH(QString, folder);
    SettingIni::instance()->setBaseProperty(BaseProperty::InterfaceStyleProperty, style);
    applyTheme();
    QCOMPARE(ThemeIconPath, folder);
    resourceWarnings().clear();

    auto window = std::make_unique<MainWindow2>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    Ui::MainWindow2 *ui = window->form();
    // Every page painted, with every button's icon drawn at two sizes.
    for (QToolButton *page : {ui->device_tBtn, ui->capture_tBtn, ui->mesure_tBtn, ui->label_tBtn, ui->report_tBtn,
                              ui->file_tBtn}) {
        page->click();
        QCoreApplication::processEvents();
        window->grab();
    }
    const QList<QAbstractButton *> buttons = window->findChildren<QAbstractButton *>();
    QVERIFY(buttons.size() > 50);
    for (QAbstractButton *button : buttons) {
        button->icon().pixmap(16);
        button->icon().pixmap(32);
    }
    QVERIFY2(resourceWarnings().isEmpty(), qPrintable(resourceWarnings().join('\n')));
}

void MainWindowIconsTest::bothThemesHoldTheSameValidIcons()
{
    const QStringList black = iconFiles(":/qss/blackIcon");
    QCOMPARE(iconFiles(":/qss/whiteIcon"), black);
    QVERIFY(black.size() > 100);
    for (const QString &folder : {QStringLiteral(":/qss/blackIcon/"), QStringLiteral(":/qss/whiteIcon/")}) {
        for (const QString &name : black) {
            const QString path = folder + name;
            if (name.endsWith(QLatin1String(".svg")))
                QVERIFY2(QSvgRenderer(path).isValid(), qPrintable(path));
            else
                QVERIFY2(!QImage(path).isNull() || name.endsWith(QLatin1String(".gif")), qPrintable(path));
        }
    }
}

void MainWindowIconsTest::toolTablesNameExistingIcons()
{
    QStringList missing;
    auto check = [&missing](const auto &table) {
        for (const MeasureToolButton &tool : table) {
            if (!tool.icon)
                continue;
            for (const char *folder : {":/qss/blackIcon/", ":/qss/whiteIcon/"}) {
                const QString path = QLatin1String(folder) + QLatin1String(tool.icon);
                if (!QFile::exists(path))
                    missing << path;
            }
        }
    };
    check(MeasureToolButtons);
    check(MeasureEdgeToolButtons);
    check(CommonToolButtons);
    check(EdgeCommonToolButtons);
    check(CalibrationToolButtons);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join('\n')));
}

void MainWindowIconsTest::glyphsInTheThemeColour_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("colour");
    QTest::addColumn<QByteArray>("foreign");
    // a theme icon, one of our drawings and a theme icon whose colour is a
    // style rule
    for (const char *name : {"open.svg", "drawLine.svg", "play.svg"}) {
        QTest::addRow("black %s", name) << QStringLiteral(":/qss/blackIcon/") + name << QByteArray("#FFFFFF")
                                        << QByteArray("#141414");
        QTest::addRow("white %s", name) << QStringLiteral(":/qss/whiteIcon/") + name << QByteArray("#141414")
                                        << QByteArray("#FFFFFF");
    }
}

void MainWindowIconsTest::glyphsInTheThemeColour()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, colour);
    QFETCH(QByteArray, foreign);
    const QByteArray text = resourceBytes(path).toUpper();
    QVERIFY(text.contains(colour));
    QVERIFY(!text.contains(foreign));
    QVERIFY(!text.contains("#232629"));
    QVERIFY(!text.contains("CURRENTCOLOR"));
}

void MainWindowIconsTest::svgIconDrawsAsQIcon_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("state");
    QTest::newRow("tool bar, black") << ":/qss/blackIcon/open.svg" << 28 << int(QIcon::Normal) << int(QIcon::Off);
    QTest::newRow("tool bar, disabled") << ":/qss/blackIcon/zoomIn.svg" << 28 << int(QIcon::Disabled)
                                        << int(QIcon::Off);
    QTest::newRow("page button, white, checked") << ":/qss/whiteIcon/device.svg" << 15 << int(QIcon::Selected)
                                                 << int(QIcon::On);
    QTest::newRow("side arrow, active, odd size") << ":/qss/blackIcon/cc_arrow_left.svg" << 13 << int(QIcon::Active)
                                                  << int(QIcon::Off);
    QTest::newRow("large") << ":/qss/blackIcon/quick_save.svg" << 64 << int(QIcon::Normal) << int(QIcon::Off);
    // Anything but SVG is QIcon's own.
    const QString png = QDir::temp().filePath(QStringLiteral("orvant-icon-test.png"));
    QImage square(8, 8, QImage::Format_ARGB32);
    square.fill(Qt::red);
    QVERIFY(square.save(png));
    QTest::newRow("not SVG") << png << 30 << int(QIcon::Normal) << int(QIcon::Off);
    QTest::newRow("missing") << ":/qss/blackIcon/none.svg" << 28 << int(QIcon::Normal) << int(QIcon::Off);
}

void MainWindowIconsTest::svgIconDrawsAsQIcon()
{
    QFETCH(QString, file);
    QFETCH(int, size);
    QFETCH(int, mode);
    QFETCH(int, state);
    const QIcon expected(file);
    const QIcon icon = SvgIcon::fromFile(file);
    QCOMPARE(icon.isNull(), expected.isNull());
    QCOMPARE(icon.availableSizes(QIcon::Mode(mode), QIcon::State(state)),
             expected.availableSizes(QIcon::Mode(mode), QIcon::State(state)));
    const QImage picture = icon.pixmap(QSize(size, size), QIcon::Mode(mode), QIcon::State(state)).toImage();
    QCOMPARE(picture, expected.pixmap(QSize(size, size), QIcon::Mode(mode), QIcon::State(state)).toImage());
    // Something was drawn where the file exists.
    QCOMPARE(picture.isNull(), expected.isNull());
}

// The window's icons are made before it shows and drawn after: making one
// does not read its file, drawing it does, once.
void MainWindowIconsTest::svgIconReadsItsFileWhenFirstDrawn()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("open.svg"));
    QVERIFY(QFile::copy(QStringLiteral(":/qss/blackIcon/open.svg"), path));
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    QVERIFY(inotify_add_watch(watch, QFile::encodeName(path).constData(), IN_OPEN) >= 0);
    const auto opens = [watch] {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;)
            count += int(n / ssize_t(sizeof(inotify_event)));
        return count;
    };

    const QIcon icon = SvgIcon::fromFile(path);
    QVERIFY(!icon.isNull());
    QCOMPARE(opens(), 0);
    const QImage picture = icon.pixmap(QSize(28, 28)).toImage();
    QCOMPARE(opens(), 1);
    QCOMPARE(picture, QIcon(path).pixmap(QSize(28, 28)).toImage());
    close(watch);
}

void MainWindowIconsTest::buttonsShowTheirGlyphs_data()
{
    QTest::addColumn<int>("style");
    QTest::newRow("black") << 0;
    QTest::newRow("white") << 1;
}

// Buttons that showed no glyph: the capture settings buttons, the view's
// delete buttons and show/hide button, the tab bar's scroll buttons, the
// file dialog's tool bar and the Folders page's tool buttons. Each shows its
// icon (or its style sheet's arrow) in the running window, in either theme.
void MainWindowIconsTest::buttonsShowTheirGlyphs()
{
    QFETCH(int, style);
    const auto window = windowInTheme(style);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    Ui::MainWindow2 *ui = window->form();
    QList<QAbstractButton *> withIcons{ui->photoSettings_btn, ui->burstModeSettings_btn, ui->recordSettings_btn};
    for (const char *name : {"delItem_btn", "delAll_btn", "ShowHide_Btn"})
        withIcons << window->liveView()->findChild<QAbstractButton *>(QLatin1String(name));
    QList<QAbstractButton *> all = withIcons;
    // Enough tabs for the tab bar to scroll.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::gray);
    for (int i = 0; i < 30; ++i)
        window->showImageInNewTab(QPixmap::fromImage(image));
    QCoreApplication::processEvents();
    QTabBar *bar = ui->video_tabWidget->tabBar();
    const QList<QToolButton *> scrollButtons = bar->findChildren<QToolButton *>();
    QCOMPARE(scrollButtons.size(), 2);
    for (QToolButton *scroll : scrollButtons) {
        QVERIFY(scroll->isVisible());
        all << scroll;
    }
    // The Folders page offered (the concise style leaves it out).
    SettingIni::instance()->setDisplayOptionProperty(DisplayOptionProperty::EnableOptionFoldersModule, true);
    window->onPageEditSettingsChanged();
    ui->file_tBtn->click();
    QCoreApplication::processEvents();
    for (const char *name : FolderButtons) {
        auto *b = window->fileManager()->findChild<QPushButton *>(QLatin1String(name));
        QVERIFY2(b && b->isVisible(), name);
        withIcons << b;
        all << b;
    }
    QFileDialog dialog(window.get());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QList<QToolButton *> toolBar = dialog.findChildren<QToolButton *>();
    QVERIFY(toolBar.size() >= 6);
    for (QToolButton *b : toolBar) {
        withIcons << b;
        all << b;
    }
    for (QAbstractButton *b : all) {
        QVERIFY(b);
        const QString name = b->objectName();
        if (withIcons.contains(b)) {
            QVERIFY2(!b->icon().isNull(), qPrintable(name));
            QVERIFY2(iconDraws(b->icon(), b->iconSize()), qPrintable(name));
        }
        // Drawn in the button, not squeezed out by its padding (the
        // show/hide strip, 10 pixels high, has its faint arrow only).
        if (name == QLatin1String("ShowHide_Btn"))
            continue;
        const int glyph = glyphPixels(b);
        QVERIFY2(glyph >= 12, qPrintable(QStringLiteral("%1: %2 glyph pixels").arg(name).arg(glyph)));
    }
}

void MainWindowIconsTest::glyphsStandOutInEitherTheme_data() { buttonsShowTheirGlyphs_data(); }

// White glyphs on the white theme's light buttons were all but invisible:
// every themed glyph of the window, and the Folders page's, stands out from
// its button's background.
void MainWindowIconsTest::glyphsStandOutInEitherTheme()
{
    QFETCH(int, style);
    const auto window = windowInTheme(style);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->form()->file_tBtn->click();
    QList<QAbstractButton *> buttons;
    for (const char *name : ThemedButtons)
        buttons << window->findChild<QAbstractButton *>(QLatin1String(name));
    for (const char *name : FolderButtons)
        buttons << window->fileManager()->findChild<QAbstractButton *>(QLatin1String(name));
    // Buttons the default permissions hide are grabbed as well: a hidden
    // widget still draws.
    for (QAbstractButton *b : buttons) {
        QVERIFY(b);
        const QString name = b->objectName();
        // The page buttons' text under the icon stands out anyway: the icon alone.
        if (auto *tool = qobject_cast<QToolButton *>(b))
            tool->setToolButtonStyle(Qt::ToolButtonIconOnly);
        const int standing = contrastPixels(b);
        QVERIFY2(standing >= 12, qPrintable(QStringLiteral("%1: %2 glyph pixels").arg(name).arg(standing)));
    }
}

QTEST_MAIN(MainWindowIconsTest)
#include "test_gui_main_window_icons.moc"
