// The measurement preferences in the running program: each dialog opened
// from its button on the measurement page or on a tab's view, a value
// changed, the open tab following at once, and a settings store that reads
// the files anew (what the next start reads) finding the value.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

#include "dialogs/CommonToolSetDialog.h"
#include "dialogs/DataDisplayDialog.h"
#include "dialogs/EdgeDetectSettingsDialog.h"
#include "dialogs/LabelAliasSettingsDialog.h"
#include "dialogs/MeasureSetDialog.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/MainWindow2.h"
#include "mainwindow/MainWindow2Ui.h"
#include "measure/ExpandableTableWidget.h"
#include "measure/MeasureWidget.h"
#include "scene/EdgeDetector.h"
#include "scene/MainScene.h"
#include "render/GraphicsView.h"
#include "view/VideoWidget.h"

#include "testsupport/ModalAnswers.h"

#include <memory>

namespace {

// A name that matches nothing, or matches a widget of another type, ends the whole run through
// qFatal with the name printed. Callers can therefore use the result without a null check.
template <typename T = QWidget>
T *child(const QObject *parent, const char *name)
{
    T *w = parent->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

} // namespace

class MeasurePreferencesGuiTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    }
    void preferencesReachTheOpenTabAndLast();
};

void MeasurePreferencesGuiTest::preferencesReachTheOpenTabAndLast()
{
    // The store is filled before the window is built, and each value differs from the one expected
    // later: mode 2 becomes 4, interval 10 becomes 7, grade 3 becomes 5, method 1 becomes 0, range
    // 10 becomes 15. No final comparison can pass on a value that was simply never changed.
    SettingIni *settings = SettingIni::instance();
    settings->setDrawProperty(DrawProperty::OtherSetAntialiasing, true);
    settings->setDrawProperty(DrawProperty::OtherSetAliasR, QString());
    settings->setEdgeDetectProperty(EdgeDetectProperty::Mode, 2);
    settings->setEdgeDetectProperty(EdgeDetectProperty::MinInterval, 10);
    settings->setEdgeDetectProperty(EdgeDetectProperty::ColorDiffGrade, 3);
    settings->setEdgeDetectProperty(EdgeDetectProperty::LineSpotMethod, 1);
    settings->setEdgeDetectProperty(EdgeDetectProperty::Range, 10);
    // The cast to qint64 comes before the shift because 4096 << 20 is 4294967296, which a 32-bit
    // int cannot hold. The fixed answer keeps the test independent of the memory of the machine it
    // runs on.
    MainWindow2::setMemoryProbe([] { return qint64(4096) << 20; });
    auto window = std::make_unique<MainWindow2>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    MeasureWidget &page = *window->form()->mesurePage_widget;
    page.ensureForm();
    // The view is parented to the tab widget, so it goes away with the window. Neither view nor
    // page may be used after window.reset() below.
    auto *view = new VideoWidget(window->videoTabWidget(), false);
    QVERIFY(window->addViewTab(view, QStringLiteral("picture.png"), MainWindow2::ImageTabKind));
    QPixmap picture(640, 480);
    picture.fill(Qt::darkGray);
    view->setImage(picture, true);

    // Measurement settings: antialiasing off and an alias for "R", applied.
    ModalAnswers answers;
    // Both answers are queued before the click. The alias dialog opens from inside this handler,
    // when labelAliasSettings_btn is clicked, so its answer must be waiting by then.
    answers.add(&MeasureSetDialog::staticMetaObject, [](QWidget *w) {
        QVERIFY(qobject_cast<MeasureSetDialog *>(w));
        auto *box = child<QCheckBox>(w, "antialiasing_checkBox");
        QVERIFY(box->isChecked());
        box->click();
        child<QPushButton>(w, "labelAliasSettings_btn")->click();
        // Apply comes after the alias dialog has been accepted, so it covers both changes. Closing
        // with Cancel afterwards shows that applied values are not taken back.
        child<QPushButton>(w, "apply_btn")->click();
        child<QPushButton>(w, "cancel_btn")->click();
    });
    answers.add(&LabelAliasSettingsDialog::staticMetaObject, [](QWidget *w) {
        child<QLineEdit>(w, "R_lineEdit")->setText(QStringLiteral("Rad"));
        qobject_cast<QDialog *>(w)->accept();
    });
    child<QPushButton>(&page, "measureSetBtn_btn")->click();
    QTRY_COMPARE(answers.pending(), 0);
    QCOMPARE(view->drawSettings().value(DrawProperty::OtherSetAntialiasing).toBool(), false);
    QCOMPARE(view->drawSettings().value(DrawProperty::OtherSetAliasR).toString(), QStringLiteral("Rad"));
    // The settings map alone would not prove that drawing changed, so the hint on the graphics
    // view is checked as well.
    QVERIFY(!view->graphicsView()->renderHints().testFlag(QPainter::Antialiasing));

    // Edge snapping: line mode, interval 7, grade 5, method line, range 15.
    answers.add(&EdgeDetectSettingsDialog::staticMetaObject, [](QWidget *w) {
        auto *dialog = qobject_cast<EdgeDetectSettingsDialog *>(w);
        QVERIFY(dialog);
        // The box index is not the stored number: index 2 is found as mode 4 in the scene and in
        // the store.
        dialog->modeBox()->setCurrentIndex(2);
        child<QSpinBox>(w, "lineMinInterval_spinBox")->setValue(7);
        child<QSpinBox>(w, "lineColorDiffGrade_spinBox")->setValue(5);
        child<QSpinBox>(w, "edgeDetectRange_spinBox")->setValue(15);
        child<QRadioButton>(w, "lineSpotLine_rBtn")->click();
        dialog->accept();
    });
    child<QPushButton>(&page, "edgeDetectSettings_btn")->click();
    QTRY_COMPARE(answers.pending(), 0);
    const EdgeDetectParams &params = view->edgeDetector().params();
    QCOMPARE(params.m_disThr, 7.0);
    // The detector gets 35.0 for grade 5, while the store keeps the grade itself, 5. The interval
    // and the range arrive with their numbers unchanged.
    QCOMPARE(params.m_deltaE, 35.0);
    QCOMPARE(params.m_lineSpotByEdge, false);
    QCOMPARE(params.m_border, 15.0);
    QCOMPARE(view->scene()->edgeDetectRange(), 15);
    QCOMPARE(view->scene()->edgeDetectMode(), 4);

    // Common tools: the arc tool alone.
    answers.add(&CommonToolSetDialog::staticMetaObject, [](QWidget *w) {
        QVERIFY(qobject_cast<CommonToolSetDialog *>(w));
        // All ticks are cleared first so that the arc tool ends up in the first common button.
        // click() is used instead of setChecked() because it also emits clicked().
        for (QCheckBox *box : w->findChildren<QCheckBox *>()) {
            if (box->isChecked())
                box->click();
        }
        child<QCheckBox>(w, "drawArc_checkBox")->click();
        // The dialog is rejected, yet the choice is expected on the page, so it must take effect
        // with the clicks and not on acceptance.
        qobject_cast<QDialog *>(w)->reject();
    });
    child<QPushButton>(&page, "commonSetBtn_btn")->click();
    QTRY_COMPARE(answers.pending(), 0);
    QCOMPARE(page.commonTools().value(QStringLiteral("drawCommonBtn1_btn")), QStringLiteral("drawArc"));

    // Result sheet: the length column off.
    answers.add(&DataDisplayDialog::staticMetaObject, [](QWidget *w) {
        QVERIFY(qobject_cast<DataDisplayDialog *>(w));
        child<QCheckBox>(w, "length_checkBox")->setChecked(false);
        child<QPushButton>(w, "OK_btn")->click();
    });
    child<QPushButton>(view, "dataDisplay_btn")->click();
    QTRY_COMPARE(answers.pending(), 0);
    // The same ModalAnswers object serves all the steps, so this one count covers every dialog
    // since the start of the test.
    QCOMPARE(answers.unexpected(), 0);
    // The length box controls column 2. Column 3 is checked too, to show that its neighbour stays
    // visible.
    QVERIFY(view->tableWidget()->isColumnHidden(2));
    QVERIFY(!view->tableWidget()->isColumnHidden(3));

    // The window is destroyed before the files are read again, so the values below must survive
    // its teardown too.
    window.reset();
    // What the next start reads: a store over the same files.
    SettingIni reread(SettingIni::dataFolder(), QCoreApplication::applicationDirPath());
    QCOMPARE(reread.getDrawProperties().value(int(DrawProperty::OtherSetAntialiasing)).toBool(), false);
    QCOMPARE(reread.getDrawProperties().value(int(DrawProperty::OtherSetAliasR)).toString(), QStringLiteral("Rad"));
    const QMap<int, QVariant> edge = reread.getEdgeDetectProperties();
    QCOMPARE(edge.value(int(EdgeDetectProperty::Mode)).toInt(), 4);
    QCOMPARE(edge.value(int(EdgeDetectProperty::MinInterval)).toInt(), 7);
    QCOMPARE(edge.value(int(EdgeDetectProperty::ColorDiffGrade)).toInt(), 5);
    QCOMPARE(edge.value(int(EdgeDetectProperty::Range)).toInt(), 15);
    QCOMPARE(edge.value(int(EdgeDetectProperty::LineSpotMethod)).toInt(), 0);
    QMap<QString, QVariant> common;
    reread.getCommonTools(common);
    QCOMPARE(common.value(QStringLiteral("drawCommonBtn1_btn")).toString(), QStringLiteral("drawArc"));
    // The sheet settings are keyed by the column numbers used on the table above: 2 is off, 3 is
    // still on.
    QCOMPARE(reread.getMeasurementSheetProperties().value(2).toBool(), false);
    QCOMPARE(reread.getMeasurementSheetProperties().value(3).toBool(), true);
}

QTEST_MAIN(MeasurePreferencesGuiTest)
#include "test_gui_measure_preferences.moc"
