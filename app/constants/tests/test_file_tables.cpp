// Fixed tables that single source files keep: zoom lists, layer-scope names,
// swatch styles, the Quick Sync blacklist, the report workbook name and the
// drawing-tip guard, plus the theme values before the theme is applied.
#include "camera/CameraResolution.h"
#include "constants/LayerConstants.h"
#include "foundation/Theme.h"
#include "mainwindow/MainWindowZoomLevels.h"
#include "Smart/ColorSwatchStyles.h"
#include "reports/ReportTemplateNames.h"
#include "shapes/DrawingTipGuard.h"
#include "video/H264EncoderBlacklist.h"

#include <QtTest>

#include <algorithm>
#include <cmath>

// Checks tables and small value types from several modules against literal copies, so a changed
// text or number has to be changed here as well. Qt Test runs the slots in the order they are
// declared, in one process. That matters for the two tests that look at global state: the theme
// values and the drawing-tip guard are both expected untouched when their slot starts.
class FileTablesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void themeBeforeApply();
    void zoomLists();
    void layerScopeNames();
    void swatchStyles();
    void cameraResolution();
    void qsvBlacklist_data();
    void qsvBlacklist();
    void reportWorkbookName();
    void drawingTipGuard();
};

// Holds only while nothing in this process has applied a theme, so a test that applies one must
// come after this slot.
void FileTablesTest::themeBeforeApply()
{
    QCOMPARE(ThemeTextColor, QStringLiteral("#000000"));
    QCOMPARE(ThemeIconPath, QStringLiteral(":/qss/blackIcon/"));
    QCOMPARE(ThemeStyleSheetPath, QStringLiteral(":/qss/black.qss"));
}

void FileTablesTest::zoomLists()
{
    const std::vector<double> expected = {10, 20, 25, 33, 50, 67, 75, 100, 150, 200, 300, 400};
    QCOMPARE(ZoomLevels, expected);
    QCOMPARE(CameraZoomLevels, expected);
    // adjacent_find stops at the first neighbours where left >= right. Reaching the end therefore
    // proves a strictly rising list: 75, 100 passes, while 100, 100 or 150, 100 would be found.
    QVERIFY(std::adjacent_find(ZoomLevels.begin(), ZoomLevels.end(), std::greater_equal<double>()) == ZoomLevels.end());
    for (double level : ZoomLevels)
        QCOMPARE(level, std::floor(level)); // 33 and 67, not thirds
}

void FileTablesTest::layerScopeNames()
{
    QCOMPARE(AllItemsName, QStringLiteral("AllItem"));
    QCOMPARE(AllLayersName, QStringLiteral("AllLayer"));
}

void FileTablesTest::swatchStyles()
{
    // Each arg() call fills the lowest-numbered marker still left, so the three calls give red,
    // green and blue in that order. A marker left over would show as a percent sign in the next
    // check.
    const QString button = ColorSwatchButtonStyle.arg(12).arg(34).arg(56);
    QVERIFY(!button.contains(QLatin1Char('%')));
    QVERIFY(button.startsWith("QPushButton {border-top:2px solid rgb(227, 227, 227);"));
    QVERIFY(button.contains("background-color: rgb(12, 34, 56);border-radius: 0px;}QPushButton:pressed {"));
    QVERIFY(button.endsWith("border-bottom:2px solid rgb(227, 227, 227);}"));

    const QString label = ColorSwatchLabelStyle.arg(255).arg(0).arg(128);
    QCOMPARE(label, QStringLiteral("QLabel {border-top:2px solid rgb(227, 227, 227);border-left:2px solid "
                                   "rgb(227, 227, 227);border-right:2px solid rgb(130, 135, 144);"
                                   "border-bottom:2px solid rgb(130, 135, 144);background-color:rgb(255, 0, 128);}"));
}

void FileTablesTest::cameraResolution()
{
    const CameraResolution r(1280, 972);
    QCOMPARE(r.width, 1280);
    QCOMPARE(r.height, 972);
    QCOMPARE(r.text, QStringLiteral("1280x972"));
    QCOMPARE(r, CameraResolution(1280, 972));
    // Both sides have the same product, so this shows that width and height are compared in their
    // own places.
    QVERIFY(r != CameraResolution(972, 1280));
    CameraResolution renamed = r;
    renamed.text = QStringLiteral("1280X972"); // the text counts, case-sensitively
    QVERIFY(renamed != r);
}

// Qt Test calls this first and then runs qsvBlacklist() once per row. The 960 and swapped-side
// rows show that near misses of the listed size are not caught.
void FileTablesTest::qsvBlacklist_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("blacklisted");
    QTest::newRow("1280x972") << 1280 << 972 << true;
    QTest::newRow("1280x960") << 1280 << 960 << false;
    QTest::newRow("972x1280") << 972 << 1280 << false;
    QTest::newRow("1920x1080") << 1920 << 1080 << false;
}

void FileTablesTest::qsvBlacklist()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, blacklisted);
    // A second blacklist entry fails here on purpose of the count, so the rows above must grow
    // with the list.
    QCOMPARE(QsvResolutionBlacklist.size(), size_t(1));
    QCOMPARE(QsvResolutionBlacklist.front().text, QStringLiteral("1280x972"));
    QCOMPARE(isQsvBlacklisted(width, height), blacklisted);
}

void FileTablesTest::reportWorkbookName()
{
    QCOMPARE(ReportTemplateFileName, QStringLiteral("report_template1.xlsx"));
}

void FileTablesTest::drawingTipGuard()
{
    QVERIFY(DrawingTipLabel.isNull());
    DrawingTipLabel = new GraphicsText;
    QVERIFY(!DrawingTipLabel.isNull());
    // Deletes through the raw pointer, without touching the guard itself, as an owner elsewhere
    // would.
    delete DrawingTipLabel.data(); // the scene deletes the label; the guard follows
    QVERIFY(DrawingTipLabel.isNull());
}

QTEST_MAIN(FileTablesTest)
#include "test_file_tables.moc"
