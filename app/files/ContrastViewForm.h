// ContrastViewForm: the comparison tab: two panes side by side, each showing
// the open camera's live picture (with the same corrections as the main live
// view) or an image file dropped on it. Each pane fits its picture, zooms
// with the wheel between 5 % and 100 % and pans by dragging; with "Scale
// All" both panes zoom together.
#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>
#include <QVector>
#include <QWidget>

#include <vector>

#include "frame/HistogramInfo.h"
#include "frame/VideoFrame.h"

class DropScrollArea;
class OpenGLVideoWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ShowImageWidget;

// One pane, copied out of the view's list, changed and stored back whole.
struct ContrastPane
{
    ShowImageWidget *container = nullptr;
    DropScrollArea *scroller = nullptr;
    QWidget *frame = nullptr;
    QWidget *contents = nullptr;
    ShowImageWidget *imageView = nullptr;
    OpenGLVideoWidget *liveView = nullptr;
    QLabel *pathLabel = nullptr;
    QPixmap image;
    QSize imageSize{0, 0};
    double zoom = 0;
};

// The zoom arithmetic of the panes, in percent (cut, not rounded, to 0.01).
namespace ContrastZoom {
// The first zoom, meant for a 1920 x 1080 picture, at least 5 %.
double firstPercent(const QSize &container);
// The zoom at which a picture fits its container, at most 100 %.
double fitPercent(const QSize &container, const QSize &picture);
// One wheel step from factor z: 5 % of z up or down, kept in 0.05 .. 1.
double wheelStep(double z, int delta);
// The zoom box's text of a factor: "50.00%".
QString text(double z);
} // namespace ContrastZoom

class ContrastViewForm : public QWidget
{
    Q_OBJECT

public:
    explicit ContrastViewForm(QWidget *parent = nullptr);
    ~ContrastViewForm() override;

    const ContrastPane &pane(int index) const { return m_panes.at(index); }
    int currentPane() const { return m_currentPane; }
    QString zoomText() const;
    // Loads a file into a pane as a drop on it does.
    void dropFile(int paneIndex, const QString &path);

Q_SIGNALS:
    void signalStartGetVideoFrame();
    void signalSnapImage(int paneIndex);
    void signalOpenImage(QString path);
    // A live pane drew a frame (or dropped it): the capture thread may hand
    // over the next one.
    void frameRendered();

public Q_SLOTS:
    void calculateBestZoom();
    void onRecvPrevFrame(VideoFrame frame, int camIndex);
    void on_fitWindowSize_btn_clicked();
    void on_imageSrc1_comboBox_currentIndexChanged(int index);
    void on_imageSrc2_comboBox_currentIndexChanged(int index);
    void on_snapImage1_btn_clicked();
    void on_snapImage2_btn_clicked();
    void onSetBlackBalanceRedValue(int value, int max);
    void onSetBlackBalanceGreenValue(int value, int max);
    void onSetBlackBalanceBlueValue(int value, int max);
    void onSetNegativeStatus(bool negative);
    void onSetFFCStatus(bool enable);
    void onSetFFCAverageFrame(VideoFrame frame);
    void onSetHistogramStatus(bool enable);
    void onSetHistogramBoundaries(std::vector<HistogramBoundaryInfo> histogramBoundaries, int max);
    void onSetDye(bool enable, int red, int green, int blue, int max);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildForm();
    ContrastPane buildPane(int index, QWidget *frame);
    double fitZoom(const ContrastPane &pane);
    void applyZoom(const ContrastPane &pane, double zoom);
    void selectPane(int index);
    void loadImageFile(int index, const QString &path);
    void retranslateTexts();
    void onSourceChanged(int paneIndex, int sourceIndex);
    void setZoomText(double z);
    template <typename F> void forEachLiveView(F f);

    QVector<ContrastPane> m_panes;
    int m_currentPane = -1;

    QComboBox *m_source[2] = {nullptr, nullptr};
    QPushButton *m_snap[2] = {nullptr, nullptr};
    QLabel *m_scaleLabel = nullptr;
    QLineEdit *m_zoomEdit = nullptr;
    QPushButton *m_fitButton = nullptr;
    QCheckBox *m_scaleAll = nullptr;
};
