// The report page's interface towards the main window.
#include "reports/ReportWidget.h"

#include "mainwindow/MainWindow2.h"

ReportWidget::ReportWidget(QWidget *parent)
    : QWidget(parent)
{
}

void ReportWidget::setMainWindow(MainWindow2 *window) { m_mainWindow = window; }

MainWindow2 *ReportWidget::mainWindow() const { return m_mainWindow.data(); }

void ReportWidget::updateTranslations() {}

void ReportWidget::setCurrentTabName(const QString &text)
{
    m_currentTabName = text.endsWith(QLatin1Char('*')) ? text.chopped(1) : text;
}

void ReportWidget::on_refresh_btn_clicked() {}
