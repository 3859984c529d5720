// The show-data box of the result table's item rows under Xvfb: drawn as
// the styled check-box cell of the table's rows (a picture of the table
// equals one with such cell widgets in place, in both themes and with the
// program's style sheet), a click on it shows or hides the shape without
// selecting the row, the space key toggles the box clicked last, a click
// beside it selects the row, and a disabled box (hidden layer) ignores
// clicks.
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include "foundation/SettingIni.h"
#include "foundation/Theme.h"
#include "foundation/TranslationManager.h"
#include "measure/ExpandableTableWidget.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsItemFactory.h"
#include "view/ResultTableController.h"
#include "view/VideoWidget.h"
#include "testsupport/EventWait.h"

namespace {

// A line shape put into the widget's scene, which gives it its row.
GraphicsItemBase *line(VideoWidget &widget, QPointF from, QPointF to)
{
    MainScene *scene = widget.scene();
    scene->setImageRect(0, 0, 400, 300);
    GraphicsItemBase *shape = createGraphicsItem(4, scene);
    shape->addPoint(from, 0.0);
    shape->setPointPos(shape->pointCount(), to);
    shape->updateGeometry();
    shape->setDrawingFinished(true);
    scene->addShape(shape, false);
    return shape;
}

// The cell the table's item rows showed in column 0: a transparent widget
// holding the box, left aligned, 30 pixels high, with this look.
QWidget *styledBoxCell(const QString &text, bool checked, bool enabled, bool white)
{
    const QString sheet =
        QStringLiteral("QCheckBox::indicator {                            width: 24px;                            "
                       "height: 24px;                            background-color: %1;                            "
                       "border: none;                             margin: 0px;                            padding: "
                       "3px;                            }                            QCheckBox::indicator:unchecked { "
                       "                                image: url(:/qss/blackIcon/hideData.svg);                  "
                       "           }                             QCheckBox::indicator:checked {                       "
                       "          image: url(:/qss/blackIcon/showData.svg);                             }")
            .arg(white ? QStringLiteral("rgb(195, 200, 205)") : QStringLiteral("rgb(39, 39, 39)"));
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *box = new QCheckBox(cell);
    box->setStyleSheet(sheet);
    box->setText(text);
    box->setChecked(checked);
    box->setFixedHeight(30);
    layout->addWidget(box, 0, Qt::AlignLeft);
    cell->setStyleSheet(QStringLiteral("QWidget{background-color: transparent;font-size:10pt}"));
    box->setEnabled(enabled);
    return cell;
}

// A tab with four lines in its table, shown and active.
struct Tab
{
    Tab()
    {
        widget.resize(900, 700);
        for (int i = 0; i < 4; ++i)
            shapes << line(widget, QPointF(20, 20 + 40 * i), QPointF(120 + 30 * i, 20 + 40 * i));
        widget.show();
        QApplication::setActiveWindow(&widget);
    }
    ExpandableTableWidget *table() { return widget.tableWidget(); }
    ResultTableController *results() { return widget.resultTable(); }
    int row(int shape) { return widget.findTableRowByItemId(shapes.at(shape)); }

    VideoWidget widget{nullptr, false};
    QList<GraphicsItemBase *> shapes;
};

} // namespace

class ShowDataBoxTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void drawnAsTheStyledBoxCell_data();
    void drawnAsTheStyledBoxCell();
    void clickShowsAndHidesWithoutSelecting();
    void spaceTogglesTheBoxClickedLast();
    void clickBesideOrOnDisabledBoxSelectsRow();
};

void ShowDataBoxTest::initTestCase()
{
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    SettingIni::instance()->setDrawProperty(DrawProperty::OtherSetShowLastOnly, false);
}

void ShowDataBoxTest::cleanup()
{
    CurrentThemeIndex = 0;
    qApp->setStyleSheet(QString());
}

void ShowDataBoxTest::drawnAsTheStyledBoxCell_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<QString>("programSheet"); // the application's style sheet, when given
    QTest::newRow("black, no program sheet") << 0 << QString();
    QTest::newRow("black program sheet") << 0 << QStringLiteral(":/qss/black.qss");
    QTest::newRow("white program sheet") << 1 << QStringLiteral(":/qss/white.qss");
}

void ShowDataBoxTest::drawnAsTheStyledBoxCell()
{
    QFETCH(int, theme);
    QFETCH(QString, programSheet);
    CurrentThemeIndex = theme;
    if (!programSheet.isEmpty())
        loadIconStyleSheet(programSheet);
    Tab tab;
    ExpandableTableWidget *table = tab.table();
    // One box unchecked, one disabled, one row selected under its box.
    tab.results()->setRowChecked(tab.row(1), false);
    table->setRowBoxEnabled(tab.row(2), false);
    table->selectRow(tab.row(3));
    table->horizontalScrollBar()->setValue(0);
    QTRY_VERIFY_WITH_TIMEOUT(table->isVisible(), kEventWaitMs);
    QCoreApplication::processEvents();
    const QImage painted = table->grab().toImage();

    // The same rows with the styled cells as widgets over empty cells.
    for (int i = 0; i < tab.shapes.size(); ++i) {
        const int row = tab.row(i);
        const QString text = table->rowBoxText(row);
        const bool checked = table->isRowBoxChecked(row);
        const bool enabled = table->isRowBoxEnabled(row);
        delete table->takeItem(row, 0);
        table->setCellWidget(row, 0, styledBoxCell(text, checked, enabled, theme == 1));
    }
    QVERIFY(table->selectionModel()->isRowSelected(tab.row(3), QModelIndex()));
    // Nothing else of the table's own shows on its cells.
    for (QWidget *child : table->viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isHidden() && !child->size().isEmpty())
            QVERIFY2(child->findChild<QCheckBox *>(), qPrintable(child->metaObject()->className()));
    }
    // The view places cell widgets in a later layout pass.
    QTRY_VERIFY_WITH_TIMEOUT(table->cellWidget(tab.row(3), 0)->isVisible(), kEventWaitMs);
    QCoreApplication::processEvents();
    const QImage withWidgets = table->grab().toImage();
    QCOMPARE(withWidgets, painted);
}

void ShowDataBoxTest::clickShowsAndHidesWithoutSelecting()
{
    Tab tab;
    ExpandableTableWidget *table = tab.table();
    const int row = tab.row(1);
    QSignalSpy toggled(table, &ExpandableTableWidget::rowBoxToggled);
    QSignalSpy selection(table, &QTableWidget::itemSelectionChanged);
    const QRect box = tab.results()->rowBoxRect(row);
    QVERIFY(!box.isEmpty());

    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    QVERIFY(!tab.results()->isRowChecked(row));
    QVERIFY(!tab.shapes.at(1)->isVisible());
    QVERIFY(tab.shapes.at(0)->isVisible() && tab.shapes.at(2)->isVisible());
    QCOMPARE(toggled.size(), 1);
    QCOMPARE(toggled.first(), (QList<QVariant>{row, false}));
    QVERIFY(table->selectedItems().isEmpty());
    QCOMPARE(selection.size(), 0);

    // Its left and right edges are the box too.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(box.left() + 1, box.center().y()));
    QVERIFY(tab.results()->isRowChecked(row));
    QVERIFY(tab.shapes.at(1)->isVisible());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(box.right() - 1, box.center().y()));
    QVERIFY(!tab.results()->isRowChecked(row));
    QVERIFY(table->selectedItems().isEmpty());

    // Pressed on the box and let go elsewhere: nothing toggles, nothing selected.
    QTest::mousePress(table->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    QTest::mouseMove(table->viewport(), box.center() + QPoint(0, 3 * box.height()));
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, Qt::NoModifier, box.center() + QPoint(0, 3 * box.height()));
    QVERIFY(!tab.results()->isRowChecked(row));
    QCOMPARE(toggled.size(), 3);
    QVERIFY(table->selectedItems().isEmpty());
}

void ShowDataBoxTest::spaceTogglesTheBoxClickedLast()
{
    Tab tab;
    ExpandableTableWidget *table = tab.table();
    const int first = tab.row(0);
    const int second = tab.row(2);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, tab.results()->rowBoxRect(first).center());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, tab.results()->rowBoxRect(second).center());
    QVERIFY(!tab.results()->isRowChecked(first) && !tab.results()->isRowChecked(second));
    // The clicked box took the keyboard, within the table.
    QWidget *focus = tab.widget.focusWidget();
    QVERIFY(focus && table->isAncestorOf(focus));
    QTest::keyClick(focus, Qt::Key_Space);
    QVERIFY(tab.results()->isRowChecked(second));
    QVERIFY(tab.shapes.at(2)->isVisible());
    QVERIFY(!tab.results()->isRowChecked(first));
    QVERIFY(!tab.shapes.at(0)->isVisible());
    QTest::keyClick(focus, Qt::Key_Space);
    QVERIFY(!tab.results()->isRowChecked(second));
    QVERIFY(!tab.shapes.at(2)->isVisible());
    QVERIFY(table->selectedItems().isEmpty());
}

void ShowDataBoxTest::clickBesideOrOnDisabledBoxSelectsRow()
{
    Tab tab;
    ExpandableTableWidget *table = tab.table();
    const int row = tab.row(1);
    const QRect box = tab.results()->rowBoxRect(row);
    const QRect cell = table->visualRect(table->model()->index(row, 0));
    QVERIFY(cell.right() > box.right() + 4);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(box.right() + 4, box.center().y()));
    QVERIFY(tab.results()->isRowChecked(row));
    QVERIFY(table->selectionModel()->isRowSelected(row, QModelIndex()));

    // A hidden layer's boxes are disabled: a click selects the row only.
    tab.widget.onSetLayerVisible(QStringLiteral("Layer 01"), false);
    QVERIFY(!table->isRowBoxEnabled(row));
    const int other = tab.row(2);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, tab.results()->rowBoxRect(other).center());
    QVERIFY(tab.results()->isRowChecked(other));
    QVERIFY(table->selectionModel()->isRowSelected(other, QModelIndex()));
}

QTEST_MAIN(ShowDataBoxTest)
#include "test_gui_show_data_box.moc"
