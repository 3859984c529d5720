// LabelWidget (offscreen is enough, but it runs with the other main-window
// widgets under Xvfb): tool buttons and their draw modes, the hidden clear
// button, the cross and grid Show/Hide pairs, the cross reset and the
// cross and grid dialogs (accepted and cancelled).
#include "mainwindow/LabelWidget.h"

#include "dialogs/GridlinesSetDialog.h"
#include "dialogs/MarkerPropertySetDialog.h"
#include "foundation/SettingIni.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "testsupport/ModalAnswers.h"

#include <functional>

namespace {

// Call this before the click that opens the dialog, because the click does not return until a
// modal dialog has closed. The answer is copied into the inner lambda and so outlives this call.
// It receives null if the modal widget is not a QDialog.
void answerDialog(const QString &name, std::function<void(QDialog *)> answer)
{
    answerModal(name, [answer](QWidget *modal) { answer(qobject_cast<QDialog *>(modal)); });
}

// Reads from the settings store and not from the panel, so a test can tell a value that was saved
// from one that is only displayed.
QVariant stored(DrawProperty p)
{
    QVariant value;
    SettingIni::instance()->getDrawProperty(p, value);
    return value;
}

// Both the type and the object name must match, otherwise findChild() gives null. The callers use
// the result directly, so the names passed here must follow the panel's object names.
template <typename T>
T *child(QWidget &w, const char *name)
{
    return w.findChild<T *>(QLatin1String(name));
}

} // namespace

// The tests act on the panel through its child widgets and then compare three places: the signals
// it sent, the settings store and the panel's own state. The store is shared by all tests, while
// each test builds a new panel.
class LabelWidgetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void toolButtonsEmitTheirModes();
    void clearUnchecksSilently();
    void crossShowHideStoresAndSignals();
    void gridShowHideUsesThePanelsCounts();
    void crossResetKeepsTheOtherMarkerKeys();
    void crossDialogStoresAndEmitsTheWholeGroup();
    void gridDialogAcceptedAndCancelled();
};

// Runs before each test and must come before the panel is built, because the panel takes its first
// check marks from these values. Only these four keys are reset; a test that depends on another
// key sets it itself.
void LabelWidgetTest::init()
{
    SettingIni *s = SettingIni::instance();
    s->setDrawProperty(DrawProperty::DrawGridlinesHLines, 3);
    s->setDrawProperty(DrawProperty::DrawGridlinesVLines, 4);
    s->setDrawProperty(DrawProperty::DrawGridlinesShow, true);
    s->setDrawProperty(DrawProperty::DrawAuxiliaryMarkerShow, false);
}

void LabelWidgetTest::toolButtonsEmitTheirModes()
{
    LabelWidget panel;
    QSignalSpy modes(&panel, &LabelWidget::signalSetDrawMode);
    // The rectangle button comes up three times: first from the unchecked state, then after the
    // text tool, and last while it is already checked. Seven clicks must therefore give seven
    // signals.
    for (const char *name : {"drawMarkRect_btn", "drawMarkCircle_btn", "drawMarkArrow_btn", "drawMarkAnyLine_btn",
                             "drawText_Btn", "drawMarkRect_btn", "drawMarkRect_btn"})
        child<QPushButton>(panel, name)->click();
    QList<int> got;
    for (const auto &args : modes)
        got << int(args.at(0).value<DrawType>());
    // A click on the checked button emits again.
    QCOMPARE(got, (QList<int>{41, 42, 43, 44, 34, 41, 41}));
    // The buttons exclude one another, so the last click leaves the rectangle checked and the text
    // tool released.
    QVERIFY(child<QPushButton>(panel, "drawMarkRect_btn")->isChecked());
    QVERIFY(!child<QPushButton>(panel, "drawText_Btn")->isChecked());
    QVERIFY(child<QPushButton>(panel, "clear_btn")->isHidden());
    QCOMPARE(child<QPushButton>(panel, "markSet_btn")->property("themeID").toString(), QStringLiteral("iconButton"));
}

void LabelWidgetTest::clearUnchecksSilently()
{
    LabelWidget panel;
    // One tool is checked first so that there is something to clear. The spies are made after this
    // click and do not count its signal.
    child<QPushButton>(panel, "drawText_Btn")->click();
    QSignalSpy modes(&panel, &LabelWidget::signalSetDrawMode);
    QSignalSpy changes(&panel, &LabelWidget::signalDrawChange);
    panel.slotClearDrawType();
    for (const char *name : {"drawMarkRect_btn", "drawMarkCircle_btn", "drawMarkArrow_btn", "drawMarkAnyLine_btn",
                             "drawText_Btn"})
        QVERIFY2(!child<QPushButton>(panel, name)->isChecked(), name);
    // Counts cannot be negative, so a sum of zero means that neither signal was sent.
    QCOMPARE(modes.count() + changes.count(), 0);
}

void LabelWidgetTest::crossShowHideStoresAndSignals()
{
    LabelWidget panel;
    // init() stored the cross as hidden, so the Hide box starts checked and the click on Show is a
    // real change.
    QVERIFY(child<QCheckBox>(panel, "hideCross_checkBox")->isChecked());
    QSignalSpy changes(&panel, &LabelWidget::signalDrawChange);
    child<QCheckBox>(panel, "showCross_checkBox")->click();
    QCOMPARE(stored(DrawProperty::DrawAuxiliaryMarkerShow).toBool(), true);
    QCOMPARE(changes.count(), 1);
    // The signal carries the settings as a map, which must already hold the new value when it is
    // sent.
    const auto map = changes.at(0).at(0).value<QMap<DrawProperty, QVariant>>();
    QCOMPARE(map.value(DrawProperty::DrawAuxiliaryMarkerShow).toBool(), true);
    QVERIFY(map.size() > 20); // all drawing settings
    child<QCheckBox>(panel, "hideCross_checkBox")->click();
    QCOMPARE(stored(DrawProperty::DrawAuxiliaryMarkerShow).toBool(), false);
}

void LabelWidgetTest::gridShowHideUsesThePanelsCounts()
{
    LabelWidget panel;
    QVERIFY(child<QCheckBox>(panel, "showGridlines_checkBox")->isChecked());
    QSignalSpy grid(&panel, &LabelWidget::signalEnableGridlines);
    child<QCheckBox>(panel, "showGridlines_checkBox")->click(); // already checked: again
    child<QCheckBox>(panel, "hideGridlines_checkBox")->click();
    QCOMPARE(grid.count(), 2);
    QCOMPARE(int(grid.at(0).at(0).value<DrawType>()), 38);
    // The arguments after the draw type are rows, columns and visibility. The 3 and 4 are the
    // counts that init() stored before the panel was built.
    QCOMPARE(grid.at(0).at(1).toInt(), 3);
    QCOMPARE(grid.at(0).at(2).toInt(), 4);
    QCOMPARE(grid.at(0).at(3).toBool(), true);
    // The second signal comes from Hide and differs in its last argument.
    QCOMPARE(grid.at(1).at(3).toBool(), false);
    QCOMPARE(stored(DrawProperty::DrawGridlinesShow).toBool(), false);
}

void LabelWidgetTest::crossResetKeepsTheOtherMarkerKeys()
{
    SettingIni *s = SettingIni::instance();
    // The starting values differ from the reset ones, so 45 turning to 0 and 30 turning to 100
    // prove that the reset wrote them. The cross is switched on because its visibility must
    // survive the reset.
    s->setDrawProperty(DrawProperty::DrawAuxiliaryMarkerRotate, 45);
    s->setDrawProperty(DrawProperty::DrawAuxiliaryMarkerCorssWidthPCT, 30);
    s->setDrawProperty(DrawProperty::DrawAuxiliaryMarkerShow, true);
    LabelWidget panel;
    QSignalSpy changes(&panel, &LabelWidget::signalDrawChange);
    child<QPushButton>(panel, "crossReset_btn")->click();
    QCOMPARE(stored(DrawProperty::DrawAuxiliaryMarkerRotate).toInt(), 0);
    QCOMPARE(stored(DrawProperty::DrawAuxiliaryMarkerCorssWidthPCT).toInt(), 100);
    QCOMPARE(stored(DrawProperty::DrawAuxiliaryMarkerColor).value<QColor>(), QColor(255, 0, 0, 255));
    QCOMPARE(stored(DrawProperty::DrawAuxiliaryMarkerShow).toBool(), true);
    QCOMPARE(changes.count(), 1);
}

void LabelWidgetTest::crossDialogStoresAndEmitsTheWholeGroup()
{
    // init() does not touch these keys. A starting width of 100 lets the test tell whether the 30
    // typed into the dialog was stored.
    SettingIni::instance()->setDrawProperty(DrawProperty::DrawAuxiliaryMarkerInterfaceIndex, 0);
    SettingIni::instance()->setDrawProperty(DrawProperty::DrawAuxiliaryMarkerCorssWidthPCT, 100);
    LabelWidget panel;
    QSignalSpy changes(&panel, &LabelWidget::signalDrawChange);
    // The value is changed before the dialog is cancelled, so a dialog that wrote its edits at
    // once would be noticed below.
    answerDialog(QStringLiteral("MarkerPropertySetDialog"), [](QDialog *d) {
        d->findChild<QSpinBox *>(QStringLiteral("widthRadius_spinBox"))->setValue(30);
        d->reject();
    });
    child<QPushButton>(panel, "crossLineSet_btn")->click();
    QCOMPARE(changes.count(), 0);
    QCOMPARE(stored(DrawProperty::DrawAuxiliaryMarkerCorssWidthPCT).toInt(), 100);
    answerDialog(QStringLiteral("MarkerPropertySetDialog"), [](QDialog *d) {
        // A failing QVERIFY returns from this lambda only and not from the test function.
        QVERIFY(qobject_cast<MarkerPropertySetDialog *>(d));
        d->findChild<QSpinBox *>(QStringLiteral("widthRadius_spinBox"))->setValue(30);
        d->findChild<QPushButton *>(QStringLiteral("OK_btn"))->click();
    });
    child<QPushButton>(panel, "crossLineSet_btn")->click();
    QCOMPARE(changes.count(), 1);
    QCOMPARE(stored(DrawProperty::DrawAuxiliaryMarkerCorssWidthPCT).toInt(), 30);
    // The cross gives its width to the rectangle and the circle too.
    QCOMPARE(stored(DrawProperty::DrawAuxiliaryMarkerRadiusPCT).toInt(), 30);
    const auto map = changes.at(0).at(0).value<QMap<DrawProperty, QVariant>>();
    QCOMPARE(map.value(DrawProperty::DrawAuxiliaryMarkerCorssWidthPCT).toInt(), 30);
    QCOMPARE(map.size(), SettingIni::instance()->getDrawProperties().size()); // the whole group
    // A grid value that the cross dialog never touched is in the map too, with the 3 from init().
    QCOMPARE(map.value(DrawProperty::DrawGridlinesHLines).toInt(), 3);
}

void LabelWidgetTest::gridDialogAcceptedAndCancelled()
{
    SettingIni::instance()->setDrawProperty(DrawProperty::DrawGridSpacUnit, QString());
    LabelWidget panel;
    QSignalSpy changes(&panel, &LabelWidget::signalDrawChange);
    // Starting from a text the dialog would not give shows whether the answer ran at all.
    QString unit = QStringLiteral("unset");
    answerDialog(QStringLiteral("GridlinesSetDialog"), [&unit](QDialog *d) {
        auto *grid = qobject_cast<GridlinesSetDialog *>(d);
        unit = grid->spacingSuffix();
        // The 9 must reach neither the panel nor the store, as the dialog is rejected next. Both
        // still hold 3 afterwards.
        grid->findChild<QComboBox *>(QStringLiteral("gridlinesHLine_comboBox"))->setCurrentText(QStringLiteral("9"));
        d->reject();
    });
    child<QPushButton>(panel, "gridlinesSet_btn")->click();
    QCOMPARE(unit, QStringLiteral(" pix")); // an empty unit is not handed over
    QCOMPARE(changes.count(), 0);
    QCOMPARE(panel.gridRows(), 3);
    QCOMPARE(stored(DrawProperty::DrawGridlinesHLines).toInt(), 3);

    child<QCheckBox>(panel, "showCross_checkBox")->setChecked(true); // not clicked: not stored yet
    answerDialog(QStringLiteral("GridlinesSetDialog"), [](QDialog *d) {
        auto *grid = qobject_cast<GridlinesSetDialog *>(d);
        QCOMPARE(grid->hLineCount(), 3); // loaded from the store
        // The new counts, 6 and 7, differ from each other and from the old 3 and 4, so swapped or
        // unchanged values would show.
        grid->findChild<QComboBox *>(QStringLiteral("gridlinesHLine_comboBox"))->setCurrentText(QStringLiteral("6"));
        grid->findChild<QComboBox *>(QStringLiteral("gridlinesVLine_comboBox"))->setCurrentText(QStringLiteral("7"));
        grid->findChild<QSpinBox *>(QStringLiteral("hSpac_spinBox"))->setValue(20);
        grid->setColor(Qt::blue);
        d->accept();
    });
    child<QPushButton>(panel, "gridlinesSet_btn")->click();
    QCOMPARE(panel.gridRows(), 6);
    QCOMPARE(panel.gridColumns(), 7);
    QCOMPARE(stored(DrawProperty::DrawGridlinesHLines).toInt(), 6);
    QCOMPARE(stored(DrawProperty::DrawGridHlinesSpac).toInt(), 20);
    QCOMPARE(stored(DrawProperty::DrawGridlinesColor).value<QColor>(), QColor(Qt::blue));
    // The cross box was checked without a click, which stored nothing. Accepting the grid dialog
    // has now saved that state as well.
    QCOMPARE(stored(DrawProperty::DrawAuxiliaryMarkerShow).toBool(), true);
    QCOMPARE(changes.count(), 1);

    // The spy is made after the dialog, so its first entry belongs to the Hide click. That signal
    // must carry the accepted count, 6, and not the 3 the panel was built with.
    QSignalSpy grid(&panel, &LabelWidget::signalEnableGridlines);
    child<QCheckBox>(panel, "hideGridlines_checkBox")->click();
    QCOMPARE(grid.at(0).at(1).toInt(), 6);
}

QTEST_MAIN(LabelWidgetTest)
#include "test_gui_label_widget.moc"
