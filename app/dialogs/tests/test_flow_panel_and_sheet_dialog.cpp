// The floating tool panel (tool clicks, the move handle, dragging inside the
// owner's area) and the result-sheet dialog (column and statistics choices
// per layer entry) as a video view uses them.
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "dialogs/DataDisplayDialog.h"
#include "dialogs/MeasureFlowPanel.h"
#include "foundation/TranslationManager.h"

class FlowPanelAndSheetDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void toolButtonsAndHandle();
    void dragStaysInsideTheArea();
    void columnsAndStatisticsPerEntry();
    void withoutLayerChoiceOnlyAllItems();
};

void FlowPanelAndSheetDialogTest::initTestCase()
{
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
}

void FlowPanelAndSheetDialogTest::toolButtonsAndHandle()
{
    QWidget owner;
    MeasureFlowPanel panel(&owner);
    QCOMPARE(panel.buttonGroup()->buttons().size(), 33);
    auto *handle = panel.findChild<QPushButton *>(QStringLiteral("setLocation_btn"));
    QVERIFY(handle->isChecked());
    QSignalSpy mode(&panel, &MeasureFlowPanel::signalSetDrawMode);
    const struct { const char *button; int type; } rows[] = {
        {"drawLine_btn", 4}, {"drawAnyPointConcentricCircle_btn", 48}, {"drawSerialNumbers_btn", 36}, {"drawAng_btn", 15},
    };
    for (const auto &row : rows) {
        panel.findChild<QPushButton *>(QString::fromLatin1(row.button))->click();
        QCOMPARE(mode.last().at(0).toInt(), row.type);
        QVERIFY(!handle->isChecked());
    }
    panel.findChild<QPushButton *>(QStringLiteral("drawAng_btn"))->click(); // again: emitted again
    QCOMPARE(mode.count(), 5);
    panel.clearToolSelection();
    QVERIFY(handle->isChecked());
    QCOMPARE(mode.count(), 5);
    QCOMPARE(panel.findChild<QPushButton *>(QStringLiteral("drawLine_btn"))->toolTip(), QStringLiteral("Line"));
}

void FlowPanelAndSheetDialogTest::dragStaysInsideTheArea()
{
    QWidget owner;
    owner.resize(1000, 600);
    MeasureFlowPanel panel(&owner);
    panel.move(10, 10);
    panel.m_parentWidth = 1000;
    panel.m_parentHeight = 600;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    auto *handle = panel.findChild<QPushButton *>(QStringLiteral("setLocation_btn"));
    const QPoint grip = handle->geometry().center();
    QTest::mousePress(&panel, Qt::LeftButton, Qt::NoModifier, grip);
    // The pointer moves by delta from where the press was.
    const QPoint pressGlobal = panel.mapToGlobal(grip);
    const auto moveTo = [&](QPoint delta) {
        QMouseEvent moved(QEvent::MouseMove, QPointF(grip), QPointF(pressGlobal + delta), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&panel, &moved);
    };
    moveTo(QPoint(100, 50));
    QCOMPARE(panel.pos(), QPoint(110, 60));
    const QPoint fits(1000 - panel.width(), 600 - panel.height());
    moveTo(fits - QPoint(10, 10) + QPoint(1, 0)); // the right edge would pass the area: stays
    QCOMPARE(panel.pos(), QPoint(110, 60));
    moveTo(fits - QPoint(10, 10)); // exactly fits
    QCOMPARE(panel.pos(), fits);
    QTest::mouseRelease(&panel, Qt::LeftButton, Qt::NoModifier, grip);
    moveTo(QPoint(0, 0));
    QCOMPARE(panel.pos(), fits);
}

void FlowPanelAndSheetDialogTest::columnsAndStatisticsPerEntry()
{
    DataDisplayDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Data display classification"));
    // A new dialog, and an empty map from its caller: every column box checked.
    dialog.setSheetProperties({});
    const QList<QCheckBox *> columnBoxes =
        dialog.findChild<QGroupBox *>(QStringLiteral("tableColumn_groupBox"))->findChildren<QCheckBox *>();
    QCOMPARE(columnBoxes.size(), 14);
    for (const QCheckBox *box : columnBoxes)
        QVERIFY2(box->isChecked(), qPrintable(box->objectName()));
    QMap<int, QVariant> columns;
    columns.insert(2, true);
    columns.insert(5, false);
    dialog.setSheetProperties(columns);
    QVERIFY(dialog.findChild<QCheckBox *>(QStringLiteral("length_checkBox"))->isChecked());
    QVERIFY(!dialog.findChild<QCheckBox *>(QStringLiteral("area_checkBox"))->isChecked());
    QVERIFY(!dialog.findChild<QCheckBox *>(QStringLiteral("center_checkBox"))->isChecked()); // absent

    QMap<QString, QMap<int, bool>> statistics = dialog.layerStatistics();
    statistics.insert(QStringLiteral("Other"), {{1, true}});
    dialog.setLayerStatistics(statistics);
    dialog.setLayerChoices({QStringLiteral("A"), QStringLiteral("B")});
    auto *layers = dialog.findChild<QComboBox *>(QStringLiteral("layer_comBobox"));
    QCOMPARE(layers->count(), 4);
    QCOMPARE(layers->itemText(0), QStringLiteral("All Item"));
    layers->setCurrentIndex(1); // All Layer
    dialog.findChild<QCheckBox *>(QStringLiteral("statisticsMean_checkBox"))->setChecked(true);
    dialog.on_OK_btn_clicked();
    const QMap<QString, QMap<int, bool>> stored = dialog.layerStatistics();
    for (const char *key : {"AllLayer", "A", "B"})
        QVERIFY2(stored.value(QString::fromLatin1(key)).value(1), key);
    QVERIFY(!stored.value(QStringLiteral("AllItem")).value(1));
    QCOMPARE(stored.value(QStringLiteral("Other")), (QMap<int, bool>{{1, true}})); // not listed: kept
    QCOMPARE(dialog.sheetProperties().size(), 14);

    // The entry current at OK is chosen again; a renamed layer is not found.
    dialog.setLayerChoices({QStringLiteral("A")});
    QCOMPARE(layers->currentText(), QStringLiteral("All Layer"));
    layers->setCurrentIndex(2);
    dialog.on_OK_btn_clicked();
    dialog.setLayerChoices({QStringLiteral("Renamed")});
    QCOMPARE(layers->currentIndex(), 0);
    QVERIFY(!dialog.findChild<QCheckBox *>(QStringLiteral("statisticsMean_checkBox"))->isChecked());
}

void FlowPanelAndSheetDialogTest::withoutLayerChoiceOnlyAllItems()
{
    DataDisplayDialog dialog;
    dialog.setLayerChoiceEnabled(false);
    dialog.setLayerChoices({QStringLiteral("A")});
    dialog.show();
    auto *layers = dialog.findChild<QComboBox *>(QStringLiteral("layer_comBobox"));
    QCOMPARE(layers->count(), 1);
    QCOMPARE(layers->itemText(0), QStringLiteral("All Item"));
    dialog.findChild<QCheckBox *>(QStringLiteral("statisticsTotal_checkBox"))->setChecked(true);
    dialog.on_OK_btn_clicked();
    QVERIFY(dialog.layerStatistics().value(QStringLiteral("AllItem")).value(0));
    QVERIFY(!dialog.layerStatistics().value(QStringLiteral("AllLayer")).value(0));
}

QTEST_MAIN(FlowPanelAndSheetDialogTest)
#include "test_flow_panel_and_sheet_dialog.moc"
