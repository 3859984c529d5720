// Zoom and fit of the current tab's view: the zoom box (percentages and the
// three fit modes) rebuilt from the view's scale report, the zoom buttons,
// and the mouse wheel over a view (view zoom, camera focus or camera zoom).
// Selecting an item of the zoom box is what applies a scale to the view.
#include "mainwindow/MainWindow2.h"

#include "foundation/TranslationManager.h"
#include "mainwindow/MainWindow2Ui.h"
#include "mainwindow/MainWindowZoomLevels.h"
#include "view/VideoWidget.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QtDebug>

#include <cmath>

namespace {
// Percent values compare at two decimals.
int percentKey(double value) { return int(std::trunc(value * 100)); }

const std::vector<double> &zoomLevelsFor(int kind) { return kind == 0 ? CameraZoomLevels : ZoomLevels; }

void addPercentItem(QComboBox *box, double percent)
{
    box->addItem(QString::number(percent, 'g', 6) + QLatin1Char('%'), percentKey(percent));
}

void addFitItems(QComboBox *box)
{
    TranslationManager *tr = TranslationManager::instance();
    box->addItem(tr->translate(QStringLiteral("id_fit_to_height")), -3);
    box->addItem(tr->translate(QStringLiteral("id_fit_to_width")), -2);
    box->addItem(tr->translate(QStringLiteral("id_fit_to_window")), -1);
}

double percentOf(const QString &text)
{
    QString number = text;
    number.remove(QLatin1Char('%'));
    return number.toDouble();
}
} // namespace

VideoWidget *MainWindow2::currentTabView() const
{
    return qobject_cast<VideoWidget *>(ui->video_tabWidget->currentWidget());
}

void MainWindow2::fillZoomComboBox(int kind)
{
    QComboBox *box = ui->comboBox;
    // Filling selects the first item; that must not rescale the view.
    const QSignalBlocker blocker(box);
    box->clear();
    const std::vector<double> &levels = zoomLevelsFor(kind);
    for (double percent : levels)
        addPercentItem(box, percent);
    addFitItems(box);
    box->setMaxVisibleItems(int(levels.size()) + 4);
}

void MainWindow2::connectZoomRelay(VideoWidget *view)
{
    connect(view, &VideoWidget::videoWidgetScaleChanged, this, &MainWindow2::changeVideoScaleValue);
    connect(view, &VideoWidget::wheelAdd, this, &MainWindow2::wheelChanged);
}

void MainWindow2::changeVideoScaleValue(double bestScale, double showScale, VideoScaleStrategy strategy)
{
    QWidget *page = ui->video_tabWidget->currentWidget();
    if (sender() && sender() != page)
        return;
    const int kind = page ? page->property("OpenVideoWidgetType").toInt() : 0;
    std::vector<double> levels = zoomLevelsFor(kind);

    int bestIndex = int(levels.size());
    for (int i = 0; i < int(levels.size()); ++i) {
        if (percentKey(levels[i]) == percentKey(bestScale)) {
            levels[i] = bestScale;
            bestIndex = i;
            break;
        }
        if (levels[i] > bestScale) {
            levels.insert(levels.begin() + i, bestScale);
            bestIndex = i;
            break;
        }
    }
    bestIndex = std::min(bestIndex, int(levels.size()) - 1);

    QComboBox *box = ui->comboBox;
    int showIndex = -1;
    {
        const QSignalBlocker blocker(box);
        box->clear();
        for (int i = 0; i < int(levels.size()); ++i) {
            addPercentItem(box, levels[i]);
            if (percentKey(levels[i]) == percentKey(showScale))
                showIndex = i;
        }
        addFitItems(box);
        box->setCurrentIndex(-1);
    }
    if (strategy == -1)
        box->setCurrentIndex(bestIndex);
    else if (showIndex >= 0)
        box->setCurrentIndex(showIndex);
    else
        box->setCurrentText(QString::number(showScale, 'g', 6) + QLatin1Char('%'));
}

void MainWindow2::changeVideoScaleStrategy(VideoScaleStrategy strategy)
{
    if (VideoWidget *view = currentTabView())
        view->setScaleMode(strategy);
}

void MainWindow2::on_comboBox_currentTextChanged(const QString &text)
{
    VideoWidget *view = currentTabView();
    if (!view)
        return;
    QComboBox *box = ui->comboBox;
    // A typed text that matches no item has no data of its own.
    const int data = box->currentText() == box->itemText(box->currentIndex()) ? box->currentData().toInt() : 0;
    if (data == -3 || data == -2 || data == -1) {
        view->setScaleMode(data);
        return;
    }
    const double percent = percentOf(text);
    if (percent >= 0 && percent <= ZoomLevels.back())
        view->applyZoomPercent(percent);
}

void MainWindow2::on_zoomAdd_btn_clicked()
{
    if (VideoWidget *view = currentTabView())
        view->setScaleMode(0);
    QComboBox *box = ui->comboBox;
    const int index = box->currentIndex();
    const int data = box->currentData().toInt();
    const int number = percentKey(percentOf(box->currentText()));
    if (number == data) {
        if (index != box->count() - 4)
            box->setCurrentIndex(index + 1);
        return;
    }
    qDebug() << "zoom add, curNum=" << number << ", curData=" << data;
    for (int i = 0; i < box->count() - 3; ++i) {
        if (box->itemData(i).toInt() >= number) {
            box->setCurrentIndex(i);
            return;
        }
    }
}

void MainWindow2::on_zoomSub_btn_clicked()
{
    if (VideoWidget *view = currentTabView())
        view->setScaleMode(0);
    QComboBox *box = ui->comboBox;
    int index = box->currentIndex();
    const int data = box->currentData().toInt();
    const int number = percentKey(percentOf(box->currentText()));
    if (number != data) {
        qDebug() << "zoom sub curNum=" << number << ", curData=" << data;
        if (box->count() < 4)
            return;
        index = box->count() - 3;
        for (int i = 0; i < box->count() - 3; ++i) {
            if (box->itemData(i).toInt() >= number) {
                index = i;
                break;
            }
        }
    }
    if (index > 0)
        box->setCurrentIndex(index - 1);
}

void MainWindow2::wheelChanged(bool isAdd)
{
    QWidget *page = ui->video_tabWidget->currentWidget();
    const bool cameraPage = !page || page->property("OpenVideoWidgetType").toInt() == 0;
    switch (m_mouseWheelFunction) {
    case ZoomViewKey:
        if (!ui->fullScreen_btn->isChecked()) {
            if (isAdd)
                on_zoomAdd_btn_clicked();
            else
                on_zoomSub_btn_clicked();
        }
        break;
    case CameraFocusKey:
        if (cameraPage)
            Q_EMIT increaseOrDecreaseFoucs(isAdd);
        break;
    case CameraZoomKey:
        if (cameraPage)
            Q_EMIT increaseOrDecreaseZoom(isAdd);
        break;
    default:
        break;
    }
}
