// A tab's layers, rows and undo stack: every undo command against the
// scene, the shape list, ids and counters, the result rows (layer, relative
// row, fold, show) and the bar buttons; who frees shapes taken out of the
// scene; and the layer and delete operations with their confirmations and
// notices answered here.
#include <QtTest>

#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "measure/ExpandableTableWidget.h"
#include "scene/MainScene.h"
#include "scene/MoveShapeCommand.h"
#include "view/RemoveLayerCommand.h"
#include "view/RemoveShapeCommand.h"
#include "view/RenameLayerCommand.h"
#include "view/AddLayerCommand.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsItemFactory.h"
#include "shapes/GraphicsText.h"
#include "view/ResultTableController.h"
#include "view/VideoWidget.h"
#include "testsupport/ModalAnswers.h"

#include <QCheckBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUndoStack>

#include <functional>
#include <memory>

namespace {

// Answers the modal boxes that open, one answer each, in order, each for
// the box that shows its text, and keeps the text every box showed. An
// answer is the text to enter (input dialogs) or the button text to press
// (message boxes); an empty answer cancels.
class BoxAnswers : public QObject
{
public:
    using Answer = QPair<QString, QString>; // the box's text, the answer
    // Polling starts at construction, so build the object before calling the operation that opens
    // a box. A modal box blocks its caller, and only the event loop the box runs lets this timer
    // fire and answer it.
    explicit BoxAnswers(QList<Answer> answers)
        : m_answers(std::move(answers))
    {
        connect(&m_timer, &QTimer::timeout, this, &BoxAnswers::poll);
        m_timer.start(5);
    }
    // The texts in the order in which the boxes were answered. A box with no matching answer is
    // not recorded.
    QStringList shown;
    // False after the operation means that an expected box did not open, or opened with another
    // text.
    bool allUsed() const { return m_answers.isEmpty(); }

private:
    // Runs on each timer tick and answers at most one box. An answer is used up only when a box
    // showing its text is found, so a box with other text stays open and the queue waits.
    void poll()
    {
        // With no answers left, a box is not dismissed, so an unexpected extra one keeps the
        // operation blocked instead of passing unnoticed.
        if (m_answers.isEmpty())
            return;
        for (QWidget *modal : shownModals()) {
            // A box just answered can still be listed on the next tick. Without the check against
            // m_last, two answers in a row for the same text could both go to the same box.
            if (modal == m_last || !modalShows(modal, m_answers.first().first))
                continue;
            m_last = modal;
            // The answer leaves the queue before the box is closed, so the next tick already looks
            // for the following one.
            const QString answer = m_answers.takeFirst().second;
            if (auto *input = qobject_cast<QInputDialog *>(modal)) {
                shown << input->labelText();
                input->setTextValue(answer);
                // Only a null string cancels here. A non-null empty string is entered as the text
                // and accepted.
                answer.isNull() ? input->reject() : input->accept();
            } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                shown << box->text();
                for (QAbstractButton *button : box->buttons()) {
                    // The comparison is exact, so the answer must be the full button text,
                    // including any mnemonic ampersand.
                    if (button->text() == answer) {
                        button->click();
                        return;
                    }
                }
                // Reached when no button has the answer's text, which includes the empty answer
                // that cancels.
                box->reject();
            }
            return;
        }
    }
    QList<Answer> m_answers;
    QTimer m_timer;
    // A QPointer, so it turns null when the box is destroyed. A plain pointer could match a later
    // box created at the same address, which would then never be answered.
    QPointer<QWidget> m_last;
};

// One image tab with shortcuts to its scene, results table and undo stack. Each test builds its
// own, so ids, layers and undo steps start afresh, and leaving the scope closes the tab.
struct Tab
{
    Tab()
        : widget(std::make_unique<VideoWidget>(nullptr, false))
        , scene(widget->scene())
        , table(widget->tableWidget())
        , stack(widget->undoStack())
    {
        // The picture's rectangle, which shapes are kept inside.
        scene->setImageRect(0, 0, 400, 300);
    }
    // A line drawn and finished as the line tool finishes it.
    GraphicsItemBase *line(const QPointF &a, const QPointF &b)
    {
        GraphicsItemBase *shape = createGraphicsItem(4, scene);
        shape->addPoint(a, 0.0);
        shape->setPointPos(2, b);
        shape->updatePointsAppearance(false);
        shape->updateGeometry();
        shape->setDrawingFinished(true);
        // Goes through the undo stack: the first shape on a fresh tab adds two steps, its layer
        // and itself, and a later one adds a single step. The shape joins the current layer, so
        // the order of line() and newLayer() calls decides the rows.
        scene->addShape(shape, false);
        // The caller does not own the shape. It can be destroyed when the undo stack drops the
        // command that holds it, so a test that outlives that moment needs a QPointer or a
        // destroyed signal.
        return shape;
    }
    QPushButton *button(const char *name) const
    {
        // Null when no button has that name, and the callers use the result without a check.
        return widget->findChild<QPushButton *>(QString::fromLatin1(name));
    }
    // Adds one undo step and makes the new layer current, so lines drawn next go under it.
    void newLayer(const QString &name) { stack->push(new AddLayerCommand(name, widget.get())); }
    void selectRows(const QList<int> &rows, int column = 1)
    {
        table->clearSelection();
        table->setSelectionMode(QAbstractItemView::MultiSelection);
        // A cell without an item has nothing to call setSelected on, so it is selected through its
        // model index instead.
        for (int row : rows)
            table->item(row, column) ? table->item(row, column)->setSelected(true)
                                     : table->selectionModel()->select(table->model()->index(row, column),
                                                                       QItemSelectionModel::Select);
    }
    // Each row as "L name" for a layer row or the shape id of an item row.
    QStringList rows() const
    {
        QStringList out;
        // Row 0 is the background, which is there even in an empty tab, so the listing starts at 1
        // and an empty result means a table with only that row.
        for (int row = 1; row < table->rowCount(); ++row) {
            if (table->isLayerRow(row))
                out << QStringLiteral("L ") + table->layerName(row);
            else
                out << QString::number(table->item(row, 1)->data(Qt::UserRole).toInt());
        }
        return out;
    }
    // Keeps the order of the scene's shape list, so comparing it also checks that an undo puts a
    // shape back in its old place and not at the end.
    QList<int> ids() const
    {
        QList<int> out;
        for (GraphicsItemBase *shape : scene->shapeList())
            out << shape->graphicsId();
        return out;
    }

    // Declared before the raw pointers because members are initialised in declaration order and
    // those three are fetched from it. They are valid only while it lives.
    std::unique_ptr<VideoWidget> widget;
    MainScene *scene;
    ExpandableTableWidget *table;
    QUndoStack *stack;
};

// The setting lives in a shared object and outlasts a test, which is why init() switches it on
// again before every test function and every data row.
void setDisplayPopup(bool on)
{
    SettingIni::instance()->setDrawProperty(DrawProperty::OtherSetDisplayPopup, on);
}

} // namespace

class LayersUndoTest : public QObject
{
    Q_OBJECT

private slots:
    // The tests compare layer names and box texts in English, so the language must be loaded
    // before the first tab is built. If this check fails, QtTest runs none of the test functions.
    void initTestCase() { QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml"))); }
    void init() { setDisplayPopup(true); }
    void addShapeUndoRedo();
    void pushAfterUndoDestroysShape();
    void moveCommands();
    void removeShapes();
    void removedSerialMarksRenumbered();
    void removeLayerUndo();
    void addAndRenameLayer();
    void ownership();
    void renameLayerDialog_data();
    void renameLayerDialog();
    void deleteOperations_data();
    void deleteOperations();
    void layerVisibility();
    void clearLayers();
};

// Walks the stack down and up again with three steps on it: the layer, shape 1 and shape 2. Rows,
// ids, the shape count and the two buttons are compared at the stops along the way.
void LayersUndoTest::addShapeUndoRedo()
{
    Tab tab;
    QSignalSpy modified(tab.widget.get(), &VideoWidget::modified);
    QVERIFY(!tab.button("undo_btn")->isEnabled());
    GraphicsItemBase *first = tab.line({10, 10}, {60, 10});
    // The first shape brings the first layer with it, one undo step each.
    QCOMPARE(tab.rows(), (QStringList{"L Layer 01", "1"}));
    QCOMPARE(tab.stack->count(), 2);
    QCOMPARE(tab.scene->shapeList().size(), 1);
    QCOMPARE(tab.scene->graphicCount(), 1);
    // Two steps were pushed but the signal came once. The second line below does not raise it
    // again either, since the tab already counts as modified.
    QCOMPARE(modified.size(), 1);
    QVERIFY(tab.button("undo_btn")->isEnabled());
    QVERIFY(!tab.button("redo_btn")->isEnabled());
    tab.line({10, 30}, {60, 30});
    QCOMPARE(modified.size(), 1);
    QCOMPARE(tab.rows(), (QStringList{"L Layer 01", "1", "2"}));
    QCOMPARE(tab.scene->graphicCount(), 2);

    // Undo the first shape's row position is kept for the redo.
    tab.stack->undo();
    // The two undos take out shape 2 and then shape 1. The layer has its own step, so its row
    // stays in the table.
    tab.stack->undo();
    QVERIFY(!first->QGraphicsItem::scene());
    QCOMPARE(tab.ids(), QList<int>{});
    QCOMPARE(tab.rows(), QStringList{"L Layer 01"});
    QCOMPARE(tab.scene->graphicCount(), 0);
    QVERIFY(tab.button("redo_btn")->isEnabled());
    tab.widget->on_redo_btn_clicked();
    // The very same object returns with its old id, because the undone command kept it alive
    // outside the scene.
    QCOMPARE(first->QGraphicsItem::scene(), tab.scene);
    QCOMPARE(first->graphicsId(), 1);
    QCOMPARE(tab.rows(), (QStringList{"L Layer 01", "1"}));
    QCOMPARE(tab.scene->graphicCount(), 1);
    tab.widget->on_redo_btn_clicked();
    QCOMPARE(tab.rows(), (QStringList{"L Layer 01", "1", "2"}));
    QVERIFY(!tab.button("redo_btn")->isEnabled());

    // Undoing everything leaves the background current.
    while (tab.stack->canUndo())
        tab.widget->on_undo_btn_clicked();
    QCOMPARE(tab.table->rowCount(), 1);
    QCOMPARE(tab.table->currentLayerName(), translated("id_background"));
    QVERIFY(!tab.button("undo_btn")->isEnabled());
    // The slot is called directly, so the disabled button does not stop it. With nothing left to
    // undo, the index must stay at 0.
    tab.widget->on_undo_btn_clicked();
    QCOMPARE(tab.stack->index(), 0);
}

// QUndoStack deletes the undone commands when a new one is pushed, and an undone add command owns
// its shape. After the undo the stack still has the layer step, so the second line replaces only
// the first line's add command.
void LayersUndoTest::pushAfterUndoDestroysShape()
{
    Tab tab;
    QPointer<GraphicsItemBase> first = tab.line({10, 10}, {60, 10});
    tab.stack->undo();
    QVERIFY(first);
    tab.line({10, 40}, {60, 40});
    QVERIFY(!first);
}

void LayersUndoTest::moveCommands()
{
    Tab tab;
    GraphicsItemBase *line = tab.line({10, 10}, {60, 10});
    GraphicsItemBase *other = tab.line({10, 50}, {60, 50});
    // The push finds the move done and does nothing.
    line->moveBy(5, 5);
    // QUndoStack::push calls redo() at once, although the drag has already moved the shape. The
    // first redo therefore has to be skipped: 10 + 5 gives 15, while applying the move twice would
    // give 20.
    emit tab.scene->itemMoved(line, QPointF(5, 5), QPointF(), -1, {});
    QCOMPARE(line->scenePointAt(0), QPointF(15, 15));
    tab.stack->undo();
    QCOMPARE(line->scenePointAt(0), QPointF(10, 10));
    tab.stack->redo();
    QCOMPARE(line->scenePointAt(0), QPointF(15, 15));

    // Only the label was dragged: undo restores its offset, not the shape.
    GraphicsText *label = line->label();
    const QPointF offset = label->offset();
    // The label is moved by hand first, as a drag would do, because the command expects to find
    // the move done when it is pushed.
    label->setOffset(offset + QPointF(7, 3));
    // Selected on purpose, so that the check after the undo shows that undoing clears the label's
    // selection.
    label->setSelected(true);
    auto *labelMove = new MoveShapeCommand(tab.scene, line, QPointF(), QPointF(7, 3), -1);
    QVERIFY(labelMove->isLabelOnly());
    tab.stack->push(labelMove);
    tab.stack->undo();
    QCOMPARE(label->offset(), offset);
    QVERIFY(!label->isSelected());
    QCOMPARE(line->scenePointAt(0), QPointF(15, 15));
    tab.stack->redo();
    QCOMPARE(label->offset(), offset + QPointF(7, 3));

    // Several shapes, one delta each.
    line->setSelected(true);
    other->setSelected(true);
    // The shapes are not really moved before this signal, so the undo subtracts each delta from
    // where they stand: (15, 15) - (1, 2) = (14, 13) and (10, 50) - (3, 4) = (7, 46).
    emit tab.scene->itemMoved(nullptr, QPointF(), QPointF(), -1, {{line, QPointF(1, 2)}, {other, QPointF(3, 4)}});
    tab.stack->undo();
    QCOMPARE(line->scenePointAt(0), QPointF(14, 13));
    QCOMPARE(other->scenePointAt(0), QPointF(7, 46));
}

void LayersUndoTest::removeShapes()
{
    Tab tab;
    for (int i = 0; i < 3; ++i)
        tab.line({10.0, 10.0 + 20 * i}, {60.0, 10.0 + 20 * i});
    // The list holds shape ids, not table rows. Id 2 is in row 3 here.
    tab.stack->push(new RemoveShapeCommand(tab.scene, {2}));
    QCOMPARE(tab.ids(), (QList<int>{1, 3}));
    QCOMPARE(tab.rows(), (QStringList{"L Layer 01", "1", "3"}));
    // Removing a single shape does not free its id: the counter stays at 4, so an undo cannot
    // bring back an id that a newer shape has taken.
    QCOMPARE(tab.scene->nextGraphicsId(), 4);
    tab.stack->undo();
    QCOMPARE(tab.ids(), (QList<int>{1, 2, 3}));
    QCOMPARE(tab.rows(), (QStringList{"L Layer 01", "1", "2", "3"}));

    // All shapes: the id counter starts again; undo restores it.
    tab.widget->delAllItem();
    QVERIFY(tab.ids().isEmpty());
    QCOMPARE(tab.rows(), QStringList{"L Layer 01"});
    QCOMPARE(tab.scene->nextGraphicsId(), 1);
    QCOMPARE(tab.scene->graphicCount(), 0);
    tab.stack->undo();
    QCOMPARE(tab.ids(), (QList<int>{1, 2, 3}));
    QCOMPARE(tab.scene->nextGraphicsId(), 4);
    QCOMPARE(tab.scene->graphicCount(), 3);
    // Had the undo left the counter at 1, this line would get the same id as the restored first
    // shape.
    QCOMPARE(tab.line({1, 1}, {9, 9})->graphicsId(), 4);
}

// Serial-number marks are numbered 1, 2, 3 ... in id order after a delete
// and after its undo; other shapes keep their numbers.
void LayersUndoTest::removedSerialMarksRenumbered()
{
    Tab tab;
    QList<GraphicsItemBase *> marks;
    for (int i = 0; i < 3; ++i) {
        GraphicsItemBase *mark = createGraphicsItem(36, tab.scene);
        mark->addPoint(QPointF(20.0 + 30 * i, 40.0), 0.0);
        mark->setDrawingFinished(true);
        tab.scene->addShape(mark, false);
        // Gives the marks 10, 20 and 30, so any renumbering shows.
        mark->setSerialNumber(10 * (i + 1)); // out of step on purpose
        marks << mark;
    }
    GraphicsItemBase *line = tab.line({10.0, 200.0}, {60.0, 200.0});
    line->setSerialNumber(42);
    // Also reads the mark that is out of the scene. Its pointer stays valid because the remove
    // command on the stack holds the shape.
    auto numbers = [&marks] {
        QList<int> out;
        for (GraphicsItemBase *mark : marks)
            out << mark->serialNumber();
        return out;
    };
    tab.stack->push(new RemoveShapeCommand(tab.scene, {marks[1]->graphicsId()}));
    QCOMPARE(numbers(), (QList<int>{1, 20, 2})); // the removed mark keeps its number
    tab.stack->undo();
    // The undo numbers the marks afresh and does not bring back 10, 20 and 30.
    QCOMPARE(numbers(), (QList<int>{1, 2, 3}));
    QCOMPARE(line->serialNumber(), 42);
}

// Rows before the removal: 0 background, 1 Layer 01, 2 id 1, 3 Layer 02, 4 id 2, 5 id 3, 6 Layer
// 03, 7 id 4. The undo must restore not only rows and shapes but also the fold, the visibility and
// the current layer.
void LayersUndoTest::removeLayerUndo()
{
    Tab tab;
    tab.line({10, 10}, {60, 10});
    tab.newLayer(QStringLiteral("Layer 02"));
    tab.line({10, 30}, {60, 30});
    tab.line({10, 50}, {60, 50});
    tab.newLayer(QStringLiteral("Layer 03"));
    tab.line({10, 70}, {60, 70});
    const QStringList all{"L Layer 01", "1", "L Layer 02", "2", "3", "L Layer 03", "4"};
    QCOMPARE(tab.rows(), all);
    // Layer 02 hidden and folded, Layer 03 current.
    tab.widget->onSetLayerVisible(QStringLiteral("Layer 02"), false);
    tab.table->onCellClicked(3, 0);
    QVERIFY(tab.table->isRowHidden(4));
    QVERIFY(!tab.scene->shapeList().at(1)->isVisible());

    // The command takes table rows of layers, here Layer 03 and Layer 02, and they need not be in
    // ascending order. Their shapes go with them. Since the current layer is among them, the
    // background becomes current.
    tab.stack->push(new RemoveLayerCommand({6, 3}, tab.scene, tab.widget.get()));
    QCOMPARE(tab.rows(), (QStringList{"L Layer 01", "1"}));
    QCOMPARE(tab.ids(), QList<int>{1});
    QCOMPARE(tab.table->currentLayerName(), translated("id_background"));
    QString current;
    QMap<QString, bool> layers;
    // The scene keeps its own map of layers beside the table, and both have to lose the removed
    // ones.
    tab.scene->layerState(current, layers);
    QCOMPARE(layers.keys(), QStringList{QStringLiteral("Layer 01")});

    tab.stack->undo();
    QCOMPARE(tab.rows(), all);
    QCOMPARE(tab.table->currentLayerName(), QStringLiteral("Layer 03"));
    QVERIFY(!tab.table->isLayerVisible(QStringLiteral("Layer 02")));
    QVERIFY(tab.table->isLayerVisible(QStringLiteral("Layer 03")));
    QVERIFY(!tab.table->isLayerExpanded(3));
    // Rows 4 and 5 are hidden by the fold of Layer 02, while row 7 belongs to Layer 03, which was
    // never folded.
    QVERIFY(tab.table->isRowHidden(4) && tab.table->isRowHidden(5) && !tab.table->isRowHidden(7));
    QCOMPARE(tab.scene->graphicCount(), 4);
    for (GraphicsItemBase *shape : tab.scene->shapeList())
        QCOMPARE(shape->isVisible(), shape->layerName() != QLatin1String("Layer 02"));
    tab.stack->redo();
    QCOMPARE(tab.rows(), (QStringList{"L Layer 01", "1"}));
}

void LayersUndoTest::addAndRenameLayer()
{
    Tab tab;
    tab.line({10, 10}, {60, 10});
    // The statistics are keyed by layer name, so a rename has to move the value 5 to the new key
    // and its undo has to move it back.
    tab.table->setLayerStatistics({{QStringLiteral("Layer 01"), 5}});
    tab.stack->push(new RenameLayerCommand(QStringLiteral("Layer 01"), QStringLiteral("Cells"), tab.scene,
                                           tab.widget.get()));
    QCOMPARE(tab.rows(), (QStringList{"L Cells", "1"}));
    QCOMPARE(tab.scene->shapeList().first()->layerName(), QStringLiteral("Cells"));
    QCOMPARE(tab.table->layerStatistics(), (QMap<QString, QVariant>{{QStringLiteral("Cells"), 5}}));
    tab.stack->undo();
    QCOMPARE(tab.rows(), (QStringList{"L Layer 01", "1"}));
    QCOMPARE(tab.table->item(1, 0)->toolTip(), QStringLiteral("Layer 01"));
    QCOMPARE(tab.scene->shapeList().first()->layerName(), QStringLiteral("Layer 01"));
    QCOMPARE(tab.table->layerStatistics(), (QMap<QString, QVariant>{{QStringLiteral("Layer 01"), 5}}));

    // A new layer goes last and becomes current; undo remembers its fold.
    tab.newLayer(QStringLiteral("Layer 02"));
    QCOMPARE(tab.table->currentLayerName(), QStringLiteral("Layer 02"));
    // Row 3 is Layer 02. Folding adds no undo step, so the undo that follows removes the layer
    // itself, and the redo must bring it back folded.
    tab.table->onCellClicked(3, 0);
    tab.stack->undo();
    QCOMPARE(tab.rows(), (QStringList{"L Layer 01", "1"}));
    tab.stack->redo();
    QVERIFY(!tab.table->isLayerExpanded(3));
}

// Counts destroyed signals. A shape in the scene goes with the tab, and a shape taken out goes
// with the command that holds it, so each must be freed by exactly one of them.
void LayersUndoTest::ownership()
{
    int destroyed = 0;
    auto track = [&destroyed](GraphicsItemBase *shape) {
        // The counter is captured by reference and has to outlive the tabs, because shapes are
        // still destroyed while a tab is closing. It is therefore declared outside both scopes.
        QObject::connect(shape, &QObject::destroyed, [&destroyed] { ++destroyed; });
        return shape;
    };
    {
        Tab tab;
        for (int i = 0; i < 3; ++i)
            track(tab.line({10.0, 10.0 + 20 * i}, {60.0, 10.0 + 20 * i}));
        tab.widget->delAllItem();
        // Clearing the stack deletes the remove command and with it the three shapes it holds,
        // while the tab is still open.
        tab.stack->clear();
        QCOMPARE(destroyed, 3);
    }
    destroyed = 0;
    {
        Tab tab;
        track(tab.line({10, 10}, {60, 10}));
        tab.newLayer(QStringLiteral("Layer 02"));
        track(tab.line({10, 30}, {60, 30}));
        track(tab.line({10, 50}, {60, 50}));
        tab.stack->undo(); // the third shape is out of the scene, held by its add command
        // Row 3 is Layer 02, which by now holds only the second shape. Pushing this deletes the
        // undone add command and the third shape with it. The other two shapes end up in the two
        // remove commands.
        tab.stack->push(new RemoveLayerCommand({3}, tab.scene, tab.widget.get()));
        tab.stack->push(new RemoveShapeCommand(tab.scene, {1}));
        QCOMPARE(destroyed, 1); // the push discarded the undone add
        QVERIFY(tab.scene->shapeList().isEmpty());
    }
    // Closing the tab freed every shape once, in and out of the scene.
    QCOMPARE(destroyed, 3);
}

// The name column is what layer row 1 must be called afterwards. "Layer 01" there means that
// nothing was renamed and no undo step may appear.
void LayersUndoTest::renameLayerDialog_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("name");
    // The background is refused before a name is asked for, so only the notice opens.
    QTest::newRow("background") << 0 << QString() << "This layer cannot be renamed!" << "Layer 01";
    QTest::newRow("same name") << 1 << "Layer 01" << "" << "Layer 01";
    QTest::newRow("cancelled") << 1 << QString() << "" << "Layer 01";
    QTest::newRow("blank") << 1 << "   " << "The input name is blank or all Spaces!" << "Layer 01";
    QTest::newRow("exists") << 1 << "Layer 02" << "The layer already exists!" << "Layer 01";
    // Layer 02 exists, yet "layer 02" is accepted: the check for an existing name is
    // case-sensitive.
    QTest::newRow("other case") << 1 << "layer 02" << "" << "layer 02";
    QTest::newRow("item row renames its layer") << 2 << "Cells" << "" << "Cells";
}

void LayersUndoTest::renameLayerDialog()
{
    QFETCH(int, row);
    QFETCH(QString, entered);
    QFETCH(QString, notice);
    QFETCH(QString, name);
    Tab tab;
    tab.line({10, 10}, {60, 10});
    tab.newLayer(QStringLiteral("Layer 02"));
    const int steps = tab.stack->count();
    tab.table->setCurrentCell(row, 0);
    QList<BoxAnswers::Answer> given;
    if (row != 0)
        given << BoxAnswers::Answer{QStringLiteral("Please enter a layer name"), entered};
    if (!notice.isEmpty())
        given << BoxAnswers::Answer{notice, QStringLiteral("OK")};
    // Has to exist before the slot is called, because the slot does not return until its boxes are
    // answered.
    BoxAnswers answers(given);
    tab.widget->on_modifyLayerName_btn_clicked();
    QCOMPARE(tab.table->layerName(1), name);
    // An accepted but unchanged name adds no step, just like a cancelled or refused one.
    QCOMPARE(tab.stack->count(), steps + (name != QLatin1String("Layer 01") ? 1 : 0));
    QStringList expected;
    if (row != 0)
        expected << QStringLiteral("Please enter a layer name");
    if (!notice.isEmpty())
        expected << notice;
    QCOMPARE(answers.shown, expected);
}

void LayersUndoTest::deleteOperations_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("popup");
    QTest::addColumn<QList<int>>("selectedRows");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QList<int>>("remaining");
    // These strings are compared exactly with the text the box showed, so they must match the
    // language file to the letter, spacing included.
    const QString selected = QStringLiteral("Are you sure you want to delete the selected graphics?");
    const QString all = QStringLiteral("Are you sure you want to delete all graphics?");
    const QString layer = QStringLiteral("Delete layer or not?");
    const QString under = QStringLiteral("Whether to delete all g raphics under the layer?");
    const QStringList yes{QStringLiteral("Yes")}, no{QStringLiteral("No")}, none;
    // Rows: 1 Layer 01, 2 id 1, 3 id 2, 4 Layer 02, 5 id 3.
    QTest::newRow("selected, yes") << "delItem" << true << QList<int>{2} << yes << selected << QList<int>{2, 3};
    QTest::newRow("selected, no") << "delItem" << true << QList<int>{2} << no << selected << QList<int>{1, 2, 3};
    // Rows 2 and 5 are ids 1 and 3, in different layers, so only id 2 remains.
    QTest::newRow("selected, no popup") << "delItem" << false << QList<int>{2, 5} << none << "" << QList<int>{2};
    // "delItem2" calls delItem() too, but with columns 0 and 1 of row 3 selected. The row must
    // count once, so only id 2 goes.
    QTest::newRow("two cells of a row") << "delItem2" << false << QList<int>{3} << none << "" << QList<int>{1, 3};
    // With no shape row selected, no question is asked, even though the popup setting is on.
    QTest::newRow("layer rows only") << "delItem" << true << QList<int>{1, 4} << none << "" << QList<int>{1, 2, 3};
    QTest::newRow("all, yes") << "delAll" << true << QList<int>{} << yes << all << QList<int>{};
    QTest::newRow("all, no") << "delAll" << true << QList<int>{} << no << all << QList<int>{1, 2, 3};
    QTest::newRow("all, no popup") << "delAll" << false << QList<int>{} << none << "" << QList<int>{};
    // The popup setting is off here and the question still comes, so it does not silence the layer
    // operations. Row 5 is a shape of Layer 02, and selecting it is enough to delete that whole
    // layer.
    QTest::newRow("layer, yes") << "deleteLayer" << false << QList<int>{5} << yes << layer << QList<int>{1, 2};
    QTest::newRow("layer, no") << "deleteLayer" << false << QList<int>{2} << no << layer << QList<int>{1, 2, 3};
    QTest::newRow("layer, background only") << "deleteLayer" << true << QList<int>{0} << none << ""
                                            << QList<int>{1, 2, 3};
    QTest::newRow("under layer, yes") << "underLayer" << false << QList<int>{1} << yes << under << QList<int>{3};
    QTest::newRow("under layer, no") << "underLayer" << false << QList<int>{5} << no << under
                                     << QList<int>{1, 2, 3};
}

void LayersUndoTest::deleteOperations()
{
    QFETCH(QString, operation);
    QFETCH(bool, popup);
    QFETCH(QList<int>, selectedRows);
    QFETCH(QStringList, answers);
    QFETCH(QString, question);
    QFETCH(QList<int>, remaining);
    setDisplayPopup(popup);
    Tab tab;
    tab.line({10, 10}, {60, 10});
    tab.line({10, 30}, {60, 30});
    tab.newLayer(QStringLiteral("Layer 02"));
    tab.line({10, 50}, {60, 50});
    tab.selectRows(selectedRows);
    if (operation == QLatin1String("delItem2"))
        tab.table->selectionModel()->select(tab.table->model()->index(selectedRows.first(), 0),
                                            QItemSelectionModel::Select);
    // When no answer is listed, none is prepared, so a question that opens anyway is not answered.
    BoxAnswers modal(answers.isEmpty() ? QList<BoxAnswers::Answer>()
                                       : QList<BoxAnswers::Answer>{{question, answers.first()}});
    if (operation.startsWith(QLatin1String("delItem")))
        tab.widget->delItem();
    else if (operation == QLatin1String("delAll"))
        tab.widget->on_delAll_btn_clicked();
    else if (operation == QLatin1String("deleteLayer"))
        tab.widget->on_deleteLayer_btn_clicked();
    else
        tab.widget->onDelGraphicsFromLayer();
    QCOMPARE(tab.ids(), remaining);
    QCOMPARE(modal.shown, question.isEmpty() ? QStringList() : QStringList{question});
    QVERIFY(modal.allUsed());
}

// A shape shows only while its layer is visible and its own row box is checked. Rows 2 and 3 are
// the first and second line, both in Layer 01.
void LayersUndoTest::layerVisibility()
{
    Tab tab;
    GraphicsItemBase *first = tab.line({10, 10}, {60, 10});
    GraphicsItemBase *second = tab.line({10, 30}, {60, 30});
    tab.newLayer(QStringLiteral("Layer 02"));
    ResultTableController *results = ResultTableController::of(tab.widget.get());
    results->setRowChecked(3, false);
    QVERIFY(!second->isVisible());
    tab.widget->onSetLayerVisible(QStringLiteral("Layer 01"), false);
    QVERIFY(!first->isVisible());
    // Hiding the layer disables the row boxes but keeps their checks, which is why the second line
    // stays hidden once the layer is shown again.
    QVERIFY(!tab.table->isRowBoxEnabled(2) && !tab.table->isRowBoxEnabled(3));
    QVERIFY(!tab.table->isLayerVisible(QStringLiteral("Layer 01")));
    QString current;
    QMap<QString, bool> layers;
    tab.scene->layerState(current, layers);
    QCOMPARE(layers.value(QStringLiteral("Layer 01")), false);
    tab.widget->onSetLayerVisible(QStringLiteral("Layer 01"), true);
    QVERIFY(first->isVisible());
    QVERIFY(!second->isVisible());
    QVERIFY(tab.table->isRowBoxEnabled(2) && tab.table->isRowBoxEnabled(3));
}

void LayersUndoTest::clearLayers()
{
    Tab tab;
    tab.line({10, 10}, {60, 10});
    tab.newLayer(QStringLiteral("Layer 02"));
    {
        BoxAnswers modal({{QStringLiteral("Whether to delete all layers?"), QStringLiteral("No")}});
        QVERIFY(!tab.widget->confirmClearLayers());
        QCOMPARE(modal.shown, QStringList{QStringLiteral("Whether to delete all layers?")});
    }
    // Background, Layer 01, its line and Layer 02: the answer No left all of them.
    QCOMPARE(tab.table->rowCount(), 4);
    setDisplayPopup(false);
    BoxAnswers modal({{QStringLiteral("Whether to delete all layers?"), QStringLiteral("Yes")}});
    QVERIFY(tab.widget->confirmClearLayers());
    QCOMPARE(tab.table->rowCount(), 1);
    QVERIFY(tab.scene->shapeList().isEmpty());
    // Clearing the layers empties the undo stack as well, so it cannot be undone, and the undo
    // slot called next changes nothing.
    QCOMPARE(tab.stack->count(), 0);
    tab.widget->on_undo_btn_clicked();
    QVERIFY(tab.scene->shapeList().isEmpty());
    QCOMPARE(tab.table->rowCount(), 1);
}

QTEST_MAIN(LayersUndoTest)
#include "test_gui_layers_undo.moc"
