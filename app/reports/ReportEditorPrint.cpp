// The editor's print slots: PDF export, printing through the print dialog
// and the print preview. All render a copy of the document (slots at their
// unscaled pictures) through the page painting of ReportPrinting.h.
#include "reports/ReportEditor.h"

#include "foundation/TranslationManager.h"
#include "reports/ReportPrinting.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QUrl>

#include <memory>

void ReportEditor::renderToPrinter(QPrinter *printer)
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

void ReportEditor::exportPdf(const QString &fileName)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    configurePrinter(&printer);
    renderToPrinter(&printer);
}

void ReportEditor::printReport()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::NativeFormat);
    configurePrinter(&printer);
    const bool nativeDialogs = QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    QWidget *parent = QApplication::activeWindow() ? QApplication::activeWindow() : window();
    QPrintDialog dialog(&printer, parent);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, nativeDialogs);
    if (accepted)
        renderToPrinter(&printer);
}

void ReportEditor::showPdfPreview()
{
    if (!document())
        return;
    QPrinter printer(QPrinter::HighResolution);
    configurePrinter(&printer);
    QPrintPreviewDialog dialog(&printer);
    dialog.setWindowTitle(translated("id_report_preview"));
    dialog.resize(1100, 780);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, &ReportEditor::renderToPrinter);
    dialog.exec();
}
