// Printers and PDF files through Qt Print Support, which the program needs
// only when a report is exported, printed or previewed. It lives in
// liborvant_print.so beside the core library, opened on the first call, so
// that the program's start maps none of it.
#pragma once

#include <QString>

#include <functional>

class QPagedPaintDevice;
class QSize;
class QWidget;

class PrintLibrary
{
public:
    virtual ~PrintLibrary() = default;
    // Prepares or paints the pages of a high-resolution, full-page printer.
    using Pages = std::function<void(QPagedPaintDevice *printer)>;

    // A PDF file at path, painted by paint.
    virtual void writePdf(const QString &path, const Pages &paint) = 0;
    // Qt's own print dialog (never the platform's) over parent, for a
    // printer that prepare set up; paints on the printer chosen. False when
    // the dialog is cancelled.
    virtual bool print(QWidget *parent, const Pages &prepare, const Pages &paint) = 0;
    // The modal print preview with that title and size, painted by paint
    // whenever it asks.
    virtual void preview(const QString &title, const QSize &size, const Pages &prepare, const Pages &paint) = 0;
};

// The library, loaded on the first call; nullptr when it cannot be opened
// (logged once), and reports then cannot be exported, printed or previewed.
PrintLibrary *printLibrary();
// The library's file: liborvant_print.so in the core library's folder.
QString printLibraryPath();
