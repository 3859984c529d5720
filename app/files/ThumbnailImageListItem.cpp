// One row of the image bar: form, picture and the button signals.
#include "files/ThumbnailImageListItem.h"

#include "foundation/InputLimits.h"
#include "foundation/Theme.h"
#include "foundation/TranslationManager.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent>
#include <QtDebug>

namespace {

// The thumbnail is decoded at up to twice the label's size, then scaled
// smoothly into it.
constexpr int DecodedThumbnailFactor = 2;

// What the header check passes on to the decoding: the format name that matched and the full
// picture size. An empty format means that no picture was accepted.
struct PictureHeader
{
    QByteArray format;
    QSize size;
};

// Only the named formats: guessing from the content lets other readers take
// any file (a video) for a picture.
const char *const PictureFormats[] = {"jpg", "png", "bmp", "tiff"};

// Tries the formats in order and takes the first whose reader accepts the file and reports a
// usable size. A refusal by the limit check ends the whole search, not just the current format.
PictureHeader readPictureHeader(const QString &path)
{
    for (const char *format : PictureFormats) {
        QImageReader reader(path, format);
        reader.setAutoDetectImageFormat(false);
        // The header's size is checked before a single pixel is decoded.
        if (!InputLimits::pictureFits(reader))
            return {};
        const QSize size = reader.size();
        if (reader.canRead() && size.isValid() && !size.isEmpty())
            return {format, size};
    }
    return {};
}

// Runs on a worker thread and uses nothing but its arguments. It opens the file afresh, so the
// limit is checked again on what the file holds by now.
QImage readThumbnail(const QString &path, const PictureHeader &header, const QSize &box)
{
    QImageReader reader(path, header.format);
    reader.setAutoDetectImageFormat(false);
    if (!InputLimits::pictureFits(reader))
        return QImage();
    // A JPEG decodes straight at a fraction of its size; the other formats
    // are scaled by the reader after decoding.
    const QSize scaled = header.size.scaled(box, Qt::KeepAspectRatio).boundedTo(header.size);
    // In a 120x120 box 4000x3000 becomes 120x90, while 40x30 stays as it is, since enlarging is
    // left to showThumbnail. A 4000x10 strip would come out with height 0, so each side is at
    // least 1.
    reader.setScaledSize(scaled.expandedTo(QSize(1, 1)));
    return reader.read();
}

QPushButton *rowButton(QWidget *parent, const char *name, const char *icon, int iconSize, const char *tip)
{
    auto *b = new QPushButton(parent);
    // The object name is functional: connectSlotsByName uses it to find the matching
    // on_..._clicked slot.
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(20, 20);
    b->setIcon(QIcon(ThemeIconPath + QLatin1String(icon)));
    b->setIconSize(QSize(iconSize, iconSize));
    b->setToolTip(translated(tip));
    b->setProperty("themeID", QStringLiteral("iconButton"));
    return b;
}
} // namespace

ThumbnailImageListItem::ThumbnailImageListItem(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ThumbnailImageListItem"));
    resize(192, 76);
    setMinimumWidth(152);
    auto *row = new QHBoxLayout(this);
    row->setObjectName(QStringLiteral("horizontalLayout_4"));
    row->setContentsMargins(3, 3, 3, 3);
    m_imageLabel = new QLabel(this);
    m_imageLabel->setObjectName(QStringLiteral("showImage_lab"));
    m_imageLabel->setFixedSize(60, 60);
    row->addWidget(m_imageLabel);

    auto *column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(1);
    auto *top = new QHBoxLayout;
    top->setObjectName(QStringLiteral("horizontalLayout_3"));
    m_nameLabel = new QLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("imageNmae_lab"));
    m_nameLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    top->addWidget(m_nameLabel);
    top->addStretch();
    top->addWidget(rowButton(this, "closeImage_btn", "del.svg", 13, "id_close"));
    auto *middle = new QHBoxLayout;
    middle->setObjectName(QStringLiteral("horizontalLayout"));
    m_sizeLabel = new QLabel(this);
    m_sizeLabel->setObjectName(QStringLiteral("resolution_lab"));
    middle->addWidget(m_sizeLabel);
    middle->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->setObjectName(QStringLiteral("horizontalLayout_2"));
    bottom->setSpacing(0);
    bottom->addWidget(rowButton(this, "saveAs_btn", "saveAs.svg", 18, "id_save_as"));
    bottom->addWidget(rowButton(this, "del_btn", "thumbnailImagedel.svg", 20, "id_del"));
    bottom->addStretch();
    column->addLayout(top);
    column->addLayout(middle);
    column->addLayout(bottom);
    row->addLayout(column);
    // A QLabel has no double click signal, so the row watches the label's events and starts the
    // rename from eventFilter.
    m_nameLabel->installEventFilter(this);
    m_nameLabel->setAttribute(Qt::WA_Hover);
    // Has to come after the buttons exist as named children: it connects closeImage_btn to
    // on_closeImage_btn_clicked and so on. If a button or slot is renamed alone, the code still
    // compiles but the click does nothing.
    QMetaObject::connectSlotsByName(this);
}

ThumbnailImageListItem::~ThumbnailImageListItem()
{
    // The editor is a child and is deleted only by the base class destructor, when this class's
    // own part is already gone. Its last events should no longer pass through this row.
    if (m_renameEdit)
        m_renameEdit->removeEventFilter(this);
}

void ThumbnailImageListItem::setImage(const QString &path, const QImage &image)
{
    if (image.isNull())
        return;
    m_sizeLabel->setText(QStringLiteral("%1x%2").arg(image.width()).arg(image.height()));
    m_filePath = path;
    // Makes any read still running on a worker outdated, so its late result cannot replace this
    // picture.
    ++m_thumbnailRead;
    showThumbnail(image);
    m_nameLabel->setText(QFileInfo(path).fileName());
}

// True means that the header was accepted and name, size and path are set, not that the thumbnail
// could be decoded. If decoding fails later, that is only logged and the label keeps the picture
// it had.
bool ThumbnailImageListItem::showPicture(const QString &path)
{
    const PictureHeader header = readPictureHeader(path);
    if (header.format.isEmpty())
        return false;
    m_sizeLabel->setText(QStringLiteral("%1x%2").arg(header.size.width()).arg(header.size.height()));
    m_filePath = path;
    m_nameLabel->setText(QFileInfo(path).fileName());
    // If file A starts read 1 and file B read 2, A's result is dropped even when it arrives last,
    // as 1 is no longer the current number. The counter is touched in the GUI thread only and
    // needs no lock.
    const int read = ++m_thumbnailRead;
    const QSize box = m_imageLabel->size() * DecodedThumbnailFactor;
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, read, path] {
        // The watcher is still emitting its signal here, so it may not be deleted directly.
        watcher->deleteLater();
        if (read != m_thumbnailRead)
            return;
        const QImage image = watcher->result();
        if (image.isNull()) {
            qWarning().noquote() << "Thumbnail read image failed:" << path;
            return;
        }
        showThumbnail(image);
    });
    // Set after the connect, so that a quick read cannot finish unnoticed. The worker gets copies
    // and no pointer to the row: if the row is destroyed first, the watcher goes with it and the
    // result is simply not delivered.
    watcher->setFuture(QtConcurrent::run([path, header, box] { return readThumbnail(path, header, box); }));
    return true;
}

// GUI thread only, because it builds a QPixmap. Both 120x90 and 40x30 end up as 60x45 in the 60x60
// label.
void ThumbnailImageListItem::showThumbnail(const QImage &image)
{
    m_imageLabel->setPixmap(QPixmap::fromImage(image).scaled(m_imageLabel->size(), Qt::KeepAspectRatio,
                                                             Qt::SmoothTransformation));
}

// Converted on request only; m_filePath keeps the form it was given, which the rename works with.
QString ThumbnailImageListItem::nativeFilePath() const { return QDir::toNativeSeparators(m_filePath); }

QString ThumbnailImageListItem::sizeText() const { return m_sizeLabel->text(); }

QString ThumbnailImageListItem::nameText() const { return m_nameLabel->text(); }

void ThumbnailImageListItem::on_closeImage_btn_clicked() { Q_EMIT signalCloseItem(nativeFilePath()); }

void ThumbnailImageListItem::on_saveAs_btn_clicked() { Q_EMIT signalSaveItem(nativeFilePath()); }

void ThumbnailImageListItem::on_del_btn_clicked()
{
    QMessageBox box(QMessageBox::Question, translated("id_notice_title"), translated("id_confirm_delete_image"));
    QPushButton *yes = box.addButton(translated("id_yes"), QMessageBox::YesRole);
    box.addButton(translated("id_no"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.exec();
    // Anything but the Yes button, including closing the box, leaves the file alone. Yes is the
    // default, so Enter confirms. The row itself deletes nothing; it only emits the signal.
    if (box.clickedButton() != yes)
        return;
    Q_EMIT signalDelItem(nativeFilePath());
}

#include "moc_ThumbnailImageListItem.cpp"
