// ColorCompositor: the source list slots and the composition pass. The image
// operations themselves are in ColorCompositorAdjust.cpp.
#include "Smart/ColorCompositor.h"

#include "frame/MatConversions.h"

#include <QtDebug>

#include <QDebug>
#include <QImage>

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace {

// Adds the processed sources into one picture, adjusts the sum by the merged record and sends it
// out as a pixmap. Adding, updating or removing a source by name, or swapping the merged record,
// ends in updateResultImg, which the constructor ties to onShouldUpdateResultImg; changes in
// connected records arrive at the same slot. It wraps compose, which reprocesses only dirty
// sources but builds the sum anew. m_mergedLock guards the merged record's pointer, while m_images
// is used here without a lock, so these functions rely on running one at a time.
std::shared_ptr<CCProcessInfo> makeMergedRecord()
{
    return std::make_shared<CCProcessInfo>(true, false, 255, 255, 255, false, 50, 50, 50, 0, 0, QString(), false);
}

// Sources are processed as 8-bit BGR; anything else is converted once here.
cv::Mat acceptedSource(const cv::Mat &img, const char *slot)
{
    // Copies of a cv::Mat share their pixels, so a source passed on here changes if the caller
    // later writes into the same buffer.
    if (img.empty() || img.type() == CV_8UC3)
        return img;
    qInfo("ColorCompositor::%s: source of type %d with %d channel(s) converted to 8-bit BGR", slot,
          img.depth(), img.channels());
    return ColorCompositor::toBgr8(img);
}

} // namespace

ColorCompositor::ColorCompositor(QObject *parent)
    : QObject(parent)
    , m_mergedProcessInfo(makeMergedRecord())
{
    m_mergedConnection = connect(m_mergedProcessInfo.get(), &CCProcessInfo::processInfoChanged, this,
                                 &ColorCompositor::onShouldUpdateResultImg);
    // Emitted in the engine's own thread, the signal calls the slot directly, so the pass is over
    // when emit returns.
    connect(this, &ColorCompositor::updateResultImg, this, &ColorCompositor::onShouldUpdateResultImg);
}

ColorCompositor::~ColorCompositor()
{
    m_resultImage.release();
    {
        std::lock_guard<std::mutex> guard(m_mergedLock);
        disconnect(m_mergedConnection);
        m_mergedProcessInfo.reset();
    }
    m_mergedImage.release();
    // The records are shared and may live on elsewhere, so their links to this object are cut by
    // hand.
    for (SourceImage &source : m_images)
        disconnect(source.connection);
    m_images.clear();
}

std::shared_ptr<CCProcessInfo> ColorCompositor::getMergedProcessInfo() const
{
    std::lock_guard<std::mutex> guard(m_mergedLock);
    // The caller gets its own reference, so a pass can finish with this record even if another one
    // is set meanwhile.
    return m_mergedProcessInfo;
}

void ColorCompositor::onAddImage(cv::Mat img, std::shared_ptr<CCProcessInfo> info)
{
    if (!info) {
        qWarning("ColorCompositor::onAddImage: source without a record ignored");
        return;
    }
    SourceImage source;
    source.image = acceptedSource(img, "onAddImage");
    source.info = info;
    source.connection =
        connect(info.get(), &CCProcessInfo::processInfoChanged, this, &ColorCompositor::onShouldUpdateResultImg);
    // Names are not checked for duplicates: onUpdateImage reaches the first source of a name,
    // onRemoveImage drops all of them.
    m_images.push_back(std::move(source));
    emit updateResultImg();
}

void ColorCompositor::onRemoveImage(QString fileName)
{
    if (fileName.isEmpty())
        return;
    const auto removed = std::remove_if(m_images.begin(), m_images.end(), [&fileName](const SourceImage &s) {
        return s.info->getName() == fileName;
    });
    // A removed record no longer asks for passes.
    for (auto it = removed; it != m_images.end(); ++it)
        disconnect(it->connection);
    m_images.erase(removed, m_images.end());
    emit updateResultImg();
}

void ColorCompositor::onUpdateImage(cv::Mat img, QString fileName)
{
    if (fileName.isEmpty() || img.empty())
        return;
    for (SourceImage &source : m_images) {
        if (source.info->getName() == fileName) {
            source.image = acceptedSource(img, "onUpdateImage");
            // setDirty emits nothing, so the emit after the loop is what starts the pass.
            source.info->setDirty();
            break;
        }
    }
    emit updateResultImg();
}

// Emits nothing, so no pass follows.
void ColorCompositor::onRemoveAllImages()
{
    for (SourceImage &source : m_images)
        disconnect(source.connection);
    m_images.clear();
    m_mergedImage.release();
    m_resultImage.release();
}

void ColorCompositor::onSetMergedProcessInfo(std::shared_ptr<CCProcessInfo> info)
{
    if (!info) {
        qWarning("ColorCompositor::onSetMergedProcessInfo: empty record ignored");
        return;
    }
    {
        std::lock_guard<std::mutex> guard(m_mergedLock);
        // Cutting the old link first leaves a single connection even if the same record is handed
        // in again; two would start two passes per change.
        disconnect(m_mergedConnection);
        m_mergedProcessInfo = info;
        m_mergedConnection = connect(info.get(), &CCProcessInfo::processInfoChanged, this,
                                     &ColorCompositor::onShouldUpdateResultImg);
    }
    // Emitted after the lock is released, because the pass calls getMergedProcessInfo, which takes
    // the same mutex and would block.
    emit updateResultImg();
}

void ColorCompositor::onShouldUpdateResultImg()
{
    // A pass that cannot be made (memory for a full-size sum, a source of
    // another size) is reported once; the sources stay for the next pass.
    try {
        compose();
    } catch (const std::exception &e) {
        qWarning().noquote() << "Colour composite failed:" << e.what();
        m_mergedImage.release();
        // compose clears a flag before it processes the source, so after a failure a flag can be
        // down while the processed image is out of date. Raising all of them makes the next pass
        // rebuild everything, and as setDirty emits nothing this can't loop.
        for (SourceImage &source : m_images)
            source.info->setDirty();
        emit composeFailed();
    }
}

void ColorCompositor::compose()
{
    // With no sources the pass ends before showDstPix, so nothing is sent.
    if (m_images.empty())
        return;

    m_mergedImage.release();
    for (SourceImage &source : m_images) {
        CCProcessInfo &info = *source.info;
        // The flag is cleared before the values are read. A setter running in between raises it
        // again for the next pass; cleared afterwards, that change could be lost.
        if (info.takeDirty()) {
            const bool fromVideo = info.isFromVideo();
            int red = 0, green = 0, blue = 0;
            info.getRGB(red, green, blue);
            int moveX = 0, moveY = 0;
            info.getMove(moveX, moveY);
            int brightness = 50, gamma = 50, contrast = 50;
            // getBGC delivers gamma before contrast, but processSource takes contrast before
            // gamma. All are int, so a mix-up would compile.
            info.getBGC(brightness, gamma, contrast);
            source.processed = processSource(source.image, red, green, blue, brightness, contrast, gamma, moveX,
                                             moveY, fromVideo);
        }
        if (!info.isEnable())
            continue;
        // The first enabled source sets the size, and later ones join only if theirs is equal.
        // clone keeps the sum apart from the cached image; otherwise cv::add would write into that
        // cache and the source would grow brighter with each pass. cv::add saturates: in 8 bits,
        // 200 + 100 gives 255.
        if (m_mergedImage.empty())
            m_mergedImage = source.processed.clone();
        else if (source.processed.rows == m_mergedImage.rows && source.processed.cols == m_mergedImage.cols)
            cv::add(m_mergedImage, source.processed, m_mergedImage);
    }

    const std::shared_ptr<CCProcessInfo> merged = getMergedProcessInfo();
    int moveX = 0, moveY = 0;
    merged->getMove(moveX, moveY);
    int brightness = 50, gamma = 50, contrast = 50;
    merged->getBGC(brightness, gamma, contrast);

    // If no source is enabled, the last result is blackened at its own size; before there is one,
    // a black 1 x 1 picture is used.
    if (!m_mergedImage.empty())
        m_resultImage = processMerged(m_mergedImage, brightness, contrast, gamma, moveX, moveY);
    else if (m_resultImage.empty())
        m_resultImage = cv::Mat::zeros(1, 1, CV_8UC3);
    else
        m_resultImage.setTo(cv::Scalar::all(0));

    emit showDstPix(QPixmap::fromImage(matToQImage(m_resultImage), Qt::NoFormatConversion));
}

#include "moc_ColorCompositor.cpp"
