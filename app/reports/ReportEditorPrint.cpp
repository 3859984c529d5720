// The editor's print slots: PDF export, printing through the print dialog
// and the print preview, by the print library (foundation/PrintLibrary.h).
// All render a copy of the document (slots at their unscaled pictures)
// through the page painting of ReportPrinting.h.
#include "reports/ReportEditor.h"

#include "foundation/AtomicFileWriter.h"
#include "foundation/PdfTextMap.h"
#include "foundation/PrintLibrary.h"
#include "foundation/TranslationManager.h"
#include "reports/ReportPrinting.h"

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QPagedPaintDevice>
#include <QTextDocument>
#include <QUrl>

#include <memory>

namespace {

// A PDF file cut short lacks the end mark after its trailer, which Qt's
// writer ends with a line feed (a file cut by one byte lacks that).
bool pdfIsComplete(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 6)
        return false;
    file.seek(file.size() - 6);
    return file.readAll() == "%%EOF\n";
}

// Chinese and Japanese text extracts as the ideographs the report shows,
// not as the radicals that share their glyphs (see PdfTextMap).
bool mendTextMap(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) {
        *error = file.errorString();
        return false;
    }
    QByteArray pdf = file.readAll();
    const QByteArray written = pdf;
    QString reason;
    if (!PdfTextMap::mendRadicals(&pdf, &reason)) {
        // The file is still a whole PDF: only its text map stays as written.
        qWarning().noquote() << "PDF text map left as written:" << reason;
        return true;
    }
    if (pdf == written)
        return true;
    if (!file.seek(0) || file.write(pdf) != pdf.size() || !file.resize(pdf.size()) || !file.flush()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

void ReportEditor::renderToPrinter(QPagedPaintDevice *printer)
{
    if (!printer || !document())
        return;
    std::unique_ptr<QTextDocument> copy(document()->clone(this));
    for (int n = 0; n < m_slotCount; ++n) {
        const QImage original = resourceImage(slotName(n) + QStringLiteral("_orig"));
        if (!original.isNull())
            copy->addResource(QTextDocument::ImageResource, QUrl(slotName(n)), original);
    }
    fitSlotTablesToPage(copy.get());
    const ReportPrintLayout layout = defaultPrintLayout();
    configurePrinter(printer);
    paginateAndPaint(copy.get(), printer, layout);
}

bool ReportEditor::exportPdf(const QString &fileName)
{
    // QPrinter writes only by file name and does not report a failed write:
    // the file is whole when it ends with the trailer's end mark.
    m_fileError.clear();
    const bool ok = AtomicFileWriter::writeFileByName(
        fileName,
        [this](const QString &temporaryPath, QString *error) {
            PrintLibrary *printing = printLibrary();
            if (!printing) {
                *error = QStringLiteral("the print library is missing");
                return false;
            }
            printing->writePdf(temporaryPath, [this](QPagedPaintDevice *printer) {
                configurePrinter(printer);
                renderToPrinter(printer);
            });
            if (!pdfIsComplete(temporaryPath)) {
                *error = QStringLiteral("incomplete PDF file");
                return false;
            }
            return mendTextMap(temporaryPath, error);
        },
        &m_fileError);
    if (!ok)
        qWarning().noquote() << "PDF export failed:" << m_fileError;
    return ok;
}

void ReportEditor::printReport()
{
    PrintLibrary *printing = printLibrary();
    if (!printing) {
        qWarning().noquote() << "Printing unavailable: the print library is missing";
        return;
    }
    QWidget *parent = QApplication::activeWindow() ? QApplication::activeWindow() : window();
    printing->print(parent, &configurePrinter, [this](QPagedPaintDevice *printer) { renderToPrinter(printer); });
}

void ReportEditor::showPdfPreview()
{
    if (!document())
        return;
    PrintLibrary *printing = printLibrary();
    if (!printing) {
        qWarning().noquote() << "Print preview unavailable: the print library is missing";
        return;
    }
    printing->preview(translated("id_report_preview"), QSize(1100, 780), &configurePrinter,
                      [this](QPagedPaintDevice *printer) { renderToPrinter(printer); });
}
