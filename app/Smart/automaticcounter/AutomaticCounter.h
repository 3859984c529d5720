// Counts objects in one still image for the image processing page: a binary
// mask from one of six colour or threshold methods (or, in the high-quality
// mode, a cell segmentation model), outer contours filtered by area and
// perimeter, numbered 1..N and drawn on a result image. Lives in the main
// window's work thread; the page talks to it through queued slots, except for
// setCountBaseInfo, a plain call from the GUI thread handed over under a lock.
#pragma once

#include "Smart/Cyto3Loader.h"
#include "frame/HistogramInfo.h"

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

    // Loads the cell model beside the program; called once, before the move
    // to the work thread.
    bool loadModel();

    // Cell measurements over a 16-bit label image (labels 1 .. count).
    struct LabelMeasures
    {
        std::vector<std::vector<cv::Point>> contours; // first outer contour per label
        std::vector<int> areas;
        std::vector<double> perimeters; // longest closed contour per label
        std::vector<cv::Point2f> centers; // only labels with pixels
    };
    static int estimateCellDiameter(const cv::Mat &grey, int minArea, int maxArea);
    // The accepted diameter: below 5 becomes 5, above 80 the default 30.
    static int acceptedDiameter(int diameter);
    static int smallestBlobArea(const cv::Mat &image);
    static int labelCount(const cv::Mat &labels);
    // Plain whole-image scans, one or two per label.
    static std::vector<int> labelContours(const cv::Mat &labels, int count,
                                          std::vector<std::vector<cv::Point>> &contours);
    static std::vector<double> labelPerimeters(const cv::Mat &labels, int count);
    static std::vector<cv::Point2f> labelCentroids(const cv::Mat &labels);
    // The same records computed inside each label's bounding box.
    static LabelMeasures measureLabels(const cv::Mat &labels, int count);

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

    cv::Mat detectCells(const cv::Mat &image);
    static cv::Mat preprocessImage(Cyto3Loader &loader, const cv::Mat &image, int diameter, int modelIntInput,
                                   const std::vector<double> &channels, float modelFloatInput, float scoreThreshold,
                                   int minSize);
    cv::Mat buildValidMask();
    void drawCellOverlay(cv::Mat &image) const;
    void drawNumbers(cv::Mat &image, const QColor &color) const;
    // Fill and overlay from the cache; empty when the cache is incomplete.
    cv::Mat renderCells();
    void clearCellCache();

    // The last cell segmentation; complete only when every list is count long.
    struct CountMaskInfo
    {
        cv::Mat m_cachedMarkers;
        std::vector<std::vector<cv::Point>> contours;
        std::vector<double> perimeters;
        std::vector<int> areas;
        std::vector<cv::Point2f> centers;
        int count = 0;
        bool complete() const;
    };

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
    CountMaskInfo m_countMaskInfo;
    bool m_modelLoaded = false;
    mutable QMutex m_countBaseInfoMutex;
};

Q_DECLARE_METATYPE(AutomaticCounter::FilterInfo)
Q_DECLARE_METATYPE(AutomaticCounter::ColorBlockingInfo)
Q_DECLARE_METATYPE(AutomaticCounter::ContourInfo)
Q_DECLARE_METATYPE(AutomaticCounter::CountBaseInfo)
Q_DECLARE_METATYPE(std::vector<AutomaticCounter::ContourInfo>)
