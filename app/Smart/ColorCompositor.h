// ColorCompositor: the fluorescence colour-compositing engine. On the work
// thread it tints and adjusts every registered source image (dye colour,
// brightness, contrast, gamma, offset), adds the enabled ones with
// saturation, gives the sum the global adjustment and emits the result.
// Every change of a shared CCProcessInfo queues one full pass.
#pragma once

#include "Smart/CCProcessInfo.h"
#include "Smart/CvMatMetaType.h"

#include <QObject>
#include <QPixmap>
#include <QString>

#include <opencv2/core.hpp>

#include <memory>
#include <mutex>
#include <vector>

class ColorCompositor : public QObject
{
    Q_OBJECT

public:
    struct SourceImage
    {
        cv::Mat image; // 8-bit BGR, sharing its pixels with the caller's matrix
        std::shared_ptr<CCProcessInfo> info;
        cv::Mat processed; // cached per-source result
        QMetaObject::Connection connection;
    };

    explicit ColorCompositor(QObject *parent = nullptr);
    ~ColorCompositor() override;

    // The global adjustment record; the page edits it from the GUI thread.
    std::shared_ptr<CCProcessInfo> getMergedProcessInfo() const;

    // The image operations of one pass, on 8-bit images. A gain of exactly 0
    // logs a warning and returns a copy; a value of 50 returns a copy.
    static cv::Mat adjustBrightness(const cv::Mat &image, int value, float gain);
    static cv::Mat adjustContrast(const cv::Mat &plane, int value, float gain);
    static cv::Mat adjustGamma(const cv::Mat &plane, int value, float gain);
    // Positive x moves the content right, positive y moves it up; the
    // uncovered border is black.
    static cv::Mat shiftImage(const cv::Mat &image, int x, int y);
    static cv::Mat processSource(const cv::Mat &image, int red, int green, int blue, int brightness,
                                 int contrast, int gamma, int moveX, int moveY, bool fromVideo);
    static cv::Mat processMerged(const cv::Mat &sum, int brightness, int contrast, int gamma, int moveX,
                                 int moveY);
    // Any matrix as 8-bit, three-channel BGR (grey, 16-bit, float and
    // four-channel sources); an 8-bit BGR matrix comes back shared.
    static cv::Mat toBgr8(const cv::Mat &image);

Q_SIGNALS:
    void updateResultImg();
    void showDstPix(QPixmap pix);
    // A pass failed (memory, a source of another size); nothing was shown.
    void composeFailed();

public Q_SLOTS:
    void onAddImage(cv::Mat img, std::shared_ptr<CCProcessInfo> info);
    void onRemoveImage(QString fileName);
    void onUpdateImage(cv::Mat img, QString fileName);
    void onRemoveAllImages();
    void onSetMergedProcessInfo(std::shared_ptr<CCProcessInfo> info);
    void onShouldUpdateResultImg();

private:
    void compose();

    std::vector<SourceImage> m_images;
    cv::Mat m_mergedImage;
    mutable std::mutex m_mergedLock; // the page copies the pointer from the GUI thread
    std::shared_ptr<CCProcessInfo> m_mergedProcessInfo;
    QMetaObject::Connection m_mergedConnection;
    cv::Mat m_resultImage;
};
