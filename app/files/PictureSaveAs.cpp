// Save As of a picture file, through a temporary file that replaces the
// target only once it is complete.
#include "files/PictureSaveAs.h"

#include <QDebug>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QMessageBox>

#include "foundation/AtomicFileWriter.h"
#include "foundation/InputLimits.h"
#include "foundation/TranslationManager.h"
#include "foundation/Utilities.h"

bool savePictureAs(QWidget *parent, const QString &source, const QString &target, int quality)
{
    QImageReader reader(source);
    const QImage image = InputLimits::pictureFits(reader) ? reader.read() : QImage();
    AtomicFileWriter file(target);
    // The reason shown is the system's (a full disk, no rights); a source
    // that cannot be read has none beyond the message itself.
    QString reason;
    bool ok = !image.isNull();
    if (ok) {
        ok = file.open();
        if (ok) {
            QImageWriter writer(&file, QFileInfo(target).suffix().toLatin1());
            writer.setQuality(imageWriterQuality(writer.format(), quality));
            ok = writer.write(image) && file.commit();
        }
        if (!ok)
            reason = file.errorString();
    }
    if (ok)
        return true;
    qWarning().noquote() << "Save as failed:" << target
                         << (reason.isEmpty() ? QStringLiteral("unreadable source") : reason);
    file.cancel();
    QMessageBox box(QMessageBox::Warning, translated("id_warning"),
                    reason.isEmpty() ? translated("id_save_image_failed")
                                     : translated("id_save_image_failed") + QLatin1Char('\n') + reason,
                    QMessageBox::Ok, parent);
    box.exec();
    return false;
}
