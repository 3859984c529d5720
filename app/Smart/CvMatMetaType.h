// cv::Mat as a Qt meta type, so that matrices can travel through queued
// signals to the engines' work thread. Declared once here for every engine;
// the main window registers it ("cv::Mat" and "cv::Mat&") at start-up.
#pragma once

#include <QMetaType>

#include <opencv2/core.hpp>

Q_DECLARE_METATYPE(cv::Mat)
