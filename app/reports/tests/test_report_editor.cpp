// The report editor's slots, dates, keys and modified flag: slot indices
// from formats, slot grids and the group they replace, fitting pictures
// into slot boxes, resizing, dropping and pasting slots, the Delete key at
// a cell's edge, the table menu and the edit-mode tracking.
#include "reports/ReportEditor.h"

#include "foundation/TranslationManager.h"

#include <QClipboard>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

namespace {

// charFormat() describes the character before the cursor, so the image at position is read from
// position + 1. The cast serves QTextCursor's constructor; nothing is changed through it.
QTextImageFormat imageFormat(const QTextDocument *document, int position)
{
    QTextCursor cursor(const_cast<QTextDocument *>(document));
    cursor.setPosition(position + 1);
    return cursor.charFormat().toImageFormat();
}

// Positions of the image characters of the document, in order.
QList<int> imagePositions(const QTextDocument *document)
{
    QList<int> positions;
    // Neighbouring images with equal formats can share one fragment, so the inner loop adds a
    // position for each character, not one per fragment. Walking the blocks in order keeps the
    // list sorted.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                for (int k = 0; k < it.fragment().length(); ++k)
                    positions.append(it.fragment().position() + k);
    return positions;
}

QImage resource(const ReportEditor &editor, const QString &name)
{
    return editor.document()->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
}

QImage filled(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    return image;
}

// Adds a second occurrence of a slot with its own box at the end.
void appendOccurrence(ReportEditor &editor, int index, double boxWidth, double boxHeight)
{
    // Writing the format by hand repeats the index as given, where a paste would renumber it, as
    // pastedSlotIsRenumbered() shows. Width and height are the shown size; the box properties are
    // the space a picture is fitted into.
    QTextCursor cursor(editor.document());
    cursor.movePosition(QTextCursor::End);
    QTextImageFormat format;
    format.setName(ReportEditor::slotName(index));
    format.setWidth(boxWidth);
    format.setHeight(boxHeight);
    format.setProperty(ReportEditor::SlotIndexProperty, index);
    format.setProperty(ReportEditor::SlotBoxWidthProperty, boxWidth);
    format.setProperty(ReportEditor::SlotBoxHeightProperty, boxHeight);
    cursor.insertText(QStringLiteral(" text "));
    cursor.insertImage(format);
}

// The document owns the table, so the pointer is good until the table or the editor goes. The
// border matters in tableMenuEntries(): the table submenu is disabled at border 0 and enabled at
// 1.
QTextTable *insertTable(ReportEditor &editor, int rows, int columns, double border)
{
    QTextTableFormat format;
    format.setBorder(border);
    QTextCursor cursor(editor.document());
    cursor.movePosition(QTextCursor::End);
    return cursor.insertTable(rows, columns, format);
}

// An editor whose text is as wide as the report page, without showing it.
void pageWidth(ReportEditor &editor)
{
    editor.document()->setTextWidth(595);
}

} // namespace

// Qt Test runs the private slots in declaration order and calls a function ending in _data first
// to fill the rows of its namesake. Nothing carries over between the tests but the loaded
// translation and the clipboard.
class ReportEditorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void slotIndexOfFormat_data();
    void slotIndexOfFormat();
    void slotGridAndTheGroupItReplaces();
    void slotGridsOutOfRangeChangeNothing();
    void slotWidthFollowsTheTextWidth();
    void pictureFitsEveryOccurrenceBox();
    void resizeLimitsTheBox_data();
    void resizeLimitsTheBox();
    void dropGoesToTheNearestSlot();
    void dragEnterTakesImageFilesOnly_data();
    void dragEnterTakesImageFilesOnly();
    void pastedSlotIsRenumbered();
    void datePartsAreFilled();
    void deleteAtACellEdge();
    void tableMenuEntries();
    void editModeTracksChanges();
};

void ReportEditorTest::initTestCase()
{
    // Later tests look up menu entries by their English labels. A failure here keeps Qt Test from
    // running the other functions.
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
}

void ReportEditorTest::slotIndexOfFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("property");
    QTest::addColumn<int>("expected");
    // A property of -1 means that the row sets none and the name decides: img_slot_7 gives 7. With
    // both present the property wins, so img_slot_9 with 3 gives 3. Names match by exact case.
    QTest::newRow("name only") << "img_slot_7" << -1 << 7;
    QTest::newRow("property wins") << "img_slot_9" << 3 << 3;
    QTest::newRow("no number") << "img_slot_x" << -1 << -1;
    QTest::newRow("upper case") << "IMG_SLOT_7" << -1 << -1;
    QTest::newRow("other image") << "photo.png" << -1 << -1;
}

void ReportEditorTest::slotIndexOfFormat()
{
    QFETCH(QString, name);
    QFETCH(int, property);
    QFETCH(int, expected);
    QTextImageFormat format;
    format.setName(name);
    if (property >= 0)
        format.setProperty(ReportEditor::SlotIndexProperty, property);
    QCOMPARE(ReportEditor::slotIndexOfFormat(format), expected);
    // The same property on a plain text format must not count: the format has to be an image
    // first.
    QTextCharFormat text;
    text.setProperty(ReportEditor::SlotIndexProperty, 2);
    QCOMPARE(ReportEditor::slotIndexOfFormat(text), -1);
}

void ReportEditorTest::slotGridAndTheGroupItReplaces()
{
    ReportEditor editor;
    editor.insertImageSlots(2, 3);
    QCOMPARE(editor.imageSlotIndices(), (QList<int>{0, 1, 2, 3, 4, 5}));
    QCOMPARE(editor.slotCount(), 6);
    // Each grid row is one block whose slots are joined by no-break spaces, two for three slots.
    // block.text() keeps U+00A0, which toPlainText() would turn into ordinary spaces.
    QCOMPARE(editor.document()->blockCount(), 2);
    for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next())
        QCOMPARE(block.text().count(QChar(0x00A0)), 2);
    QCOMPARE(resource(editor, QStringLiteral("img_slot_4")).size(), QSize(220, 165));

    // Slots 1 and 5 belong to the grid about to be replaced and 9 does not, so the entry for 9
    // survives. The new slot starts again at index 0, yet the slot count stays at 6.
    editor.setFilledSlots({{1, 10}, {5, 50}, {9, 90}});
    editor.insertImageSlots(1, 1);
    QCOMPARE(editor.imageSlotIndices(), QList<int>{0});
    QCOMPARE(editor.slotCount(), 6);
    QCOMPARE(editor.filledSlots().keys(), QList<int>{9});
}

void ReportEditorTest::slotGridsOutOfRangeChangeNothing()
{
    ReportEditor editor;
    editor.insertPlainText(QStringLiteral("x"));
    const QString before = editor.toHtml();
    // QSize holds columns as width and rows as height: 3 rows by 1 column, 1 by 5, 1 by 0 and 0 by
    // 1. Neighbouring tests show that 2 rows and 4 columns are accepted.
    for (const QSize grid : {QSize(1, 3), QSize(5, 1), QSize(0, 1), QSize(1, 0)}) {
        editor.insertImageSlots(grid.height(), grid.width());
        QCOMPARE(editor.toHtml(), before);
        QCOMPARE(editor.slotCount(), 0);
    }
}

void ReportEditorTest::slotWidthFollowsTheTextWidth()
{
    ReportEditor editor;
    // Changing the wrap mode lays the document out again, so it comes before the explicit text
    // width.
    editor.setLineWrapMode(QTextEdit::NoWrap);
    editor.document()->setDocumentMargin(0);
    editor.document()->setTextWidth(100);
    editor.insertImageSlots(1, 4);
    const QList<int> images = imagePositions(editor.document());
    QCOMPARE(images.size(), 4);
    const QTextImageFormat format = imageFormat(editor.document(), images.first());
    // Four slots of 22 take 88 of the 100 and leave 12 for three separators. The height keeps the
    // 220 to 165 shape: 22 * 165 / 220 = 16.5, rounded to 17.
    QCOMPARE(format.width(), 22.0);
    QCOMPARE(format.height(), 17.0);
}

void ReportEditorTest::pictureFitsEveryOccurrenceBox()
{
    ReportEditor editor;
    pageWidth(editor);
    editor.insertImageSlots(1, 1);
    appendOccurrence(editor, 0, 100, 100);
    editor.setSlotImage(filled(400, 100), 0);
    const QList<int> images = imagePositions(editor.document());
    QCOMPARE(images.size(), 2);
    const QTextImageFormat first = imageFormat(editor.document(), images.at(0));
    const QTextImageFormat second = imageFormat(editor.document(), images.at(1));
    // The smaller scale of the two sides wins. For 400 x 100 in a 220 x 165 box it is 220 / 400 =
    // 0.55, giving 220 x 55; in 100 x 100 it is 0.25, giving 100 x 25.
    QCOMPARE(QSizeF(first.width(), first.height()), QSizeF(220, 55));
    QCOMPARE(QSizeF(second.width(), second.height()), QSizeF(100, 25));
    // The box must keep its size although the picture is flatter, or the next picture would be
    // fitted into the shrunken space.
    QCOMPARE(second.doubleProperty(ReportEditor::SlotBoxWidthProperty), 100.0);
    QCOMPARE(resource(editor, QStringLiteral("img_slot_0_orig")).size(), QSize(400, 100));
    QCOMPARE(resource(editor, QStringLiteral("img_slot_0")).size(), QSize(220, 55));

    // Outside the slot count nothing changes.
    const QString before = editor.toHtml();
    editor.setSlotImage(filled(10, 10), 1);
    editor.setSlotImage(filled(10, 10), -1);
    QCOMPARE(editor.toHtml(), before);
}

void ReportEditorTest::resizeLimitsTheBox_data()
{
    QTest::addColumn<QSizeF>("box");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QSizeF>("expected");
    // Width and height are limited separately, so the proportions can change. 400 x 300 times 1.15
    // is 460 x 345, cut to 420 x 320; 130 x 95 divided by 1.15 is about 113 x 83, raised to 120 x
    // 90.
    QTest::newRow("enlarge to the upper limits") << QSizeF(400, 300) << 1.15 << QSizeF(420, 320);
    QTest::newRow("shrink to the lower limits") << QSizeF(130, 95) << 1 / 1.15 << QSizeF(120, 90);
    QTest::newRow("inside the limits") << QSizeF(200, 100) << 1.15 << QSizeF(230, 115);
}

void ReportEditorTest::resizeLimitsTheBox()
{
    QFETCH(QSizeF, box);
    QFETCH(double, factor);
    QFETCH(QSizeF, expected);
    ReportEditor editor;
    editor.insertImageSlots(1, 1);
    QTextCursor cursor(editor.document());
    const int position = imagePositions(editor.document()).first();
    // Selecting the one image character lets setCharFormat() replace just its format. Only the box
    // properties change, so the result shows that resizing starts from the box, not from the shown
    // size.
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    QTextImageFormat format = cursor.charFormat().toImageFormat();
    format.setProperty(ReportEditor::SlotBoxWidthProperty, box.width());
    format.setProperty(ReportEditor::SlotBoxHeightProperty, box.height());
    cursor.setCharFormat(format);

    QVERIFY(editor.resizeSlotImage(0, factor));
    const QTextImageFormat after = imageFormat(editor.document(), position);
    QCOMPARE(after.doubleProperty(ReportEditor::SlotBoxWidthProperty), expected.width());
    QCOMPARE(after.doubleProperty(ReportEditor::SlotBoxHeightProperty), expected.height());
    QVERIFY(!editor.resizeSlotImage(3, factor));
    QVERIFY(!editor.resizeSlotImage(0, 0));
    QVERIFY(!editor.resizeSlotImage(-1, factor));
}

void ReportEditorTest::dropGoesToTheNearestSlot()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("photo.png"));
    QVERIFY(filled(80, 60).save(file));
    ReportEditor editor;
    editor.resize(595, 842);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.insertImageSlots(1, 2);
    // Marks slot 1 as filled, so that the empty map at the end shows a manual drop taking its slot
    // out.
    editor.setFilledSlots({{1, 7}});
    QSignalSpy replaced(&editor, &ReportEditor::slotReplacedManually);

    // A point on the second slot's right half.
    const QList<int> images = imagePositions(editor.document());
    QTextCursor cursor(editor.document());
    cursor.setPosition(images.at(1));
    const QRect rect = editor.cursorRect(cursor);
    // The cursor rectangle before the image gives the slot's left edge, and 150 is past the middle
    // of a slot 220 wide. A text cursor looked up there would stand after the image, yet slot 1
    // must be found.
    const QPoint point(rect.left() + 150, rect.top() + 20);
    QCOMPARE(editor.slotNearest(point), 1);

    // The events keep a pointer to the mime data, so it has to outlive both.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(file)});
    // A drop reaches the widget that accepted the drag's entry.
    QDragEnterEvent enter(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.viewport(), &drop);
    QCOMPARE(resource(editor, QStringLiteral("img_slot_1_orig")).size(), QSize(80, 60));
    QCOMPARE(resource(editor, QStringLiteral("img_slot_0")).size(), QSize(220, 165));
    QCOMPARE(replaced.count(), 1);
    QCOMPARE(replaced.first().first().toInt(), 1);
    QVERIFY(editor.filledSlots().isEmpty());
}

void ReportEditorTest::dragEnterTakesImageFilesOnly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    // The test creates none of these files, so the ending of the name has to decide, whatever its
    // case.
    QTest::newRow("text file") << "notes.txt" << false;
    QTest::newRow("upper-case png") << "a.PNG" << true;
    QTest::newRow("tiff") << "b.tiff" << true;
}

void ReportEditorTest::dragEnterTakesImageFilesOnly()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    ReportEditor editor;
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/") + name)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    enter.setAccepted(false);
    QApplication::sendEvent(editor.viewport(), &enter);
    QCOMPARE(enter.isAccepted(), accepted);

    // A plain QTextEdit takes dragged text; this editor has to turn it down.
    QMimeData text;
    text.setText(QStringLiteral("dragged"));
    QDragEnterEvent textEnter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    textEnter.setAccepted(false);
    QApplication::sendEvent(editor.viewport(), &textEnter);
    QVERIFY(!textEnter.isAccepted());
}

void ReportEditorTest::pastedSlotIsRenumbered()
{
    ReportEditor editor;
    pageWidth(editor);
    editor.insertPlainText(QStringLiteral("a "));
    editor.insertImageSlots(1, 1);
    editor.insertPlainText(QStringLiteral(" b"));
    QTextCursor cursor(editor.document());
    const int image = imagePositions(editor.document()).first();
    // The selection is the image character alone and carries index 0. Pasted at the end it would
    // be a second slot 0, so the later one gets index 1 and the slot count rises to 2.
    cursor.setPosition(image);
    cursor.setPosition(image + 1, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
    editor.copy();
    cursor.movePosition(QTextCursor::End);
    editor.setTextCursor(cursor);
    editor.paste();
    QCOMPARE(editor.imageSlotIndices(), (QList<int>{0, 1}));
    QCOMPARE(editor.slotCount(), 2);
    const QList<int> images = imagePositions(editor.document());
    QCOMPARE(ReportEditor::slotIndexOfFormat(imageFormat(editor.document(), images.at(0))), 0);
    QCOMPARE(ReportEditor::slotIndexOfFormat(imageFormat(editor.document(), images.at(1))), 1);

    // Text without slots keeps every index.
    QApplication::clipboard()->setText(QStringLiteral("plain"));
    editor.paste();
    QCOMPARE(editor.imageSlotIndices(), (QList<int>{0, 1}));
    QCOMPARE(editor.slotCount(), 2);
}

void ReportEditorTest::datePartsAreFilled()
{
    ReportEditor editor;
    // Hour, minute and second are padded to two digits, and the letters match by exact case, so
    // {y} stays as typed.
    editor.insertPlainText(QStringLiteral("at {H}:{M}:{S} {y} "));
    editor.insertDatePlaceholder();
    editor.fillDatePlaceholdersAt(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 2)));
    QCOMPARE(editor.toPlainText(), QStringLiteral("at 09:07:02 {y} 2026/03/05 09:07:02"));
}

void ReportEditorTest::deleteAtACellEdge()
{
    struct Case {
        const char *name;
        int rows;
        int offset; // from the cell's first position; -1 = before its last character
        int rowsAfter;
        QString cellAfter;
    };
    // With abcde in the first cell, offset 2 stands before c and leaves abde. Offset -1 stands
    // between d and e, where Delete removes the row instead of the e. The next row then moves up,
    // so r2 is read.
    const Case cases[] = {
        {"start of a cell removes its row", 3, 0, 2, QStringLiteral("r2")},
        {"inside the cell deletes one character", 3, 2, 3, QStringLiteral("abde")},
        {"before the last character removes the row", 3, -1, 2, QStringLiteral("r2")},
        {"a one-row table is emptied", 1, 0, 1, QString()},
    };
    for (const Case &c : cases) {
        ReportEditor editor;
        QTextTable *table = insertTable(editor, c.rows, 2, 1);
        table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("abcde"));
        table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("x"));
        if (c.rows > 1)
            table->cellAt(1, 0).firstCursorPosition().insertText(QStringLiteral("r2"));
        const QTextTableCell cell = table->cellAt(0, 0);
        QTextCursor cursor(editor.document());
        cursor.setPosition(c.offset >= 0 ? cell.firstCursorPosition().position() + c.offset
                                         : cell.lastCursorPosition().position() - 1);
        editor.setTextCursor(cursor);
        QTest::keyClick(&editor, Qt::Key_Delete);
        // The table pointer is used after the key press. Removing its last row would delete a
        // QTextTable itself, so emptying the one-row table also keeps the pointer valid.
        QVERIFY2(table->rows() == c.rowsAfter, c.name);
        QTextCursor text = table->cellAt(0, 0).firstCursorPosition();
        text.setPosition(table->cellAt(0, 0).lastCursorPosition().position(), QTextCursor::KeepAnchor);
        QVERIFY2(text.selectedText() == c.cellAfter, c.name);
    }
}

void ReportEditorTest::tableMenuEntries()
{
    const auto tableMenu = [](QMenu *menu) -> QMenu * {
        for (QAction *action : menu->actions())
            if (action->menu())
                return action->menu();
        return nullptr;
    };
    const auto entry = [](QMenu *menu, const QString &text) -> QAction * {
        for (QAction *action : menu->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    };
    ReportEditor editor;
    editor.resize(595, 842);
    editor.show();
    QTextTable *plain = insertTable(editor, 1, 2, 0);
    QTextCursor inPlain = plain->cellAt(0, 0).firstCursorPosition();
    // The menu is built without being opened and is owned here, so sub must not be used after the
    // next reset().
    std::unique_ptr<QMenu> menu(editor.contextMenuAt(editor.cursorRect(inPlain).center()));
    QVERIFY(tableMenu(menu.get()));
    // On a borderless table the submenu is there but disabled. Copy is disabled because nothing is
    // selected, and Enlarge Image needs a slot under the point.
    QVERIFY(!tableMenu(menu.get())->isEnabled());
    QVERIFY(!entry(menu.get(), QStringLiteral("Copy"))->isEnabled());
    QVERIFY(!entry(menu.get(), QStringLiteral("Enlarge Image")));

    QTextCursor end(editor.document());
    end.movePosition(QTextCursor::End);
    end.insertBlock();
    QTextTable *bordered = insertTable(editor, 1, 2, 1);
    QTextCursor inBordered = bordered->cellAt(0, 1).firstCursorPosition();
    menu.reset(editor.contextMenuAt(editor.cursorRect(inBordered).center()));
    QMenu *sub = tableMenu(menu.get());
    QVERIFY(sub->isEnabled());
    // One row cannot be deleted from a one-row table, while two columns leave one to spare.
    QVERIFY(!entry(sub, QStringLiteral("Delete Row"))->isEnabled());
    QVERIFY(entry(sub, QStringLiteral("Delete Column"))->isEnabled());
    entry(sub, QStringLiteral("Insert Row Below"))->trigger();
    QCOMPARE(bordered->rows(), 2);
    entry(sub, QStringLiteral("Insert Column Left"))->trigger();
    QCOMPARE(bordered->columns(), 3);
    // A new column must renew the width constraints too: three columns need three entries, the
    // first being a third of 100.
    QCOMPARE(bordered->format().columnWidthConstraints().size(), 3);
    QCOMPARE(bordered->format().columnWidthConstraints().first().rawValue(), 100.0 / 3);

    editor.insertImageSlots(1, 1);
    const int image = imagePositions(editor.document()).first();
    QTextCursor onSlot(editor.document());
    onSlot.setPosition(image);
    // The cursor rectangle sits on the slot's left edge; three pixels further right the point lies
    // inside the image.
    menu.reset(editor.contextMenuAt(editor.cursorRect(onSlot).center() + QPoint(3, 0)));
    QVERIFY(entry(menu.get(), QStringLiteral("Enlarge Image")));
    QVERIFY(entry(menu.get(), QStringLiteral("Shrink Image")));
}

void ReportEditorTest::editModeTracksChanges()
{
    ReportEditor editor;
    QSignalSpy modified(&editor, &ReportEditor::signalModifiedChanged);
    editor.insertPlainText(QStringLiteral("outside edit mode"));
    QCOMPARE(modified.count(), 0);
    editor.setEditMode(true);
    editor.insertPlainText(QStringLiteral("a"));
    editor.insertPlainText(QStringLiteral("b"));
    // The signal marks a change of the flag, not each edit, so two insertions send it once.
    // takeFirst() then empties the spy for the next count.
    QCOMPARE(modified.count(), 1);
    QCOMPARE(modified.takeFirst().first().toBool(), true);
    QVERIFY(editor.isModified());
    // Leaving edit mode clears the flag and sends false; the second call finds nothing to change
    // and stays silent.
    editor.setEditMode(false);
    editor.setEditMode(false);
    QCOMPARE(modified.count(), 1);
    QCOMPARE(modified.takeFirst().first().toBool(), false);
    QVERIFY(!editor.isModified());
}

// Creates the application object that widgets need. The moc output is included below because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(ReportEditorTest)
#include "test_report_editor.moc"
