// Themes: the values widgets read, the applied style sheet and palette.
#include "foundation/SettingIni.h"
#include "foundation/Theme.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QtTest>

namespace {
// A resource that cannot be opened gives an empty string, the same as an empty file, so a caller
// has to check for empty text where the difference matters.
QString resourceText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

// applyTheme reads the style from the shared SettingIni instance and changes state of the whole
// application: the theme globals, the palette, the style sheet and the "theme" search path.
// Nothing is restored between tests, so each test sets the style it needs first.
class ThemeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void themeFromSetting_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("icons");
        QTest::addColumn<QString>("textColor");
        QTest::addColumn<QColor>("window"); // invalid: palette untouched
        QTest::newRow("white") << 1 << 1 << ":/qss/white.qss" << ":/qss/whiteIcon/" << "#000000" << QColor(235, 235, 235);
        QTest::newRow("black") << 0 << 0 << ":/qss/black.qss" << ":/qss/blackIcon/" << "#FFFFFF" << QColor(69, 70, 82);
        // A style other than 0 or 1 keeps its own number as the index but takes the black sheet,
        // icons and text colour.
        QTest::newRow("other value: black, palette kept") << 2 << 2 << ":/qss/black.qss" << ":/qss/blackIcon/" << "#FFFFFF" << QColor();
    }
    void themeFromSetting()
    {
        QFETCH(int, style);
        QFETCH(int, index);
        QFETCH(QString, sheet);
        QFETCH(QString, icons);
        QFETCH(QString, textColor);
        QFETCH(QColor, window);

        // A window colour that neither theme uses, so a palette left over from the previous row
        // cannot pass for the expected one.
        QPalette neutral = QApplication::palette();
        neutral.setColor(QPalette::Window, QColor(1, 2, 3));
        QApplication::setPalette(neutral);

        SettingIni::instance()->setBaseProperty(BaseProperty::InterfaceStyleProperty, style);
        applyTheme();
        QCOMPARE(CurrentThemeIndex, index);
        QCOMPARE(ThemeStyleSheetPath, sheet);
        QCOMPARE(ThemeIconPath, icons);
        QCOMPARE(ThemeTextColor, textColor);
        // The search path has no trailing slash: ":/qss/whiteIcon/" becomes ":/qss/whiteIcon".
        QCOMPARE(QDir::searchPaths("theme"), QStringList(icons.chopped(1)));
        QCOMPARE(QApplication::palette().color(QPalette::Window), window.isValid() ? window : QColor(1, 2, 3));

        const QString iconText = resourceText(":/qss/icons.qss");
        QVERIFY(!iconText.isEmpty());
        QCOMPARE(qApp->styleSheet(), iconText + "\n" + resourceText(sheet));
        // the icon rules resolve through the "theme" prefix
        QVERIFY(QFile::exists("theme:restart.svg"));
    }

    void whiteDisabledColours()
    {
        SettingIni::instance()->setBaseProperty(BaseProperty::InterfaceStyleProperty, 1);
        applyTheme();
        const QPalette p = QApplication::palette();
        QCOMPARE(p.color(QPalette::Disabled, QPalette::Text), QColor(150, 150, 150));
        QCOMPARE(p.color(QPalette::Active, QPalette::Text), QColor(20, 20, 20));
    }

    void iconFoldersHoldTheSameFiles()
    {
        // entryList sorts by name, so the lists compare directly. An icon present in one folder
        // alone would be missing under the other theme.
        QStringList black = QDir(":/qss/blackIcon").entryList(QDir::Files);
        QStringList white = QDir(":/qss/whiteIcon").entryList(QDir::Files);
        QVERIFY(!black.isEmpty());
        QCOMPARE(black, white);
    }

    void dpiScale()
    {
        const double scale = screenDpiScale();
        QVERIFY(scale > 0.0);
        // The resolution is cut to a whole number before the division: 120.5 dots per inch gives
        // 120 / 96.0 = 1.25.
        QCOMPARE(scale, int(QGuiApplication::primaryScreen()->logicalDotsPerInch()) / 96.0);
    }
};

QTEST_MAIN(ThemeTest)
#include "test_theme.moc"
