// Counts objects in one still image for the image processing page: a binary
// mask from one of six colour or threshold methods (or, in the high-quality
// mode, a cell segmentation model), outer contours filtered by area and
// perimeter, numbered 1..N and drawn on a result image. Lives in the main
// window's work thread; the page talks to it through queued slots, except for
// setCountBaseInfo, a plain call from the GUI thread handed over under a lock.
#pragma once

#include "Smart/Cyto3Loader.h"
#include "video/HistogramInfo.h"

#include <QColor>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QPixmap>

#include <opencv2/core.hpp>

#include <vector>

class AutomaticCounter : public QObject
{
    Q_OBJECT
public:
    enum Method : int { OtsuDark = 0, OtsuBright = 1, GrayHistogram = 2, RgbHistogram = 3, HsvHistogram = 4, ColorCube = 5 };
    Q_ENUM(Method)
    enum CountMode : int { Fast = 0, HighQuality = 1 };
    Q_ENUM(CountMode)

    struct FilterInfo
    {
        bool enabled = false;
        int min = 0;
        int max = 0;
    };

    struct ColorBlockingInfo
    {
        QColor color;
        QColor range; // red, green and blue are the half widths of the box
        bool add = true;
    };

    struct ContourInfo
    {
        int index = 0;
        float area = 0.f;
        float perimeter = 0.f;
        cv::Point2f center;
        float radius = 0.f;
        float axes[2] = {0.f, 0.f};
        std::vector<cv::Point> contour; // filled by the cell run only
    };

    struct CountBaseInfo
    {
        CountMode mode = Fast;
        double diameter = 0.0;
        bool specifyDiameter = false;
    };

    explicit AutomaticCounter(QObject *parent = nullptr);
    ~AutomaticCounter() override;

    // Called from the GUI thread; the work thread reads a copy under the lock.
    void setCountBaseInfo(const CountBaseInfo &info);
    CountBaseInfo countBaseInfo() const;

    // The passing rule of the filters: min < value < max when enabled.
    static bool passesFilter(const FilterInfo &filter, float value);

signals:
    void sendHistogramInfo(std::vector<HistogramChannelInfo> histogramInfo);
    void sendContourInfos(std::vector<AutomaticCounter::ContourInfo> contourInfos);
    void showDstPix(QPixmap pix);
    void signalStopCountDetecte();
    void signalCountFailed();

public slots:
    void onStart();
    void onStop();
    void onSetOriginImage(QPixmap image);
    void onSetMethod(AutomaticCounter::Method method);
    void onSetShownImgType(bool preview, QColor color);
    void onSetGrayHistParams(std::vector<HistogramBoundaryInfo> histogramRangeInfos);
    void onSetRGBHistParams(std::vector<HistogramBoundaryInfo> histogramRangeInfos);
    void onSetHSVHistParams(std::vector<HistogramBoundaryInfo> histogramRangeInfos);
    void onSetColorBlockingParams(AutomaticCounter::ColorBlockingInfo info);
    void onSetCountProcessParams(AutomaticCounter::FilterInfo areaFilterInfo,
                                 AutomaticCounter::FilterInfo perimeterFilterInfo, QColor outlineColor,
                                 QColor labelColor);
    void onGetContourInfos();

private:
    void reCalcResultImg();
    cv::Mat fastMask();
    cv::Mat channelRangeMask(const std::vector<HistogramBoundaryInfo> &ranges, bool hsv) const;
    cv::Mat colorCubeMask();
    cv::Mat previewImage(const cv::Mat &mask) const;
    cv::Mat countContours(const cv::Mat &image, const cv::Mat &mask, const FilterInfo &areaFilter,
                          const FilterInfo &perimeterFilter, const QColor &outlineColor, const QColor &labelColor);
    void updateHistogram();

    cv::Mat m_originImage;
    Method m_method = OtsuDark;
    bool m_running = false;
    bool m_preview = false;
    QColor m_previewColor;
    std::vector<HistogramBoundaryInfo> m_grayRanges;
    std::vector<HistogramBoundaryInfo> m_rgbRanges;
    std::vector<HistogramBoundaryInfo> m_hsvRanges;
    QColor m_blockColor;
    QColor m_blockRange;
    bool m_blockAdd = true;
    cv::Mat m_colorMask;
    FilterInfo m_areaFilter;
    FilterInfo m_perimeterFilter;
    QColor m_outlineColor;
    QColor m_labelColor;
    std::vector<ContourInfo> m_contourInfos;
    Cyto3Loader m_loader;
    CountBaseInfo m_countBaseInfo;
    bool m_modelLoaded = false;
    mutable QMutex m_countBaseInfoMutex;
};

Q_DECLARE_METATYPE(AutomaticCounter::FilterInfo)
Q_DECLARE_METATYPE(AutomaticCounter::ColorBlockingInfo)
Q_DECLARE_METATYPE(AutomaticCounter::ContourInfo)
Q_DECLARE_METATYPE(AutomaticCounter::CountBaseInfo)
Q_DECLARE_METATYPE(std::vector<AutomaticCounter::ContourInfo>)
