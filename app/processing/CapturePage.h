// CapturePage: the image processing page of the main window: four tabs
// (stitching, extended depth of field, colour composite, count) that
// configure and drive the processing engines, which run on the main
// window's work thread. The page sits between the engines and the main
// window: the main window offers it image lists, camera state and live
// frames through the slots below and shows the results the page's signals
// carry in new image tabs.
//
// The class is split over files by concern (processing/):
//   CapturePage.cpp           construction, engines and their thread, tab set,
//                             live previews, dropped files, camera changes
//   CapturePageForm.h/.cpp    the widget tree, built in code
//   CapturePageInit.cpp       initial state and the translation pass
//   CapturePageStitch.cpp     the stitching tab
//   CapturePageFusion.cpp     the EDF (focus fusion) tab
//   CapturePageComposite.cpp  the colour composite tab
//   CapturePageCount.cpp      the count tab
//   CapturePageHistogram.cpp  the count tab's histogram ranges and colour picking
#pragma once

#include "Smart/CCImageManager.h"
#include "Smart/CCSelectColorDialog.h"
#include "Smart/ColorCompositor.h"
#include "Smart/PicAnalyse.h"
#include "Smart/PictureStitch.h"
#include "Smart/automaticcounter/AutomaticCounter.h"
#include "camera/CameraInfo.h"
#include "camera/CameraResolution.h"
#include "frame/HistogramInfo.h"
#include "frame/VideoFrame.h"

#include <QColor>
#include <QFutureWatcher>
#include <QImage>
#include <QItemSelection>
#include <QMap>
#include <QPixmap>
#include <QPointF>
#include <QRect>
#include <QSharedPointer>
#include <QString>
#include <QTabWidget>
#include <QThread>

#include <memory>
#include <vector>

// Turns button presses, slider moves and incoming frames into signals for four engine objects, and
// turns engine results into signals for the surrounding window. A request and its answer are
// separate calls: getVideoFrame or getCountImages goes out without a return value and the data
// comes back later through an onRecv slot, so progress is held in members between the two. The
// page owns the engines through unique_ptr while they work on a thread it shares with its caller,
// which is why orders to them are signals. Flags, picture maps and range lists are plain members
// without locks and belong to the page's own thread. m_workThread starts out null, so
// setWorkThread has to come before any work is started.
class CameraPlayThread;
class CCImageModel;
class CheckBoxHeader;
class CountBusyDialog;
class QButtonGroup;
class QIntValidator;
class QProgressDialog;
class QStringListModel;
// Incomplete here, so this header does not pull in the widget tree. Code that looks inside form(),
// or deletes such an object, has to include CapturePageForm.h.
struct CapturePageForm;

// Signals that cross from this widget to an object on another thread are queued by Qt's default
// connection type. Their arguments are copied, and types such as cv::Mat or
// std::vector<HistogramBoundaryInfo> must be known to Qt's meta-type system for that. Keep this in
// mind when adding a signal with a new argument type.
class CapturePage : public QTabWidget
{
    Q_OBJECT

public:
    // The side length follows from the value as 2 * value + 1: Size5x5 is 2, and 2 * 2 + 1 = 5.
    // Keep the numbers if entries are added, so that code holding the plain int still means the
    // same size.
    enum CountColorSize : int { Size1x1 = 0, Size3x3 = 1, Size5x5 = 2 };
    Q_ENUM(CountColorSize)

    explicit CapturePage(QWidget *parent = nullptr);
    // Members are destroyed after the destructor body, in reverse order of declaration; child
    // widgets and other objects parented to the page go later still, in the QObject base
    // destructor.
    ~CapturePage() override;

    // Moves the engines to the work thread and loads the cell model.
    void setWorkThread(QSharedPointer<QThread> thread);
    // Returns a further strong reference: a caller that stores it keeps the thread object alive
    // beyond the page.
    QSharedPointer<QThread> workThread() const { return m_workThread; }
    void connectToPlayThread(QSharedPointer<CameraPlayThread> thread);
    void setFocusInfo(const FocusInfo &focus);
    void setLiveModesEnabled(bool stitch, bool fusion, bool compositeVideo);
    void setCellLength(double length);
    void updateFunctionTabs();
    void applyFunctionTabOptions(const QMap<int, QVariant> &options);
    void updateTranslations();

    // The widgets, for the main window's tests and the page's own.
    const CapturePageForm *form() const { return ui; }
    // The engines, for tests that watch them.
    PictureStitch *pictureStitch() const { return m_pictureStitch.get(); }
    // The pointer is borrowed; the page keeps ownership and the caller must not delete it. A
    // direct method call through it runs in the caller's thread, whatever thread the engine was
    // moved to.
    PicAnalyse *picAnalyse() const { return m_picAnalyse.get(); }
    ColorCompositor *colorCompositor() const { return m_colorCompositor.get(); }
    AutomaticCounter *automaticCounter() const { return m_automaticCounter.get(); }
    CCImageModel *ccImageModel() const { return m_ccImageModel; }
    QStringListModel *ssAvailableModel() const { return m_ssAvailableModel; }
    QStringListModel *ssSelectedModel() const { return m_ssSelectedModel; }
    QStringListModel *sfAvailableModel() const { return m_sfAvailableModel; }
    QProgressDialog *stitchProgress() const { return m_stitchProgress; }
    CountBusyDialog *busyDialog() const { return m_busyDialog; }
    bool isStitching() const { return m_stitching; }
    bool isFusing() const { return m_fusing; }
    bool isCounting() const { return m_counting; }
    bool isCountDetecting() const { return m_countDetecting; }
    // Asks the watcher instead of keeping a flag. It is false both before a load was started and
    // after it ended, so it does not tell whether the model is ready.
    bool isCountModelLoading() const { return m_countModelWatcher.isRunning(); }
    // Hands out a reference, not a copy. Copy the vector if it has to survive a later edit of the
    // ranges.
    const std::vector<HistogramBoundaryInfo> &rangesOf(int method) const;

    // The composite tab's operations that are no slots.
    void updateCCAdjustPanel(const QModelIndex &current, bool selectedOnly);
    bool canAddCCSource() const;
    void showAddImagesFailures(const QStringList &sizeMismatch, const QStringList &alreadyOpen);
    // The range of the current histogram channel.
    void applyChannelRange(int lower, int upper);

Q_SIGNALS:
    // To the engines.
    void startStitch();
    // With a queued connection the emit returns before the engine has acted, and a result already
    // on its way can still arrive afterwards. The slots that take results must cope with that.
    void stopStitch();
    void startFusion();
    void stopFusion();
    void recvedVideoFrame(VideoFrame frame);
    void ccUpdateResultImg();
    // Copying a cv::Mat copies the header and shares the pixels, so writing into img after the
    // emit would change what the receiver sees; clone it first in that case. info is shared too.
    // No name is passed here, unlike in the remove and update signals, so whatever describes the
    // image besides its pixels has to travel in info.
    void addCCImage(cv::Mat img, std::shared_ptr<CCProcessInfo> info);
    void removeCCImage(QString fileName);
    void updateCCImage(cv::Mat img, QString fileName);
    void removeCCAllImages();
    void startCount();
    void stopCount();
    // A request without a result: the contours come back as the argument of
    // onRecvCountContourInfos.
    void getCountContourInfos();
    void sendCountImage(QPixmap image);
    void countMethodChanged(AutomaticCounter::Method method);
    void countPreviewOptionChanged(bool showPreview, QColor previewColor);
    void countOptionsChanged(AutomaticCounter::FilterInfo areaFilterInfo,
                             AutomaticCounter::FilterInfo perimeterFilterInfo, QColor outlineColor,
                             QColor labelColor);
    // This signal and the two after it have the same argument type, so nothing in the data tells
    // the colour space; the choice of signal does. The vector goes by value, so editing the page's
    // list afterwards does not alter what was sent.
    void countRGBHistogramSettingsChanged(std::vector<HistogramBoundaryInfo> histogramRangeInfos);
    void countHSVHistogramSettingsChanged(std::vector<HistogramBoundaryInfo> histogramRangeInfos);
    void countGrayHistogramSettingsChanged(std::vector<HistogramBoundaryInfo> histogramRangeInfos);
    void countColorBlockingSettingsChanged(AutomaticCounter::ColorBlockingInfo info);

    // To the main window and the camera panel.
    void getVideoFrame();
    // The slot onShowStitchDstImg takes the first three arguments without newWindow. That last one
    // is the page's own knowledge, held in m_stitchNewWindow; the other three result signals have
    // a matching flag as well.
    void showStitchDstImg(QImage image, QRect rect, bool globalRefresh, bool newWindow);
    void showStitchRefRect(QRect rect, QColor color);
    void showStitchCurRect(QRect rect, QColor color);
    void stitchEnd();
    void setModeForStitch(bool start);
    void getStaticStitchImages();
    void showFusionDstPix(QPixmap pixmap, bool newWindow);
    void fusionEnd();
    void getStaticFusionImages();
    // Carries no hint of which end of the focus range is wanted, and onRecvFocusValue brings back
    // a bare number. m_selectingEndFocus therefore has to be set before this is emitted.
    void setFocusRegionAndGetValue();
    void changeFocusMode(int mode);
    void changeFocusValue(int value);
    void showColorCompositeDstPix(QPixmap pixmap, bool newWindow);
    void getColorCompositeImages();
    // The levels travel together with the max they relate to: 128 of 255 and 2056 of 4095 both
    // mean about half. Passing one without the other would change the colour.
    void setDye(bool enable, int red, int green, int blue, int max);
    void showCountDstPix(QPixmap pixmap, bool newWindow);
    void getCountImages();
    void countImageSelected(QString imageName);
    void signalGetCellLength(bool checked);

public Q_SLOTS:
    // From the main window.
    void onStopStitch();
    void onStopFusion();
    void onStopColorComposite();
    void onStopCount();
    void onResolutionChanged(CameraResolution resolution);
    // A QMap is sorted by key, so the pictures arrive in name order and not in the order they were
    // opened: "img10" comes before "img2". Two pictures with the same name cannot both be in it.
    void onRecvStaticStitchImages(QMap<QString, QPixmap> images);
    void onRecvStaticFusionImages(QMap<QString, QPixmap> images);
    void onRecvColorCompositeImages(QMap<QString, QPixmap> images);
    void onRecvCountImages(QMap<QString, QPixmap> images);
    void onRecvVideoFrame(VideoFrame frame);
    void onRecvCountMouseMovePos(QPointF pos);
    void onRecvCountMousePressedPos(QPointF pos);
    // From the camera panel.
    void onRecvFocusValue(int value);
    void onSetPrevVideoNegative(bool negative);
    void onSetPrevVideoBlackBalanceR(int red, int max);
    void onSetPrevVideoBlackBalanceG(int green, int max);
    void onSetPrevVideoBlackBalanceB(int blue, int max);
    void onSetPrevVideoFFCStatus(bool enable);
    void onSetPrevVideoFFCAverageFrame(VideoFrame frame);
    void onSetPrevVideoHistogramStatus(bool enable);
    void setPrevVideoHistogramBoundaries(std::vector<HistogramBoundaryInfo> infos, int max);
    void onSetPrevVideoDye(bool enable, int red, int green, int blue, int max);
    // From the capture thread.
    void onRecvPrevFrame(VideoFrame frame, int camIndex);

    // Stitching.
    void on_startStitching_btn_clicked();
    // The on_object_signal names fit QMetaObject::connectSlotsByName, which matches object names
    // at run time. Using it on top of an explicit connect would run a slot twice per click, and a
    // renamed widget would lose such a connection without a compile error.
    // on_CapturePage_currentChanged is declared outside the slots sections, so it is not found
    // that way.
    void on_stopStitching_btn_clicked();
    void onGetNextVideoFrameForStitch();
    // QComboBox reports index -1 when the box is emptied or nothing is selected, so check the
    // range before using index for a lookup. This holds for the other currentIndexChanged slots
    // that take an int.
    void on_stitchOption_comboBox_currentIndexChanged(int index);
    void on_stitchSpeed_horizontalSlider_valueChanged(int value);
    void onShowStitchDstImg(QImage img, QRect rect, bool globalRefresh);
    void onStitchFailed(PictureStitch::StitchResult result);
    void on_ssReloadImg_btn_clicked();
    void on_ssAddImg_btn_clicked();
    void on_ssAddAllImgs_btn_clicked();
    void on_ssRemoveImg_btn_clicked();
    void on_ssClearImg_btn_clicked();
    void onSSAvailableImagesListViewSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    void onSSSelectedImagesListViewSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    void onSSImageModelsChanged();
    void on_ssMode_comboBox_currentIndexChanged(int index);
    void on_ssFeatureDetectionMethod_comboBox_currentIndexChanged(int index);
    void on_ssPanoramaStraighten_comboBox_currentIndexChanged(int index);
    void on_ssProjectionType_comboBox_currentIndexChanged(int index);
    void on_ssSeamFinder_comboBox_currentIndexChanged(int index);
    void on_ssExposureCompensation_comboBox_currentIndexChanged(int index);
    void on_ssBundleAdjust_comboBox_currentIndexChanged(int index);
    void on_ssMatchConfidence_hSlider_valueChanged(int value);
    void on_ssPanoramaConfidence_hSlider_valueChanged(int value);
    void on_ssBlendStrength_hSlider_valueChanged(int value);
    void on_ssSpeed_hSlider_valueChanged(int value);
    void on_ssReset_btn_clicked();
    void on_ssStart_btn_clicked();
    void onRecvStaticStitchStatus(PictureStitch::Status status, int percentage);
    // joined holds positions, not names; they make sense against m_ssRunNames of the same run.
    void onStaticStitchImagesJoined(QList<int> joined, int total);
    void on_stitchDynamic_btn_clicked();
    void on_stitchStatic_btn_clicked();

    // Fusion.
    void on_startFusion_btn_clicked();
    void onGetNextVideoFrameForFusion();
    void onFusionEnd(PicAnalyse::FusionResult result);
    void onShowFusionDstPix(QPixmap pix);
    void on_fusionStartPos_horizontalSlider_valueChanged(int value);
    void on_fusionEndPos_horizontalSlider_valueChanged(int value);
    void on_capInterval_spinBox_valueChanged(int arg1);
    void on_fusionSelectStartRegion_btn_clicked();
    void on_fusionSelectEndRegion_btn_clicked();
    void on_fusionRest_btn_clicked();
    // state is a Qt::CheckState as int: 0 is unchecked, 1 partially checked and 2 checked. Compare
    // with Qt::Checked, not with 1. The same goes for the other stateChanged slots.
    void on_fusionImgAlign_checkBox_stateChanged(int state);
    void on_fusionQuality_comboBox_currentIndexChanged(int index);
    void on_sfReloadImg_btn_clicked();
    void on_sfAddImg_btn_clicked();
    void on_sfAddAllImgs_btn_clicked();
    void on_sfRemoveImg_btn_clicked();
    void on_sfClearImg_btn_clicked();
    void onSFAvailableImagesListViewSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    void onSFSelectedImagesListViewSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    void onSFImageModelsChanged();
    void on_sfMethod_comboBox_currentIndexChanged(int index);
    void on_sfGFFDetailClarity_hSlider_valueChanged(int value);
    void on_sfMSDetailClarity_hSlider_valueChanged(int value);
    void on_sfMSTotalBrightness_hSlider_valueChanged(int value);
    void on_sfMSBackgroundBrightness_hSlider_valueChanged(int value);
    // In an exclusive group one change of choice toggles two buttons: the old one reports false
    // and the new one true. Acting on both would apply a setting that was just switched off, so
    // checked decides.
    void on_sfAlignNone_rBtn_toggled(bool checked);
    void on_sfAlignShift_rBtn_toggled(bool checked);
    void on_sfAlignShiftAndScale_rBtn_toggled(bool checked);
    void on_sfReset_btn_clicked();
    void on_sfStart_btn_clicked();
    void onRecvStaticFusionStatus(PicAnalyse::Status status, int percentage);
    void on_fusionDynamic_btn_clicked();
    void on_fusionStatic_btn_clicked();

    // Colour composite.
    void on_ccAddImage_btn_clicked();
    void on_ccOneClickAddImage_btn_clicked();
    void onRecvCCShouldAddImageNames(QStringList names);
    void onCCDropImages(QStringList filePaths);
    void on_ccDeleteImage_btn_clicked();
    void on_ccSetImageDye_btn_clicked();
    void onRecvCCColor(bool isBackground, QColor color);
    void on_ccImage_rBtn_toggled(bool checked);
    void on_ccRestart_btn_clicked();
    void onCCImagesTableViewCurrentRowChanged(const QModelIndex &current, const QModelIndex &previous);
    void on_ccSelectedImage_rBtn_toggled(bool checked);
    // valueChanged also fires when code moves the slider to a different value. Loading another
    // image's settings into the panel can therefore come back through this slot as if the user had
    // dragged it, unless signals are blocked meanwhile.
    void on_ccBrightness_vSlider_valueChanged(int value);
    void on_ccGamma_vSlider_valueChanged(int value);
    void on_ccContrast_vSlider_valueChanged(int value);
    void on_ccResetContrast_btn_clicked();
    void on_ccMoveUp_btn_clicked();
    void on_ccMoveDown_btn_clicked();
    void on_ccMoveLeft_btn_clicked();
    void on_ccMoveRight_btn_clicked();
    void on_ccResetRegistration_btn_clicked();
    // Counterpart of onCCRefreshCheckBoxHeaderState: this one carries the header's state to the
    // rows, the other the rows' state to the header. m_ccHeaderUpdating exists to keep the two
    // from triggering each other.
    void onCCSetAllImagesChecked(Qt::CheckState state);
    void onCCRefreshCheckBoxHeaderState();
    void onShowColorCompositeDstPix(QPixmap pix);

    // Count.
    void on_countReloadImages_btn_clicked();
    // Fires for changes made by code too, for instance while the list is refilled.
    void on_countImages_comboBox_currentIndexChanged(const QString &text);
    // Fires on a choice made by the user, even if the same entry is picked again, which
    // currentIndexChanged does not report.
    void on_countImages_comboBox_activated(const QString &text);
    void on_countMethod_comboBox_currentIndexChanged(int index);
    void on_countSpeed_comboBox_currentIndexChanged(int index);
    void on_countStart_btn_clicked();
    void onStopCountDetect();
    void onCountFailed();
    void onCountOptionsEdited();
    void on_coOutlineColor_tBtn_clicked();
    void on_coLabelColor_tBtn_clicked();
    void on_countPreview_checkBox_stateChanged(int state);
    void on_countPreviewColor_tBtn_clicked();
    // clicked comes from the user and not from setChecked, so code that sets the box has to bring
    // dependent widgets up to date itself.
    void on_countSpecifyDiameter_checkBox_clicked(bool checked);
    void on_getCountDiameter_btn_clicked(bool checked);
    void on_countResult_btn_clicked();
    void onRecvCountContourInfos(std::vector<AutomaticCounter::ContourInfo> contourInfos);
    void onShowCountDstPix(QPixmap pix);
    void on_countReset_btn_clicked();
    void onRecvHistogramInfo(std::vector<HistogramChannelInfo> histogramInfos);
    // key is a fractional position on the plot axis, while applyChannelRange takes whole numbers,
    // so it has to be converted on the way.
    void onCountHistogramCustomPlotCursorChanged(int index, bool leftCursor, double key);
    // Comes on Enter or loss of focus, so half-typed numbers are not applied: typing 120 does not
    // pass through 1 and 12. It can also come with the value unchanged.
    void on_chLower_spinBox_editingFinished();
    void on_chUpper_spinBox_editingFinished();
    void on_chSelectedChannel_comboBox_currentIndexChanged(int index);
    void on_chShowAll_checkBox_stateChanged(int state);
    // Unlike clicked, toggled also follows setChecked, so setting the button from code runs this
    // slot too.
    void on_countColorAdd_btn_toggled(bool checked);

    // Page.
    void onImagePathsDropped(QStringList paths);
    void onCountModelLoaded();

public:
    // The page's reaction to a change of its current tab.
    void on_CapturePage_currentChanged(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Progress of a focus sweep. It is a member rather than local loop variables because frames
    // and focus values arrive through separate slot calls. The zero defaults describe no sweep:
    // with step 0 the position would never move towards end, so the plan has to be filled before a
    // run starts.
    struct FusionPlan
    {
        int position = 0;
        int end = 0;
        int step = 0;
        int wait = 0;
        int shot = 0;
        int shotCount = 0;
    };
    // A place in a grid layout. The spans default to 1 because a widget covers at least one row
    // and one column.
    struct GridCell
    {
        int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
    };

    void initPage();
    void makeConnections();
    void setSectionIcon(QPushButton *button, bool shown);
    void fitPreviews(int width, int height, bool store);
    void applyLiveStitchIdle(bool idle);
    void stopLiveStitching();
    // After a static run: names the pictures it could not join, if any.
    void reportPicturesLeftOut();
    void setFusionRunning(bool running);
    int recomputeShotCount();
    void applyScanPreset(int speed);
    void addCCSourceRow(const QString &name, std::shared_ptr<CCProcessInfo> info, const cv::Mat &image,
                        bool followBackground);
    int runDyeDialog(bool backgroundVisible, const QColor &color, bool background);
    void applyCCAddRule();
    void applyCountMethodPanel(int method);
    void applyChannelItemTexts(int method);
    void applyCountIdle();
    void sendCountBaseInfo();
    void sendCountOptions();
    void runBusyDialog();
    void setColorButton(QWidget *button, const QColor &color);
    // The method is handled as a plain int within the page, while countMethodChanged takes
    // AutomaticCounter::Method. An explicit cast is needed there, and the two numberings have to
    // agree.
    int countMethod() const;
    // Gives write access to the list itself, whereas rangesOf is the read-only view. An edit
    // through this pointer changes the page's list; the engine's earlier copy stays as it was
    // until the ranges are emitted again.
    std::vector<HistogramBoundaryInfo> *rangesFor(int method);
    void emitRanges(int method);
    void replotHistogram();
    QColor countColorAt(const QPointF &pos) const;
    void applyFunctionTabs(const QMap<int, QVariant> &options);
    // Returns a plain string that does not follow a later language change, so text set from it
    // must be set again by the translation pass.
    static QString text(const char *id);

    CapturePageForm *ui = nullptr;
    int m_stitchInterval = 20;
    bool m_stitchNewWindow = false;
    FusionPlan m_fusionPlan;
    // These run flags describe the page's view of a run, not the engine's. They are ordinary
    // bools, so code on the work thread should report through a signal instead of touching them.
    bool m_fusing = false;
    bool m_stitching = false;
    bool m_counting = false;
    bool m_countDetecting = false;
    bool m_fusionNewWindow = false;
    bool m_ccNewWindow = false;
    bool m_countNewWindow = false;
    // Declared before the engines and so released after them when the page is destroyed: the
    // thread object is still referenced while they go.
    QSharedPointer<QThread> m_workThread;
    std::unique_ptr<PictureStitch> m_pictureStitch;
    std::unique_ptr<PicAnalyse> m_picAnalyse;
    // A connection handle lets one connection be undone on its own. Without the handles, dropping
    // the links to a replaced play thread would need a broader disconnect that could hit others.
    QList<QMetaObject::Connection> m_playThreadConnections;
    bool m_manualExposureWarned = false;
    CCImageModel *m_ccImageModel = nullptr;
    CheckBoxHeader *m_ccCheckBoxHeader = nullptr;
    // Breaks the loop between header and rows. With three rows and the header just checked, the
    // first row's change would show one of three checked and turn the header back to partial
    // before the others were set.
    bool m_ccHeaderUpdating = false;
    QStringListModel *m_ssAvailableModel = nullptr;
    QStringListModel *m_ssSelectedModel = nullptr;
    QStringListModel *m_sfAvailableModel = nullptr;
    QStringListModel *m_sfSelectedModel = nullptr;
    std::unique_ptr<ColorCompositor> m_colorCompositor;
    // Null until set. Sharing ownership keeps the settings object valid here even if its row is
    // removed meanwhile.
    std::shared_ptr<CCProcessInfo> m_ccCurrentInfo;
    QMap<QString, QPixmap> m_ccImages;
    QMap<QString, QPixmap> m_ssImages;
    // The static run's stills by name, in the order handed over, and those
    // the run could join (indices into them; empty until it tells).
    QStringList m_ssRunNames;
    // With names a, b, c and joined 0 and 2, the picture left out is b. Replacing m_ssRunNames
    // without emptying this list would point to the wrong pictures.
    QList<int> m_ssJoined;
    QMap<QString, QPixmap> m_sfImages;
    QMap<QString, QPixmap> m_countImages;
    // Kept as a QImage because a QPixmap offers no direct access to single pixels, which reading a
    // colour under the mouse needs.
    QImage m_countImage;
    // Together with m_ccColor this mirrors the arguments of onRecvCCColor. runDyeDialog returns
    // just an int, so the chosen colour needs a place to wait.
    bool m_ccColorIsBackground = false;
    QColor m_ccColor = QColor(255, 255, 255, 255);
    std::unique_ptr<CCSelectColorDialog> m_ccSelectColorDialog;
    std::unique_ptr<CCImageManager> m_ccImageManager;
    bool m_ccVideoMode = false;
    bool m_ccVideoStarted = false;
    QString m_ccVideoFrameName;
    QProgressDialog *m_stitchProgress = nullptr;
    QProgressDialog *m_fusionProgress = nullptr;
    std::unique_ptr<AutomaticCounter> m_automaticCounter;
    // Delivers its signals on the thread it lives in, so their handlers may touch widgets, which
    // the background function must not. Destroying the watcher does not wait for the computation.
    QFutureWatcher<bool> m_countModelWatcher;
    int m_countSpeedSetting = 0;
    CameraResolution m_liveResolution; // last size the stream reported
    bool m_countModelPrepared = false;
    // Setting the method box back from code fires currentIndexChanged again; this flag lets the
    // slot tell that from a choice by the user.
    bool m_restoringCountMode = false;
    QColor m_outlineColor = QColor(170, 0, 0, 255);
    QColor m_labelColor = QColor(0, 170, 0, 255);
    QColor m_previewColor = QColor(170, 0, 0, 255);
    // One list per colour space, so switching the method does not overwrite the ranges set for
    // another.
    std::vector<HistogramBoundaryInfo> m_grayRanges;
    std::vector<HistogramBoundaryInfo> m_rgbRanges;
    std::vector<HistogramBoundaryInfo> m_hsvRanges;
    bool m_colorAddMode = true;
    AutomaticCounter::ColorBlockingInfo m_colorBlocking;
    // Width and height are 0 until a size has been stored, so check them before dividing to get an
    // aspect ratio.
    int m_prevFrameWidth = 0;
    int m_prevFrameHeight = 0;
    // False stands for the start of the range, true for its end; it tells where the next focus
    // value belongs.
    bool m_selectingEndFocus = false;
    bool m_hasFocusMotor = false;
    CountBusyDialog *m_busyDialog = nullptr;
    GridCell m_countGridCells[4];
    // Until this is true the four cells hold just their defaults. Capturing again after widgets
    // were moved would store the moved places as the original ones.
    bool m_countGridCaptured = false;
    QButtonGroup *m_sfAlignGroup = nullptr;
    QButtonGroup *m_ccSourceGroup = nullptr;
    QButtonGroup *m_ccAdjustGroup = nullptr;
    QButtonGroup *m_countColorGroup = nullptr;
    // A validator restricts typing, not setText, and QIntValidator treats an empty field as
    // unfinished input rather than invalid. Code reading such a field must expect empty text, for
    // which toInt gives 0.
    QIntValidator *m_countValidator = nullptr;
};
