// The report editor's input: keys (Delete at a cell's edge, typing in the
// measurement table), input methods and focus, the context menu with its
// slot and table entries, dropping image files onto slots and pasting.
#include "reports/ReportEditor.h"

#include "foundation/TranslationManager.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

// Judges by the suffix alone, ignoring case, without opening the file: "Scan.TIFF" passes, a web
// address ending in ".png" does not.
bool isImageFile(const QUrl &url)
{
    if (!url.isLocalFile())
        return false;
    static const QStringList suffixes = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                         QStringLiteral("bmp"), QStringLiteral("tif"), QStringLiteral("tiff")};
    return suffixes.contains(QFileInfo(url.toLocalFile()).suffix().toLower());
}

} // namespace

void ReportEditor::refreshInputMethod()
{
    updateMicroFocus();
    if (QInputMethod *method = QGuiApplication::inputMethod())
        method->update(Qt::ImQueryAll);
}

// Must run before the text is inserted, as it sets the format the next characters will take. The
// cell format is applied first and then read back, so black replaces just the colour and the rest
// of that format stays.
void ReportEditor::prepareTyping()
{
    applyMeasurementCellFormat();
    QTextCharFormat format = currentCharFormat();
    format.setForeground(Qt::black);
    setCurrentCharFormat(format);
}

// Returns true when the key has been dealt with, and false to let QTextEdit do its normal
// deletion. At a cell's edge Delete removes the whole row.
bool ReportEditor::handleDeleteInCell()
{
    QTextCursor cursor = textCursor();
    QTextTable *table = cursor.currentTable();
    if (!table)
        return false;
    const QTextTableCell cell = table->cellAt(cursor);
    if (!cell.isValid())
        return false;
    const int p = cursor.position();
    const int first = cell.firstCursorPosition().position();
    const int last = cell.lastCursorPosition().position();
    // With "12.5" in a cell spanning positions 40 to 44, a caret at 41 or 42 deletes normally,
    // while 40, 43 and 44 count as the edge. In an empty cell both ends coincide, so the caret is
    // at the edge.
    if (p > first && p < last - 1)
        return false;
    // A cell that holds a slot image does not lose its row this way; the key falls back to the
    // normal deletion.
    if (!allOccurrences(first, last).isEmpty())
        return false;
    if (table->rows() > 1) {
        table->removeRows(cell.row(), 1);
        return true;
    }
    // Removing the last row would remove the table with it, so a single row is emptied instead.
    // The selection stays between the table's first and last inner positions, which keeps the
    // frame itself.
    QTextCursor clear(document());
    clear.beginEditBlock();
    clear.setPosition(table->firstPosition());
    clear.setPosition(table->lastPosition(), QTextCursor::KeepAnchor);
    clear.removeSelectedText();
    clear.endEditBlock();
    setTextCursor(clear);
    return true;
}

void ReportEditor::keyPressEvent(QKeyEvent *event)
{
    // A selection is left to the base class, which deletes it as usual.
    if (event->key() == Qt::Key_Delete && !textCursor().hasSelection() && handleDeleteInCell()) {
        event->accept();
        return;
    }
    // Shortcuts held with Ctrl, Alt or Meta insert no typed text here, so they leave the current
    // format alone.
    if (!event->text().isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        prepareTyping();
    QTextEdit::keyPressEvent(event);
}

// Composed text arrives here and not through keyPressEvent(), so it needs the same preparation.
// The refresh comes last, when the base class has already moved the caret.
void ReportEditor::inputMethodEvent(QInputMethodEvent *event)
{
    prepareTyping();
    QTextEdit::inputMethodEvent(event);
    refreshInputMethod();
}

// The base class places the caret first; refreshing earlier would report the old position to the
// input method.
void ReportEditor::mousePressEvent(QMouseEvent *event)
{
    QTextEdit::mousePressEvent(event);
    refreshInputMethod();
}

void ReportEditor::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    // Put off to the next pass of the event loop, by which time focus may have moved on, hence the
    // second check. With the editor as context object, the call is dropped if the editor is
    // destroyed meanwhile.
    QTimer::singleShot(0, this, [this] {
        if (!hasFocus())
            return;
        updateMicroFocus();
        if (QInputMethod *method = QGuiApplication::inputMethod()) {
            method->reset();
            method->update(Qt::ImQueryAll);
        }
    });
}

// Cut and copy follow the current selection, while the slot and table entries follow the point
// that was clicked; the caret is not moved. The menu is a child of the editor, and each call
// builds a new one.
QMenu *ReportEditor::contextMenuAt(const QPoint &position)
{
    const QTextCursor at = cursorForPosition(position);
    auto *menu = new QMenu(this);
    const bool selection = textCursor().hasSelection();
    QAction *cutAction = menu->addAction(translated("id_cut"), this, &QTextEdit::cut);
    cutAction->setShortcut(QKeySequence::Cut);
    cutAction->setEnabled(selection);
    QAction *copyAction = menu->addAction(translated("id_copy"), this, &QTextEdit::copy);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(selection);
    menu->addAction(translated("id_paste"), this, &QTextEdit::paste)->setShortcut(QKeySequence::Paste);

    const int slot = slotIndexAtCursor(at);
    if (slot >= 0) {
        menu->addSeparator();
        // The two factors are reciprocal, so one enlargement and one shrinking cancel out: 220
        // times 1.15 is 253, and 253 divided by 1.15 is 220 again.
        menu->addAction(translated("id_report_image_enlarge"), this, [this, slot] { resizeSlotImage(slot, 1.15); });
        menu->addAction(translated("id_report_image_shrink"), this, [this, slot] { resizeSlotImage(slot, 1 / 1.15); });
    }

    menu->addSeparator();
    QMenu *tableMenu = menu->addMenu(translated("id_table_menu"));
    // A guarded pointer, because the table may be deleted between building the menu and triggering
    // an entry.
    QPointer<QTextTable> table = at.currentTable();
    const QTextTableCell cell = table ? table->cellAt(at) : QTextTableCell();
    // A table without a border gets no row or column editing, just like a point outside any table;
    // the submenu is then shown disabled and its entries stay unconnected.
    const bool enabled = table && cell.isValid() && table->format().border() > 0;
    tableMenu->setEnabled(enabled);
    QAction *above = tableMenu->addAction(translated("id_insert_row_above"));
    QAction *below = tableMenu->addAction(translated("id_insert_row_below"));
    QAction *left = tableMenu->addAction(translated("id_insert_col_left"));
    QAction *right = tableMenu->addAction(translated("id_insert_col_right"));
    tableMenu->addSeparator();
    QAction *deleteRow = tableMenu->addAction(translated("id_delete_row"));
    QAction *deleteColumn = tableMenu->addAction(translated("id_delete_column"));
    tableMenu->addSeparator();
    QAction *deleteTable = tableMenu->addAction(translated("id_delete_table"));
    if (!enabled)
        return menu;
    deleteRow->setEnabled(table->rows() >= 2);
    deleteColumn->setEnabled(table->columns() >= 2);
    const int row = cell.row();
    const int column = cell.column();
    // Inserting and formatting share one edit block, so a single undo takes back both. For a click
    // in row 2, "above" inserts at 2 and pushes the clicked row to 3, while "below" inserts at 3.
    const auto insertRow = [this, table](int at) {
        if (!table)
            return;
        QTextCursor block(document());
        block.beginEditBlock();
        table->insertRows(at, 1);
        formatMeasurementRow(table, at);
        block.endEditBlock();
    };
    connect(above, &QAction::triggered, this, [insertRow, row] { insertRow(row); });
    connect(below, &QAction::triggered, this, [insertRow, row] { insertRow(row + 1); });
    connect(left, &QAction::triggered, this, [this, table, column] { insertTableColumn(table, column); });
    connect(right, &QAction::triggered, this, [this, table, column] { insertTableColumn(table, column + 1); });
    connect(deleteRow, &QAction::triggered, this, [table, row] {
        // The row number was taken when the menu was built, so it is checked again against the
        // table as it is now.
        if (table && row < table->rows())
            table->removeRows(row, 1);
    });
    connect(deleteColumn, &QAction::triggered, this, [this, table, column] { deleteTableColumn(table, column); });
    connect(deleteTable, &QAction::triggered, this, [this, table] {
        if (!table)
            return;
        QTextCursor remover(document());
        remover.beginEditBlock();
        // Reaches one position past the inner range on both sides to take in the frame's boundary
        // characters; selecting the inside alone would empty the cells and leave the table
        // standing. The limits keep both ends within the document.
        remover.setPosition(std::max(0, table->firstPosition() - 1));
        remover.setPosition(std::min(table->lastPosition() + 1, document()->characterCount() - 1),
                            QTextCursor::KeepAnchor);
        remover.removeSelectedText();
        remover.endEditBlock();
        setTextCursor(remover);
    });
    return menu;
}

void ReportEditor::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = contextMenuAt(event->pos());
    // Without this each closed menu would live on as a child of the editor. popup() returns at
    // once, so the menu cannot be deleted here.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(QCursor::pos());
}

void ReportEditor::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (mime && mime->hasUrls()) {
        const QList<QUrl> urls = mime->urls();
        // One image file among the dragged URLs is enough to accept the drag.
        if (std::any_of(urls.begin(), urls.end(), isImageFile)) {
            event->acceptProposedAction();
            return;
        }
    }
    event->ignore();
}

void ReportEditor::dragMoveEvent(QDragMoveEvent *event)
{
    // Needs no test of its own, because moves are delivered only after the enter event was
    // accepted.
    event->acceptProposedAction();
}

// Compares slots by horizontal plus vertical distance in viewport coordinates. Slots with no image
// left in the document are passed over, and -1 means that none was found.
int ReportEditor::slotNearest(const QPoint &point) const
{
    int best = -1;
    int bestDistance = 0;
    const QList<Occurrence> all = allOccurrences();
    for (int i = 0; i < m_slotCount; ++i) {
        const auto first = std::find_if(all.begin(), all.end(), [i](const Occurrence &o) { return o.index == i; });
        if (first == all.end())
            continue;
        const int w = first->format.width() > 0 ? static_cast<int>(first->format.width()) : 220;
        const int h = first->format.height() > 0 ? static_cast<int>(first->format.height()) : 165;
        QTextCursor cursor(document());
        cursor.setPosition(first->position);
        const QRect rect = cursorRect(cursor);
        // The caret rectangle's top left corner serves as the picture's corner. At (40, 100) with
        // 220 by 165 the centre is (150, 182), and a point at (160, 200) is 10 + 18 = 28 away.
        const QPoint centre(rect.left() + w / 2, rect.top() + h / 2);
        const int distance = std::abs(centre.x() - point.x()) + std::abs(centre.y() - point.y());
        // The strict comparison lets the lower slot index win a tie.
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// Does not pass the event to QTextEdit, so a dropped file is never inserted as a link or text. The
// slot is chosen before the file is read.
void ReportEditor::dropEvent(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (!mime || !mime->hasUrls() || m_slotCount < 1) {
        event->ignore();
        return;
    }
    const int slot = slotNearest(event->pos());
    if (slot < 0) {
        event->ignore();
        return;
    }
    const QString path = mime->urls().first().toLocalFile();
    QImageReader reader(path);
    // Applies the orientation stored in the file, so that photos taken sideways appear upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        qWarning() << "Failed to read image:" << path;
    else
        setSlotImage(image, slot);
    if (m_filledSlots.contains(slot)) {
        // The entry is removed before the signal, so a directly connected receiver already sees
        // filledSlots() without this slot.
        m_filledSlots.remove(slot);
        Q_EMIT slotReplacedManually(slot);
    }
    event->acceptProposedAction();
}

// Lets QTextEdit paste first and then repairs the pasted range in two passes: text loses any image
// format, and repeated slots get numbers of their own. Both passes change formats only, so start
// and end stay valid throughout.
void ReportEditor::insertFromMimeData(const QMimeData *source)
{
    // The paste replaces a selection, so the new content begins at the selection's start and not
    // at the caret.
    const int start = textCursor().selectionStart();
    QTextEdit::insertFromMimeData(source);
    const int end = textCursor().position();
    QTextDocument *doc = document();
    QTextCursor cursor(doc);

    // Plain text pasted right after an image takes over the image's format;
    // only object characters may carry it.
    for (int position = start; position < end; ++position) {
        if (doc->characterAt(position) == QChar::ObjectReplacementCharacter)
            continue;
        // A cursor reports the format of the character before it, so the character at position 7
        // is read from position 8.
        cursor.setPosition(position + 1);
        QTextCharFormat format = cursor.charFormat();
        if (!format.isImageFormat())
            continue;
        format.clearProperty(QTextFormat::ObjectType);
        format.clearProperty(QTextFormat::ImageName);
        format.clearProperty(QTextFormat::ImageWidth);
        format.clearProperty(QTextFormat::ImageHeight);
        format.clearProperty(SlotIndexProperty);
        format.clearProperty(ImageSlotProperty);
        cursor.setPosition(position);
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        // Sets the format outright, since merging could not take the cleared properties away; font
        // and colour remain.
        cursor.setCharFormat(format);
    }

    // Pasted rich text arrives as HTML, which keeps the slot names but not
    // the slot properties: slots are grouped by their index either way.
    QMap<int, QList<Occurrence>> byIndex;
    // Searches the whole document, because the twin of a pasted slot usually lies outside the
    // pasted range.
    for (const Occurrence &occurrence : allOccurrences())
        byIndex[occurrence.index].append(occurrence);
    for (auto it = byIndex.cbegin(); it != byIndex.cend(); ++it) {
        // An index found once keeps its number, so a slot that is cut and pasted elsewhere remains
        // the same slot.
        if (it.value().size() < 2)
            continue;
        for (const Occurrence &occurrence : it.value()) {
            if (occurrence.position < start || occurrence.position >= end)
                continue;
            // Only pasted images are renumbered. With four slots, 0 to 3, a pasted copy of slot 2
            // becomes slot 4 and the count rises to 5; the original stays slot 2.
            const int renumbered = m_slotCount++;
            // The copy starts with the source slot's picture, registered under its own name so
            // that replacing one later does not change the other. If there is none, it gets a
            // placeholder labelled 5 in that example.
            QImage shown = resourceImage(slotName(it.key()));
            if (shown.isNull())
                shown = slotPlaceholderImage(220, 165, translated("id_image_slot_label").arg(renumbered + 1));
            doc->addResource(QTextDocument::ImageResource, QUrl(slotName(renumbered)), shown);
            // Built from scratch, so nothing of the source slot's format but its size is carried
            // over.
            QTextImageFormat format;
            format.setName(slotName(renumbered));
            format.setWidth(occurrence.format.width() > 0 ? occurrence.format.width() : 220);
            format.setHeight(occurrence.format.height() > 0 ? occurrence.format.height() : 165);
            format.setProperty(SlotIndexProperty, renumbered);
            format.setProperty(ImageSlotProperty, true);
            cursor.setPosition(occurrence.position);
            cursor.setPosition(occurrence.position + 1, QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
    doc->markContentsDirty(start, std::max(0, end - start));
    viewport()->update();
}
