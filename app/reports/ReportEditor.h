// ReportEditor: the rich-text page of one report document. Besides free
// text it holds image slots (inline images named "img_slot_<n>" with an
// unscaled "_orig" twin), date placeholders and a measurement table whose
// header cells carry "kt_mc_<field>" anchors. Everything it marks is kept in
// standard formats, image names and anchors, so the document survives its
// HTML form in the report file. GUI thread only.
//
// The class is split over files by concern (reports/):
//   ReportEditor.cpp           construction, modified flag, image slots, dates
//   ReportEditorInput.cpp      keys, input methods, context menu, drops, paste
//   ReportEditorTables.cpp     the measurement table
//   ReportEditorFile.cpp       the report file (".rpt")
//   ReportEditorPrint.cpp      PDF export, printing, print preview
//   ReportEditorTemplates.cpp  the two built-in templates
//   ReportEditorTab.h/.cpp     the main-window tab that shows the page
#pragma once

#include "reports/MeasurementSource.h"

#include <QList>
#include <QMap>
#include <QTextEdit>
#include <QTextFormat>

class QMenu;
class QPagedPaintDevice;
class QTextFragment;
class QTextTable;
class QTextTableCell;

class ReportEditor : public QTextEdit
{
    Q_OBJECT

public:
    // Custom text-format properties of slots and measurement columns.
    enum Property {
        ImageSlotProperty = QTextFormat::UserProperty + 1,
        SlotIndexProperty = QTextFormat::UserProperty + 2,
        MeasureFieldProperty = QTextFormat::UserProperty + 10,
        SlotBoxWidthProperty = QTextFormat::UserProperty + 12,
        SlotBoxHeightProperty = QTextFormat::UserProperty + 13,
    };

    explicit ReportEditor(QWidget *parent = nullptr);

    // Slots.
    void insertImageSlots(int rows, int columns);
    void setSlotImage(const QImage &image, int slotIndex);
    bool resizeSlotImage(int slotIndex, double factor);
    QList<int> imageSlotIndices() const;
    void focusFirstImageSlot();
    void resetSlotImages();
    void setFilledSlots(const QMap<int, int> &filled) { m_filledSlots = filled; }
    QMap<int, int> filledSlots() const { return m_filledSlots; }
    int slotCount() const { return m_slotCount; }
    static int slotIndexOfFormat(const QTextCharFormat &format);
    static QImage slotPlaceholderImage(int width, int height, const QString &text);
    static QString slotName(int index);
    static QString reportFontFamily();

    // Dates.
    void insertDatePlaceholder();
    void fillDatePlaceholders();
    // The same with a given moment (the fill takes the clock once).
    void fillDatePlaceholdersAt(const QDateTime &moment);

    // Measurement tables.
    void insertMeasurementTable(const QList<int> &fields);
    void updateMeasurementTables(const QList<int> &fields);
    void fillMeasurementTables(const QList<MeasurementSource> &sources);
    QTextTable *measurementTable() const;
    void fillUnitPlaceholders(const QString &unit);
    void writeMeasurementHeaderCell(const QTextTableCell &cell, int field, const QString &unit,
                                    const QString &family);
    static QStringList measurementHeaderTexts();
    static QString measurementHeaderText(int field, const QString &unit);

    // Report file. A failed save keeps the modified flag; fileError() then
    // says why (as does a failed exportPdf()).
    bool saveReport(const QString &path);
    QString fileError() const { return m_fileError; }
    bool loadReport(const QString &path);

    // Built-in templates.
    void buildSimpleTemplate();
    void buildSpecialtyTemplate();

    // Edit mode and the modified flag.
    void setEditMode(bool on);
    bool editMode() const { return m_editMode; }
    bool isModified() const { return m_modified; }
    // Sets the flag directly (the tab's save prompt and its owner's marks).
    void setModifiedFlag(bool modified);

    void renderToPrinter(QPagedPaintDevice *printer);
    // The context menu for a point of the viewport (the caller shows it).
    QMenu *contextMenuAt(const QPoint &position);
    // The slot whose first image centre is nearest to a viewport point, or -1.
    int slotNearest(const QPoint &point) const;

Q_SIGNALS:
    void signalModifiedChanged(bool modified);
    void slotReplacedManually(int slotIndex);

public Q_SLOTS:
    void showPdfPreview();
    bool exportPdf(const QString &fileName);
    void printReport();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    // Only pictures registered with the document are shown.
    QVariant loadResource(int type, const QUrl &name) override;

private:
    struct Occurrence {
        int position = 0;
        int index = -1;
        int block = 0;
        QTextImageFormat format;
    };

    void onContentsChanged();
    void clearModified();
    QList<Occurrence> occurrences(int slotIndex) const;
    QList<Occurrence> allOccurrences(int from = 0, int to = -1) const;
    int slotIndexAt(int position) const;
    int slotIndexAtCursor(const QTextCursor &cursor) const;
    int maxSlotIndex() const;
    bool replaceSlotGroupAtCursor(QTextCursor &cursor);
    QImage resourceImage(const QString &name) const;
    void markAllDirty();
    void deleteTableColumn(QTextTable *table, int column);
    void insertTableColumn(QTextTable *table, int column);
    void formatMeasurementRow(QTextTable *table, int row);
    void applyMeasurementCellFormat();
    void prepareTyping();
    void refreshInputMethod();
    bool handleDeleteInCell();
    void resetTemplatePage(double rightMargin);
    static bool blockHasContent(const QTextBlock &block);
    // Whether the character at offset of the fragment is an inline object
    // (text beside an image can carry the image's format).
    static bool isObject(const QTextFragment &fragment, int offset);

    int m_slotCount = 0;
    QString m_fileError;
    bool m_modified = false;
    bool m_editMode = false;
    QMap<int, int> m_filledSlots;
    // Set while a slot picture is looked up among the document's own.
    mutable bool m_registeredOnly = false;
};
