// The comparison panes' zoom: the first zoom, fitting, placing a zoomed
// picture in its pane, the wheel and the selected pane.
#include "files/ContrastViewForm.h"

#include "files/DropScrollArea.h"
#include "files/ShowImageWidget.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace ContrastZoom {

namespace {
// Caps the ratio at 1 and cuts, rather than rounds, to two decimals of a percent: 0.66666 gives
// 66.66. Cutting keeps a fitted picture from growing past its pane.
double cutPercent(double ratio) { return std::trunc(std::min(1.0, ratio) * 10000) / 100; }
} // namespace

double firstPercent(const QSize &container)
{
    // The pane is measured against a 1920 x 1080 screen and the tighter side wins: 960 x 810 gives
    // 50 and 75, so 50. The picture's own size plays no part.
    const double percent =
        std::min(cutPercent(container.width() / 1920.0), cutPercent(container.height() / 1080.0));
    return std::max(percent, 5.0);
}

// A 1600 x 900 picture in an 800 x 600 pane gives 50 and 66.66, so 50. Smaller pictures stay at
// 100 because of the cap in cutPercent.
double fitPercent(const QSize &container, const QSize &picture)
{
    const double rw = double(container.width()) / picture.width();
    const double rh = double(container.height()) / picture.height();
    return std::min(cutPercent(rw), cutPercent(rh));
}

// One step is a twentieth of the current zoom, so 0.5 goes to 0.525 or 0.475. The clamp holds the
// result between 5% and 100%.
double wheelStep(double z, int delta)
{
    const double step = z / 20;
    return std::clamp(delta > 0 ? z + step : z - step, 0.05, 1.0);
}

QString text(double z) { return QString::number(z * 100, 'f', 2) + QLatin1Char('%'); }

} // namespace ContrastZoom

QString ContrastViewForm::zoomText() const { return m_zoomEdit->text(); }

void ContrastViewForm::setZoomText(double z) { m_zoomEdit->setText(ContrastZoom::text(z)); }

void ContrastViewForm::calculateBestZoom()
{
    // Pane 0 sets the zoom for all panes, so there must be at least one.
    const double percent = ContrastZoom::firstPercent(m_panes.at(0).container->size());
    setZoomText(percent / 100);
    for (int i = 0; i < m_panes.size(); ++i) {
        // applyZoom only lays out widgets; its callers have to store the zoom in the pane
        // themselves.
        m_panes[i].zoom = percent / 100;
        applyZoom(m_panes.at(i), percent / 100);
    }
}

double ContrastViewForm::fitZoom(const ContrastPane &pane)
{
    // -1 tells the caller that nothing was changed, neither the layout nor the zoom text.
    if (!pane.container || !pane.scroller || !pane.frame || !pane.contents || !pane.imageView || !pane.liveView
        || !pane.pathLabel)
        return -1;
    const double percent = ContrastZoom::fitPercent(pane.container->size(), pane.imageSize);
    setZoomText(percent / 100);
    applyZoom(pane, percent / 100);
    return percent / 100;
}

void ContrastViewForm::applyZoom(const ContrastPane &pane, double z)
{
    const double w = pane.imageSize.width() * z;
    const double h = pane.imageSize.height() * z;
    const int wi = int(w);
    const int hi = int(h);
    // The scroller is never larger than the frame; what does not fit is reached by panning.
    const int visibleW = wi >= pane.frame->width() ? pane.frame->width() : wi;
    const int visibleH = hi >= pane.frame->height() ? pane.frame->height() : hi;
    // Centres a picture smaller than the container: 500 wide in 800 gives x = 150. A larger one
    // starts at 0.
    const int x = pane.container->width() > w ? int((pane.container->width() - w) * 0.5) : 0;
    const int y = pane.container->height() > h ? int((pane.container->height() - h) * 0.5) : 0;
    pane.scroller->setGeometry(x, y, visibleW, visibleH);
    pane.contents->setFixedSize(wi, hi);
    pane.imageView->setGeometry(0, 0, wi, hi);
    setZoomText(z);
}

void ContrastViewForm::selectPane(int i)
{
    m_currentPane = i;
    // wheelEvent starts from this text, so it must show the newly selected pane's zoom.
    setZoomText(m_panes.at(i).zoom);
    for (const ContrastPane &pane : qAsConst(m_panes))
        pane.frame->setStyleSheet(QStringLiteral("QWidget#%1{border:1px solid #000000;}").arg(pane.frame->objectName()));
    m_panes.at(i).frame->setStyleSheet(
        QStringLiteral("QWidget#%1{border:1px solid #0000ff;}").arg(m_panes.at(i).frame->objectName()));
}

void ContrastViewForm::on_fitWindowSize_btn_clicked()
{
    auto fit = [this](int i) {
        const double z = fitZoom(m_panes.at(i));
        if (z != -1)
            m_panes[i].zoom = z;
    };
    if (m_scaleAll->isChecked()) {
        for (int i = 0; i < m_panes.size(); ++i)
            fit(i);
    } else if (m_currentPane != -1) {
        fit(m_currentPane);
    }
}

void ContrastViewForm::wheelEvent(QWheelEvent *event)
{
    // The wheel reads its starting zoom from the text field, not from the pane. Text that is no
    // number counts as 0 and ends at 5%.
    QString shown = m_zoomEdit->text();
    shown.remove(QLatin1Char('%'));
    const QPoint angle = event->angleDelta();
    // A purely horizontal turn zooms too.
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    const double z = ContrastZoom::wheelStep(shown.toDouble() / 100, delta);
    if (m_scaleAll->isChecked()) {
        for (int i = 0; i < m_panes.size(); ++i) {
            m_panes[i].zoom = z;
            applyZoom(m_panes.at(i), z);
        }
    } else if (m_currentPane >= 0 && m_currentPane < m_panes.size()) {
        m_panes[m_currentPane].zoom = z;
        applyZoom(m_panes.at(m_currentPane), z);
    }
}
