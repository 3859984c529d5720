// The unsaved-files list shows whole names and paths: the dialog widens for
// them within the screen; a path wider than the screen is elided in the
// middle and whole in its tool tip.
#include "dialogs/UnsavedFilesDialog.h"

#include <QHeaderView>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

class UnsavedFilesDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void namesAndPathsShowWhole_data();
    void namesAndPathsShowWhole();
    void pathWiderThanTheScreenIsElided();
};

void UnsavedFilesDialogTest::namesAndPathsShowWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::newRow("short") << "Tab0*" << "";
    QTest::newRow("long name") << "2026-12-14-18-40-56-Specimen-overview-stitched.png" << "";
    QTest::newRow("long path") << "a.png"
                               << "/home/operator/Inspection/Batch 17/a.png";
}

void UnsavedFilesDialogTest::namesAndPathsShowWhole()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    UnsavedFilesDialog dialog;
    dialog.setFileInfos({{1, QStringLiteral("Tab0*"), QString()}, {2, name, path}});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTableView *table = dialog.tableView();
    const QFontMetrics metrics(table->font());
    for (int row = 0; row < dialog.model()->rowCount(); ++row) {
        for (int column : {1, 2}) {
            const QString text = dialog.model()->item(row, column)->text();
            const QRect cell = table->visualRect(dialog.model()->index(row, column));
            // The text and the cell's margins fit inside the visible part.
            const int needed = metrics.horizontalAdvance(text) + 6;
            QVERIFY2(cell.width() >= needed, qPrintable(QStringLiteral("%1: %2 < %3").arg(text).arg(cell.width()).arg(needed)));
            QVERIFY2(cell.right() <= table->viewport()->width(),
                     qPrintable(QStringLiteral("%1 column %2: right %3, viewport %4, dialog %5")
                                    .arg(text).arg(column).arg(cell.right()).arg(table->viewport()->width()).arg(dialog.width())));
            QCOMPARE(dialog.model()->item(row, column)->toolTip(), text);
        }
    }
}

void UnsavedFilesDialogTest::pathWiderThanTheScreenIsElided()
{
    const QString path = QStringLiteral("/data/") + QString(400, QLatin1Char('x')) + QStringLiteral("/end.png");
    UnsavedFilesDialog dialog;
    dialog.setFileInfos({{1, QStringLiteral("end.png"), path}});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QRect available = dialog.screen()->availableGeometry();
    QVERIFY(dialog.width() <= available.width());
    QCOMPARE(dialog.tableView()->textElideMode(), Qt::ElideMiddle);
    // The path takes the rest of the row, elided rather than scrolled.
    QTableView *table = dialog.tableView();
    QVERIFY(table->visualRect(dialog.model()->index(0, 2)).right() <= table->viewport()->width());
    QCOMPARE(dialog.model()->item(0, 2)->toolTip(), path);
}

QTEST_MAIN(UnsavedFilesDialogTest)
#include "test_gui_unsaved_files_dialog.moc"
