// VideoWidget: still image files. Saving a tab's picture with its layer
// document, scale bar and calibration as text entries (or its shapes burnt
// in), opening such a file and restoring its shapes, showing a still or the
// live stitching result, and the layer document itself.
#include "view/VideoWidget.h"

#include "calibration/UnitConverter.h"

#include <QBuffer>
#include <QDebug>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <QtConcurrent>

#include "foundation/AtomicFileWriter.h"
#include "foundation/InputLimits.h"
#include "foundation/LiveWait.h"
#include "view/ResultTableController.h"
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProgressBar>
#include <QUndoStack>

#include <algorithm>
#include <cstring>

#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "foundation/Utilities.h"
#include "foundation/GeometryHelpers.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsMeasureScaleItem.h"
#include "render/GraphicsView.h"
#include "video/StillImageText.h"

namespace {

const QString kGraphicsKey = QStringLiteral("Exif.Graphics");
const QString kScaleKey = QStringLiteral("Exif.Scale");
const QString kCalibrateKey = QStringLiteral("Exif.Calibrate");

QVariant snapSetting(SnapProperty property, const QVariant &fallback)
{
    QVariant value;
    if (SettingIni::instance()->getSnapProperty(property, value) && value.isValid())
        return value;
    return fallback;
}

// A still file as read: its picture, the format it was read as, its shape
// document, or why nothing was read.
struct ReadStill
{
    QImage image;
    QByteArray format;
    QString error;
    bool refused = false;
    QString document;
};

// Reads and decodes a still file (any thread).
ReadStill readStill(const QString &path)
{
    ReadStill read;
    for (const char *candidate : {"jpg", "png", "bmp", "tiff"}) {
        QImageReader reader;
        reader.setFormat(candidate);
        reader.setFileName(path);
        if (!InputLimits::pictureFits(reader)) {
            read.refused = true;
            return read;
        }
        if (reader.read(&read.image)) {
            read.format = candidate;
            break;
        }
        read.error = reader.errorString();
    }
    if (!read.format.isEmpty()) {
        stilltext::unpackDescription(read.image);
        read.document = stilltext::text(read.image, kGraphicsKey);
    }
    return read;
}

} // namespace

void VideoWidget::showStill(const QPixmap &picture)
{
    m_displayedPixmap = picture;
    m_view->setPixmap(picture);
}

void VideoWidget::layoutForPicture(int width, int height)
{
    if (width <= 0 || height <= 0 || (width == m_imageWidth && height == m_imageHeight))
        return;
    m_imageWidth = width;
    m_imageHeight = height;
    m_scene->setImageRect(0, 0, width, height);
    m_scene->setImageScaleFactor(1.0);
    updateDisplayScale();
    m_scene->setItemScale(1.0 / m_displayScale);
    m_scene->updateLocalFocusRect();
}

void VideoWidget::applyStillCalibration()
{
    m_scene->setMicronsPerPixel(m_calibration.real);
    applyCalibrationText(m_calibration, QString());
    m_scene->applyDisplaySettings(m_calibration);
}

bool VideoWidget::saveImage(const QString &path, const QPixmap &picture)
{
    m_lastSaveError.clear();
    if (picture.isNull() || path.isEmpty())
        return false;
    // Written now, a file would keep only the shapes in so far.
    if (isLoadingShapes()) {
        m_lastSaveError = QStringLiteral("The shapes of the picture are still being loaded.");
        qWarning().noquote() << "Saving image refused while its shapes load:" << path;
        return false;
    }
    QVariant saveGraphics(0);
    QVariant value;
    if (SettingIni::instance()->getDrawProperty(DrawProperty::SaveGraphics, value) && value.isValid())
        saveGraphics = value;
    QPixmap copy = picture.copy();
    const bool sameSize = copy.width() == m_imageWidth && copy.height() == m_imageHeight;
    const bool storeLayers = saveGraphics.toInt() == 0 && sameSize;
    const bool burn = saveGraphics.toInt() == 2 && sameSize;
    m_savePath = path;

    if (sameSize) {
        m_scene->paintItemsToImage(&copy, burn);
        m_view->setPixmap(copy);
    }
    if (property("filePath").toString().isEmpty()) {
        drawTextStamp(copy, QFileInfo(path).completeBaseName(),
                      snapSetting(SnapProperty::ShowAndMergePhotoName, false).toBool(),
                      snapSetting(SnapProperty::MergePhotoNameColor, QColor(255, 0, 0)).value<QColor>(),
                      snapSetting(SnapProperty::MergePhotoNamePosion, 0).toInt());
    }

    QImage image = copy.toImage();
    // Written whole or not at all (AtomicFileWriter): an image handler that
    // misses a short write cannot leave a cut picture over the old one.
    AtomicFileWriter file(path);
    QImageWriter writer;
    writer.setFormat(QFileInfo(path).suffix().toLower().toLatin1());
    const int dpi = snapSetting(SnapProperty::DPI, 0).toInt();
    if (dpi > 0) {
        const int dotsPerMetre = int(dpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
    }
    if (writer.supportsOption(QImageIOHandler::Description)) {
        QByteArray document;
        if (storeLayers)
            layersToJson(document);
        stilltext::setText(image, kGraphicsKey, storeLayers ? QString::fromUtf8(document) : QString());
        QByteArray scale;
        if (m_scene->measureScaleItem() && m_scene->measureScaleItem()->isVisible())
            m_scene->scaleBarToJson(scale);
        stilltext::setText(image, kScaleKey, QString::fromUtf8(scale));
        QByteArray calibration;
        m_scene->calibrationToJson(calibration);
        stilltext::setText(image, kCalibrateKey, QString::fromUtf8(calibration));
        if (stilltext::keepsOnlyDescription(writer.format()))
            stilltext::packIntoDescription(image);
    } else if (storeLayers && !m_scene->shapeList().isEmpty()) {
        // The format keeps no text: the shapes stay in the tab (they are not
        // in the file), and the user is told once per run.
        if (!formatWarningShown()) {
            setFormatWarningShown(true);
            QMessageBox box(QMessageBox::Warning, translated("id_warning"),
                            translated("id_unsupported_image_format").arg(QFileInfo(path).suffix()),
                            QMessageBox::NoButton, this);
            box.addButton(translated("id_ok"), QMessageBox::AcceptRole);
            box.exec();
        }
    }
    QVariant quality;
    SettingIni::instance()->getSnapProperty(SnapProperty::SaveImageQuality, quality);
    m_saveQuality = (quality.isValid() ? quality : SettingIni::defaultSnapProperty(SnapProperty::SaveImageQuality)).toInt();
    writer.setQuality(imageWriterQuality(writer.format(), m_saveQuality));

    bool written = false;
    if (!file.open()) {
        m_lastSaveError = file.errorString();
    } else {
        writer.setDevice(&file);
        if (!writer.write(image)) {
            m_lastSaveError = file.errorString().isEmpty() ? writer.errorString() : file.errorString();
            file.cancel();
        } else if (!file.commit()) {
            m_lastSaveError = file.errorString();
        } else {
            written = true;
        }
    }
    if (!written) {
        qWarning().noquote() << "Saving image failed:" << path << m_lastSaveError;
        return false;
    }

    if (burn && !m_videoMode)
        delAllItem();
    if (!m_videoMode) {
        // The tab shows what was written, text entries included.
        QImage reread;
        QImageReader reader(path);
        if (InputLimits::pictureFits(reader) && reader.read(&reread)) {
            stilltext::unpackDescription(reread);
            const QPixmap shown = QPixmap::fromImage(reread);
            showStill(shown);
            layoutForPicture(shown.width(), shown.height());
        }
        applyStillCalibration();
        m_scene->loadImageMetadata();
    }
    return true;
}

void VideoWidget::openImage(const QString &path)
{
    stopShapeLoad();
    m_savePath = path;
    // Read and decoded on a worker: a still holding thousands of shapes
    // carries megabytes of text, which the decode reads before the pixels.
    const QPointer<VideoWidget> alive(this);
    const int serial = ++m_openSerial;
    ReadStill read = resultWhileLive(QtConcurrent::run([path] { return readStill(path); }));
    if (!alive || serial != m_openSerial || read.refused)
        return;
    if (read.format.isEmpty()) {
        qDebug().noquote() << "Error reading image: " + read.error;
        return;
    }
    const QPixmap picture = QPixmap::fromImage(read.image);
    m_displayedPixmap = picture;
    m_imageWidth = picture.width();
    m_imageHeight = picture.height();
    m_scene->setImageRect(0, 0, m_imageWidth, m_imageHeight);
    m_scene->setImageScaleFactor(1.0);
    m_view->setPixmap(picture);
    applyCalibrationText(m_calibration, QString());
    updateDisplayScale();
    const QString document = std::move(read.document);
    if (document.isEmpty())
        return;
    // A document of many shapes is read off the GUI thread and built in
    // slices, the window staying live meanwhile.
    if (document.size() * int(sizeof(QChar)) >= LayerDocumentLoader::slicedFromBytes()) {
        loadGraphicsInSlices(document);
        return;
    }
    m_loading = true;
    loadGraphics(document);
    m_loading = false;
}

void VideoWidget::setImage(const QPixmap &picture, bool applyCalibration)
{
    m_displayedPixmap = picture;
    layoutForPicture(picture.width(), picture.height());
    m_view->setPixmap(picture);
    if (applyCalibration)
        applyStillCalibration();
}

bool VideoWidget::patchRegionImage(const QImage &image, const QRect &rect)
{
    if (image.format() != m_regionUpdateImage.format()) {
        qWarning() << "Imgs are not same format, update img failed!";
        return false;
    }
    if (rect.x() < 0 || rect.y() < 0 || rect.x() + rect.width() > m_regionUpdateImage.width()
        || rect.y() + rect.height() > m_regionUpdateImage.height()) {
        qWarning() << "Rect is outside the range of img, update img failed!";
        return false;
    }
    if (image.format() != QImage::Format_RGB888) {
        qWarning() << "Unsupport format, update img failed!";
        return false;
    }
    const int rowBytes = std::min(rect.width(), image.width()) * 3;
    const int rows = std::min(rect.height(), image.height());
    for (int y = rect.top(); y < rect.top() + rows; ++y)
        std::memcpy(m_regionUpdateImage.scanLine(y) + rect.x() * 3, image.constScanLine(y - rect.top()), rowBytes);
    return true;
}

void VideoWidget::cropImageRect(const QImage &image, const QRect &rect, bool globalRefresh)
{
    if (!globalRefresh && !m_regionUpdateImage.isNull()) {
        if (rect.x() + rect.width() <= m_regionUpdateImage.width()
            && rect.y() + rect.height() <= m_regionUpdateImage.height()) {
            patchRegionImage(image, rect);
            const QImage wrapped(m_regionUpdateImage.constBits(), m_regionUpdateImage.width(),
                                 m_regionUpdateImage.height(), m_regionUpdateImage.bytesPerLine(),
                                 m_regionUpdateImage.format());
            showStill(QPixmap::fromImage(wrapped, Qt::NoFormatConversion));
            return;
        }
        qWarning() << "Rect is outside the range of img";
    }
    m_regionUpdateImage = image;
    showStill(QPixmap::fromImage(image, Qt::NoFormatConversion));
    layoutForPicture(image.width(), image.height());
}

void VideoWidget::layersToJson(QByteArray &out) const
{
    out.clear();
    const QList<GraphicsItemBase *> &shapes = m_scene->shapeList();
    if (shapes.isEmpty())
        return;
    // The scene's layers with their shapes, each layer followed by its
    // shapes; the shapes' own order is kept.
    QString current;
    QMap<QString, bool> visibility;
    m_scene->layerState(current, visibility);
    // The scene's layers, then layers that only shapes name (shown).
    QStringList names = visibility.keys();
    for (GraphicsItemBase *shape : shapes) {
        if (!names.contains(shape->layerName()))
            names.append(shape->layerName());
    }
    QJsonArray info;
    int row = 1;
    for (const QString &name : qAsConst(names)) {
        QJsonObject layer;
        layer.insert(QStringLiteral("Name"), name);
        layer.insert(QStringLiteral("Checked"), name == current);
        layer.insert(QStringLiteral("Expandable"), true);
        layer.insert(QStringLiteral("Show"), visibility.value(name, true));
        info.append(layer);
        ++row;
        for (GraphicsItemBase *shape : shapes) {
            if (shape->layerName() != name)
                continue;
            QJsonObject object = shape->toJson(1.0);
            object.insert(QStringLiteral("Row"), row++);
            info.append(object);
        }
    }
    QJsonObject version;
    version.insert(QStringLiteral("LayerVersion"), QStringLiteral("V1.0.1"));
    QJsonObject document;
    document.insert(QStringLiteral("LayerInfo"), info);
    document.insert(QStringLiteral("LayerVersion"), version);
    out = QJsonDocument(document).toJson(QJsonDocument::Compact);
}

void VideoWidget::loadGraphics(const QString &text)
{
    if (text.isEmpty())
        return;
    stopShapeLoad();
    LayerDocumentLoader::runAtOnce(LayerDocumentLoader::parse(text), layerDocumentSteps());
}

void VideoWidget::loadGraphicsInSlices(const QString &text)
{
    stopShapeLoad();
    // Until the last shape is in, the tab counts as loading (no row marks it
    // modified) and its view takes no input: nothing edits a half-built
    // document. Undo waits too: the load's macro stays open.
    m_loading = true;
    m_shapesInSlices = true;
    m_view->setEnabled(false);
    // The view would paint every shape in so far after each slice, the
    // paint growing with them: it shows the new ones once, at the end.
    m_view->viewport()->setUpdatesEnabled(false);
    m_shapeLoader->start(text, layerDocumentSteps());
    showShapeLoadProgress(0, 0);
}

void VideoWidget::stopShapeLoad()
{
    if (!m_shapeLoader || !m_shapeLoader->isRunning())
        return;
    if (m_shapeLoader->cancel()) {
        // The shapes in so far stay, as a load's own undo step.
        m_undoStack->endMacro();
        m_resultTable->finishLoading();
    }
    m_shapesInSlices = false;
    m_loading = false;
    m_view->setEnabled(true);
    m_view->viewport()->setUpdatesEnabled(true);
    showShapeLoadProgress(0, 0);
}

void VideoWidget::showShapeLoadProgress(int done, int total)
{
    if (!m_shapeLoadProgress) {
        m_shapeLoadProgress = new QProgressBar(this);
        m_shapeLoadProgress->setObjectName(QStringLiteral("shapeLoad_progressBar"));
        m_shapeLoadProgress->setTextVisible(true);
    }
    const bool running = m_shapeLoader && m_shapeLoader->isRunning();
    if (!running) {
        m_shapeLoadProgress->hide();
        return;
    }
    // Busy while the text is read, then the shapes built of the total.
    m_shapeLoadProgress->setRange(0, total);
    m_shapeLoadProgress->setValue(done);
    const QRect area = m_view->geometry();
    const int width = std::min(360, std::max(120, area.width() / 3));
    m_shapeLoadProgress->setGeometry(area.center().x() - width / 2, area.top() + 8, width, 24);
    m_shapeLoadProgress->raise();
    m_shapeLoadProgress->show();
}

LayerDocumentLoader::Steps VideoWidget::layerDocumentSteps()
{
    LayerDocumentLoader::Steps steps;
    steps.begin = [this](const LayerDocumentLoader::Document &document) {
        m_resultTable->startLoading();
        m_undoStack->beginMacro(QStringLiteral("Load Graphics"));
        m_scene->startImport();
        if (!document.layered)
            m_shapesModeBeforeLoad = m_scene->drawType();
    };
    steps.enterLayer = [this](const LayerDocumentLoader::Layer &layer) {
        if (!layer.named)
            return;
        m_scene->addLayer(layer.name);
        m_scene->setCurrentLayer(layer.name);
    };
    steps.buildShape = [this](const QJsonObject &shape) { m_scene->createItemFromJson(shape, 0); };
    steps.finish = [this](const LayerDocumentLoader::Document &document) { finishLayerDocument(document); };
    return steps;
}

void VideoWidget::finishLayerDocument(const LayerDocumentLoader::Document &document)
{
    const bool sliced = m_shapesInSlices;
    if (sliced) {
        m_shapesInSlices = false;
        m_view->setEnabled(true);
        m_view->viewport()->setUpdatesEnabled(true);
        showShapeLoadProgress(0, 0);
    }
    if (document.layered && !document.usable) {
        // Nothing of it was read: the tab stays as it was.
        m_undoStack->endMacro();
        m_resultTable->finishLoading();
        if (sliced)
            m_loading = false;
        return;
    }
    if (document.layered) {
        for (const LayerEntry &layer : document.layers) {
            if (!layer.show)
                onSetLayerVisible(layer.name, false);
        }
        m_scene->finishImport();
    } else {
        m_scene->finishImport();
        // The mode from before the import is applied afresh.
        m_scene->setDrawType(m_shapesModeBeforeLoad, true);
    }
    m_undoStack->endMacro();
    m_scene->setDrawType(3, false);
    if (m_view->testAttribute(Qt::WA_TransparentForMouseEvents))
        m_view->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_view->setDragMode(QGraphicsView::RubberBandDrag);
    m_view->viewport()->setCursor(Qt::ArrowCursor);

    int maxNumber = 1;
    int nextId = 1;
    const QList<GraphicsItemBase *> shapes = m_scene->shapeList();
    for (GraphicsItemBase *shape : shapes) {
        maxNumber = std::max(maxNumber, shape->graphicNumber());
        nextId = std::max(nextId, shape->graphicsId() + 1);
    }
    m_scene->renumberItems(shapes);
    m_scene->setGraphicCount(maxNumber);
    m_scene->setNextGraphicsId(nextId);
    m_resultTable->finishLoading();
    if (sliced)
        m_loading = false;
}

void VideoWidget::loadImageMetadata()
{
    m_scene->loadImageMetadata();
    // What the picture carries holds for the whole tab: its calibration
    // converts and its unit is the one the unit box, the scale bar, the
    // shapes and the table all show.
    const CalibrateData restored = m_scene->calibration();
    if (restored.fromImage && restored.real > 0 && !qFuzzyCompare(restored.real, m_scene->micronsPerPixel()))
        m_scene->setMicronsPerPixel(restored.real);
    setUnit(UnitConverter::instance()->unitId(m_scene->unitName()));
}

void VideoWidget::drawGraphicsOnPixmap(QPixmap &picture, bool withShapes)
{
    m_scene->paintItemsToImage(&picture, withShapes);
}
