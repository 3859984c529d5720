// The comparison page's interface towards the main window.
#include "files/ContrastViewForm.h"

ContrastViewForm::ContrastViewForm(QWidget *parent)
    : QWidget(parent)
{
}

void ContrastViewForm::onRecvPrevFrame(VideoFrame, int) {}
void ContrastViewForm::onSetBlackBalanceRedValue(int, int) {}
void ContrastViewForm::onSetBlackBalanceGreenValue(int, int) {}
void ContrastViewForm::onSetBlackBalanceBlueValue(int, int) {}
void ContrastViewForm::onSetNegativeStatus(bool) {}
void ContrastViewForm::onSetHistogramStatus(bool) {}
void ContrastViewForm::onSetHistogramBoundaries(std::vector<HistogramBoundaryInfo>, int) {}
void ContrastViewForm::onSetFFCStatus(bool) {}
void ContrastViewForm::onSetFFCAverageFrame(VideoFrame) {}
void ContrastViewForm::onSetDye(bool, int, int, int, int) {}

#include "moc_ContrastViewForm.cpp"
