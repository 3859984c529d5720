// The print library (see foundation/PrintLibrary.h): Qt's printers, print
// dialog and print preview.
#include "foundation/PrintLibrary.h"

#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {
// Callers pass in callbacks that set up or draw on a QPrinter. The printer lives on the stack of
// the method that runs them, so a callback must not keep the pointer.
class QtPrintLibrary : public PrintLibrary
{
public:
    void writePdf(const QString &path, const Pages &paint) override
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        // Full page puts the origin at the corner of the paper, not of the printable area; it has
        // to be set before paint starts drawing.
        printer.setFullPage(true);
        paint(&printer);
    }

    bool print(QWidget *parent, const Pages &prepare, const Pages &paint) override
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setFullPage(true);
        prepare(&printer);
        // Holds the old state of the don't-use flag. The flag is application-wide, so it is forced
        // on for this dialog and put back whether the user accepts or cancels.
        const bool nativeDialogs = QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
        QPrintDialog dialog(&printer, parent);
        const bool accepted = dialog.exec() == QDialog::Accepted;
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, nativeDialogs);
        if (accepted)
            paint(&printer);
        return accepted;
    }

    void preview(const QString &title, const QSize &size, const Pages &prepare, const Pages &paint) override
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setFullPage(true);
        prepare(&printer);
        QPrintPreviewDialog dialog(&printer);
        dialog.setWindowTitle(title);
        dialog.resize(size);
        // The dialog asks for the pages again when its view or page setup changes. Capturing paint
        // by reference holds because exec blocks until the dialog closes.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&paint](QPrinter *asked) { paint(asked); });
        dialog.exec();
    }
};
} // namespace

extern "C" Q_DECL_EXPORT PrintLibrary *orvantPrintLibrary()
{
    static QtPrintLibrary library;
    return &library;
}
