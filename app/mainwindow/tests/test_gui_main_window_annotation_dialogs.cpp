// The annotation dialogs reached through the real main window (fresh home):
// each opens from its button on the annotation or measurement page, or from
// a double-click on a grid line, and OK restyles the shapes of the open tab
// while Cancel leaves them alone.
#include "mainwindow/MainWindow2.h"

#include "dialogs/DrawChangeDialog.h"
#include "dialogs/GridlinesSetDialog.h"
#include "dialogs/LinePropertySetDialog.h"
#include "dialogs/LineStyleCombobox.h"
#include "dialogs/MarkerPropertySetDialog.h"
#include "dialogs/MarkingSetDialog.h"
#include "dialogs/TextPropertySetDialog.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/LabelWidget.h"
#include "mainwindow/MainWindow2Ui.h"
#include "measure/MeasureWidget.h"
#include "scene/MainScene.h"
#include "shapes/CrossShapeMarkerGroup.h"
#include "shapes/GraphicsCross.h"
#include "shapes/GraphicsGridLine.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsItemFactory.h"
#include "shapes/GraphicsLTextItem.h"
#include "view/VideoWidget.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGraphicsSceneMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include "testsupport/ModalAnswers.h"

#include <memory>

namespace {

// Builds a finished shape without mouse input and returns it so the test can watch its pen. Points
// are fed only until the shape reports itself complete, so a caller may pass more than a type
// needs: three points given to a type that is complete after two leave the third unused. The type
// must be one the factory can create, since the result is used at once.
GraphicsItemBase *placeShape(VideoWidget *view, int type, const QList<QPointF> &points)
{
    GraphicsItemBase *shape = createGraphicsItem(type, view->scene());
    for (const QPointF &p : points) {
        if (shape->isComplete())
            break;
        shape->addPoint(p, 0.0);
    }
    shape->updateGeometry();
    shape->setDrawingFinished(true);
    view->scene()->addShape(shape, false);
    return shape;
}

// Looks a widget up by object name anywhere below w. The lookup gives null when either the name or
// the type T does not match, and callers use the result directly, so renaming a widget in a form
// means changing the string here too.
template <typename T = QWidget> T *child(QWidget *w, const char *name)
{
    return w->findChild<T *>(QLatin1String(name));
}

// Makes the answer for a colour dialog. The colour is captured by value because callers pass
// temporaries and the handler runs later, when the dialog opens. A failed QVERIFY leaves only this
// lambda, not the test that registered it.
ModalAnswers::Handler pickColor(const QColor &color)
{
    return [color](QWidget *w) {
        auto *dialog = qobject_cast<QColorDialog *>(w);
        QVERIFY(dialog);
        dialog->setCurrentColor(color);
        dialog->accept();
    };
}

} // namespace

// One window, one tab and one scene serve the whole run, so shapes and settings changed by one
// test are still there for the next. Each test therefore either places its own shape or states the
// starting value it counts on.
class MainWindowAnnotationDialogsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void markingPensReachTheMarks_data();
    void markingPensReachTheMarks();
    void textLookReachesTheTextMark();
    void crossMarkerFollowsItsDialog();
    void gridDialogRebuildsTheGrid();
    // Must stay declared after gridDialogRebuildsTheGrid: Qt Test runs the slots in declaration
    // order, and this one uses the grid which that test switched on instead of switching it on
    // itself.
    void doubleClickedGridLineOpensItsDialog();
    void calibrationLineDialogFromTheMeasurePage();

private:
    VideoWidget *view() const;
    QPushButton *labelButton(const char *name) const;

    std::unique_ptr<MainWindow2> m_window;
    // Not deleted by the test and not to be used once m_window has been reset.
    VideoWidget *m_view = nullptr;
};

// Order matters here: language, memory probe and pens are set before the window is constructed,
// and the tab is added after it is shown. If a check in this function fails, Qt Test skips the
// test functions.
void MainWindowAnnotationDialogsTest::initTestCase()
{
    // The English texts are needed because a later test compares a dialog title with the word
    // "Attribute".
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    // A fixed figure keeps the run independent of the machine's real memory. 4096 << 20 is
    // 4,294,967,296 bytes, or 4 GiB, which does not fit a 32-bit int, hence the cast before the
    // shift.
    MainWindow2::setMemoryProbe([] { return qint64(4096) << 20; });
    // Known pens before the window reads them: every choice below differs.
    SettingIni *s = SettingIni::instance();
    // Red is the baseline that the mark and text tests compare against before they open a dialog.
    for (int key : {652, 655, 658, 625, 634, 682, 686})
        s->setDrawProperty(DrawProperty(key), QColor(255, 0, 0));
    for (int key : {651, 654, 657, 633})
        s->setDrawProperty(DrawProperty(key), 1);
    s->setDrawProperty(DrawProperty(624), 0);
    s->setDrawProperty(DrawProperty(683), false);
    s->setDrawProperty(DrawProperty(635), 2);
    m_window = std::make_unique<MainWindow2>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_view = new VideoWidget(m_window->videoTabWidget(), false);
    QVERIFY(m_window->addViewTab(m_view, QStringLiteral("a.png"), MainWindow2::ImageTabKind));
    QPixmap picture(800, 600);
    picture.fill(Qt::darkGray);
    m_view->setImage(picture, true);
    m_view->loadImageMetadata();
}

// Destroys the window while the application object still exists; widgets must not outlive it.
void MainWindowAnnotationDialogsTest::cleanupTestCase() { m_window.reset(); }

VideoWidget *MainWindowAnnotationDialogsTest::view() const { return m_view; }

QPushButton *MainWindowAnnotationDialogsTest::labelButton(const char *name) const
{
    return child<QPushButton>(m_window->labelPage(), name);
}

// The prefix is joined with fixed endings to form object names: "rect" gives "rectColor_tBtn" and
// "rectStylePic_comboBox". The page button is clicked first in the dialog to bring up the controls
// for that type.
void MainWindowAnnotationDialogsTest::markingPensReachTheMarks_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("pageButton");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("rectangle mark") << 41 << "rectSet_btn" << "rect";
    QTest::newRow("circle mark") << 42 << "circleSet_btn" << "circle";
    QTest::newRow("arrow mark") << 43 << "arrowSet_btn" << "arrow";
}

void MainWindowAnnotationDialogsTest::markingPensReachTheMarks()
{
    QFETCH(int, type);
    QFETCH(QString, pageButton);
    QFETCH(QString, prefix);
    GraphicsItemBase *mark = placeShape(view(), type, {{100, 100}, {300, 200}, {350, 250}});
    const QColor before = mark->linePen().color();
    // Also guards the rows against each other: the circle can still start red only if the
    // rectangle row's OK did not spill its green into the circle's pen.
    QCOMPARE(before, QColor(255, 0, 0));
    const QColor chosen(10, 160, 20);
    const QByteArray colorName = (prefix + QStringLiteral("Color_tBtn")).toLatin1();
    const QByteArray styleName = (prefix + QStringLiteral("StylePic_comboBox")).toLatin1();

    // Cancel after choosing a colour: the mark keeps its pen.
    {
        ModalAnswers answers;
        // Capturing by reference is fine because the handler runs inside the click() below, while
        // these locals are alive. Both answers have to be registered before that click, as the
        // colour dialog opens from within the marking dialog.
        answers.add(&MarkingSetDialog::staticMetaObject, [&](QWidget *w) {
            QVERIFY(qobject_cast<MarkingSetDialog *>(w));
            child<QPushButton>(w, pageButton.toLatin1())->click();
            child<QToolButton>(w, colorName)->click();
            child<QPushButton>(w, "Cancel_btn")->click();
        });
        answers.add(&QColorDialog::staticMetaObject, pickColor(chosen));
        labelButton("markSet_btn")->click();
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(answers.unexpected(), 0);
        QCOMPARE(mark->linePen().color(), before);
    }
    // The second pass makes the same colour choice but ends with OK, so the only thing that
    // explains a different outcome is the button. The style is added to show that more than the
    // colour is carried over.
    ModalAnswers answers;
    answers.add(&MarkingSetDialog::staticMetaObject, [&](QWidget *w) {
        child<QPushButton>(w, pageButton.toLatin1())->click();
        child<QToolButton>(w, colorName)->click();
        child<LineStyleCombobox>(w, styleName)->setPenStyle(Qt::DotLine);
        child<QPushButton>(w, "OK_btn")->click();
    });
    answers.add(&QColorDialog::staticMetaObject, pickColor(chosen));
    labelButton("markSet_btn")->click();
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(mark->linePen().color(), chosen);
    QCOMPARE(mark->linePen().style(), Qt::DotLine);
}

void MainWindowAnnotationDialogsTest::textLookReachesTheTextMark()
{
    GraphicsItemBase *text = placeShape(view(), 34, {{400, 300}, {450, 350}});
    const QColor before = text->textColor();
    QCOMPARE(before, QColor(255, 0, 0));
    const QColor chosen(0, 0, 255);
    {
        ModalAnswers answers;
        answers.add(&TextPropertySetDialog::staticMetaObject, [](QWidget *w) {
            QVERIFY(qobject_cast<TextPropertySetDialog *>(w));
            child<QToolButton>(w, "fontColor_tBtn")->click();
            child<QPushButton>(w, "Cancel_btn")->click();
        });
        answers.add(&QColorDialog::staticMetaObject, pickColor(chosen));
        labelButton("textSet_btn")->click();
        QCOMPARE(answers.pending(), 0);
    }
    // Blue was already accepted in the colour dialog, so an unchanged colour shows that Cancel on
    // the outer dialog discards it.
    QCOMPARE(text->textColor(), before);
    ModalAnswers answers;
    answers.add(&TextPropertySetDialog::staticMetaObject, [](QWidget *w) {
        child<QToolButton>(w, "fontColor_tBtn")->click();
        child<QToolButton>(w, "lineColor_tBtn")->click();
        // setChecked rather than click, so the result does not depend on how the box starts.
        child<QCheckBox>(w, "showPoint_checkBox")->setChecked(true);
        child<QPushButton>(w, "OK_btn")->click();
    });
    // The two colour answers are queued in the order the buttons are clicked: blue for the font,
    // then green for the line. Swapping either pair would make the comparisons below fail.
    answers.add(&QColorDialog::staticMetaObject, pickColor(chosen));
    answers.add(&QColorDialog::staticMetaObject, pickColor(QColor(0, 120, 0)));
    labelButton("textSet_btn")->click();
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(text->textColor(), chosen);
    QCOMPARE(text->linePen().color(), QColor(0, 120, 0));
    auto *lText = dynamic_cast<GraphicsLTextItem *>(text);
    QVERIFY(lText);
    QVERIFY(lText->showPoint());
}

void MainWindowAnnotationDialogsTest::crossMarkerFollowsItsDialog()
{
    auto *show = child<QCheckBox>(m_window->labelPage(), "showCross_checkBox");
    // click() toggles, so this relies on the cross being hidden at the start; the marker is
    // fetched only afterwards.
    show->click();
    CrossShapeMarkerGroup *marker = view()->scene()->crossMarker();
    QVERIFY(marker);
    const qreal rotation = marker->group()->rotation();
    // QCOMPARE on floating-point values is relative, so against 0.0 it accepts only an exact zero.
    QCOMPARE(rotation, 0.0);
    {
        ModalAnswers answers;
        answers.add(&MarkerPropertySetDialog::staticMetaObject, [](QWidget *w) {
            QVERIFY(qobject_cast<MarkerPropertySetDialog *>(w));
            child<QComboBox>(w, "type_comboBox")->setCurrentIndex(0);
            child<QSpinBox>(w, "rotare_spinBox")->setValue(77);
            child<QPushButton>(w, "Cancel_btn")->click();
        });
        labelButton("crossLineSet_btn")->click();
        QCOMPARE(answers.pending(), 0);
    }
    // The same marker pointer is read before and after both dialogs, so the dialog has to change
    // the marker in place.
    QCOMPARE(marker->group()->rotation(), rotation);
    ModalAnswers answers;
    answers.add(&MarkerPropertySetDialog::staticMetaObject, [](QWidget *w) {
        child<QComboBox>(w, "type_comboBox")->setCurrentIndex(0);
        child<QSpinBox>(w, "rotare_spinBox")->setValue(77);
        child<QToolButton>(w, "lineColor_tBtn")->click();
        child<QPushButton>(w, "OK_btn")->click();
    });
    answers.add(&QColorDialog::staticMetaObject, pickColor(QColor(0, 200, 200)));
    labelButton("crossLineSet_btn")->click();
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(marker->group()->rotation(), 77.0);
    QCOMPARE(marker->horizontalLine()->pen().color(), QColor(0, 200, 200));
}

void MainWindowAnnotationDialogsTest::gridDialogRebuildsTheGrid()
{
    child<QCheckBox>(m_window->labelPage(), "showGridlines_checkBox")->click();
    GraphicsGridLine *grid = view()->scene()->gridLine();
    QVERIFY(grid);
    const int rows = grid->rowCount();
    QCOMPARE(rows, 2);
    {
        ModalAnswers answers;
        answers.add(&GridlinesSetDialog::staticMetaObject, [](QWidget *w) {
            QVERIFY(qobject_cast<GridlinesSetDialog *>(w));
            // setCurrentText on a combo box that is not editable does nothing when the text is not
            // in its list, so the numbers used here must be offered entries. 7 differs from the
            // starting 2, so a change leaking through Cancel would show.
            child<QComboBox>(w, "gridlinesHLine_comboBox")->setCurrentText(QStringLiteral("7"));
            child<QPushButton>(w, "Cancel_btn")->click();
        });
        labelButton("gridlinesSet_btn")->click();
        QCOMPARE(answers.pending(), 0);
    }
    QCOMPARE(grid->rowCount(), rows);
    const int wanted = 5;
    ModalAnswers answers;
    answers.add(&GridlinesSetDialog::staticMetaObject, [wanted](QWidget *w) {
        child<QComboBox>(w, "gridlinesHLine_comboBox")->setCurrentText(QString::number(wanted));
        child<QComboBox>(w, "gridlinesVLine_comboBox")->setCurrentText(QStringLiteral("3"));
        child<LineStyleCombobox>(w, "gridlinesStylePic_comboBox")->setPenStyle(Qt::DashLine);
        child<QToolButton>(w, "gridlinesColor_tBtn")->click();
        child<QPushButton>(w, "OK_btn")->click();
    });
    answers.add(&QColorDialog::staticMetaObject, pickColor(QColor(250, 200, 0)));
    labelButton("gridlinesSet_btn")->click();
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(grid->rowCount(), wanted);
    QCOMPARE(grid->columnCount(), 3);
    // Counts visible lines rather than the length of the list, so lines that are kept but hidden
    // do not count towards the five.
    int shown = 0;
    for (GraphicsCross *line : grid->horizontalLines())
        shown += line->isVisible() ? 1 : 0;
    QCOMPARE(shown, wanted);
    QCOMPARE(grid->pen().color(), QColor(250, 200, 0));
    QCOMPARE(grid->pen().style(), Qt::DashLine);
    // first() must not be called on an empty list. The line's own pen is checked as well as the
    // grid's, to show that the colour reached what is drawn.
    QVERIFY(!grid->horizontalLines().isEmpty());
    QCOMPARE(grid->horizontalLines().first()->pen().color(), QColor(250, 200, 0));
}

void MainWindowAnnotationDialogsTest::doubleClickedGridLineOpensItsDialog()
{
    GraphicsGridLine *grid = view()->scene()->gridLine();
    QVERIFY(grid && !grid->horizontalLines().isEmpty());
    GraphicsCross *line = grid->horizontalLines().first();
    line->setFlag(QGraphicsItem::ItemIsMovable, true); // unlocked to start with
    MainScene *scene = view()->scene();
    scene->setDrawType(DrawSelect, true);
    scene->clearSelection();
    // The line is made the sole selected item before the double-click.
    line->setSelected(true);

    ModalAnswers answers;
    QString title;
    answers.add(&DrawChangeDialog::staticMetaObject, [&title](QWidget *w) {
        QVERIFY(qobject_cast<DrawChangeDialog *>(w));
        title = w->windowTitle();
        child<QSpinBox>(w, "spinBox_2")->setValue(6);
        // A click toggles the box, which is why the line was made movable above: from that known
        // state one click must end in a locked line. The dialog is then just closed, with no OK,
        // and the edits still have to hold.
        child<QCheckBox>(w, "checkBox")->click();
        w->close();
    });
    // The event goes straight to the scene, bypassing the view, so position and buttons are filled
    // in by hand.
    QGraphicsSceneMouseEvent click(QEvent::GraphicsSceneMouseDoubleClick);
    // Away from the vertical lines, which cross the middle.
    const QLineF along = line->line();
    // line() is in the item's own coordinates and needs mapping to the scene. pointAt(0.1) is a
    // tenth of the way along: on a line from x 0 to x 800 that is x 80.
    click.setScenePos(line->mapToScene(along.pointAt(0.1)));
    click.setButton(Qt::LeftButton);
    click.setButtons(Qt::LeftButton);
    QApplication::sendEvent(scene, &click);
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(title, QStringLiteral("Attribute"));
    QCOMPARE(line->pen().width(), 6);
    QVERIFY(!line->flags().testFlag(QGraphicsItem::ItemIsMovable));
}

void MainWindowAnnotationDialogsTest::calibrationLineDialogFromTheMeasurePage()
{
    // Starts from 2 so that the 6 expected at the end can only come from the dialog.
    SettingIni::instance()->setDrawProperty(DrawProperty::CalibrationLineWidth, 2);
    MeasureWidget *page = m_window->form()->mesurePage_widget;
    // Has to come before the button lookup, which searches the page's children.
    page->ensureForm();
    ModalAnswers answers;
    answers.add(&LinePropertySetDialog::staticMetaObject, [](QWidget *w) {
        QVERIFY(qobject_cast<LinePropertySetDialog *>(w));
        // The entry at index 5 stands for width 6, as the last comparison shows. That comparison
        // reads the open view's settings, not the stored ones, so it proves the choice reached the
        // tab.
        child<QComboBox>(w, "lineSize_comboBox")->setCurrentIndex(5);
        child<QPushButton>(w, "OK_btn")->click();
    });
    child<QPushButton>(page, "calibrationSetBtn_btn")->click();
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(view()->drawSettings().value(DrawProperty::CalibrationLineWidth).toInt(), 6);
}

QTEST_MAIN(MainWindowAnnotationDialogsTest)
#include "test_gui_main_window_annotation_dialogs.moc"
