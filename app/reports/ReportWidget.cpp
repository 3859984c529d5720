// The report page's interface towards the main window.
#include "reports/ReportWidget.h"

#include "reports/ReportHost.h"

ReportWidget::ReportWidget(QWidget *parent)
    : QWidget(parent)
{
}

void ReportWidget::setMainWindow(ReportHost *window)
{
    m_mainWindow = window;
    m_mainWindowObject = dynamic_cast<QObject *>(window);
}

ReportHost *ReportWidget::mainWindow() const { return m_mainWindowObject ? m_mainWindow : nullptr; }

void ReportWidget::updateTranslations() {}

void ReportWidget::setCurrentTabName(const QString &text)
{
    m_currentTabName = text.endsWith(QLatin1Char('*')) ? text.chopped(1) : text;
}

void ReportWidget::on_refresh_btn_clicked() {}

#include "moc_ReportWidget.cpp"
