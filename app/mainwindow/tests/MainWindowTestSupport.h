// Test helpers shared by the main window's tests: a log of the messages the
// program writes, a shown main window, and a picture handed to the main
// window's snapshot path as the capture thread hands it over.
#pragma once

#include "files/ThumbnailImageListItem.h"
#include "mainwindow/CustomTableWidget.h"
#include "mainwindow/MainWindow2.h"
#include "mainwindow/MainWindow2Ui.h"
#include "frame/RGB24Buffer.h"
#include "frame/VideoFrame.h"
#include "testsupport/SimulatedCameras.h"

#include <QStringList>
#include <QtTest>

#include <algorithm>
#include <memory>

// Every warning ("W text") and debug line ("D text") since the last clear.
inline QStringList &testLog()
{
    static QStringList log;
    return log;
}

inline void installTestLog()
{
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
        if (type == QtWarningMsg || type == QtCriticalMsg)
            testLog().append(QStringLiteral("W ") + text);
        else if (type == QtDebugMsg)
            testLog().append(QStringLiteral("D ") + text);
        if (previous && type != QtDebugMsg)
            previous(type, context, text);
    });
}

inline std::unique_ptr<MainWindow2> makeShownWindow()
{
    auto window = std::make_unique<MainWindow2>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("main window not exposed");
    return window;
}

// The path of the picture saved from a small grey frame; empty when no
// picture was listed.
inline QString feedPicture(MainWindow2 *window)
{
    auto buffer = RGB24Buffer::Create(32, 24);
    std::fill(buffer->MutableData(), buffer->MutableData() + buffer->size(), std::uint8_t(90));
    CustomTableWidget *list = window->form()->thumbnailImageList_tableWidget;
    const int rows = list->rowCount();
    window->onRecvVideoFrameForTakingPhoto(VideoFrame(buffer, 1));
    if (list->rowCount() != rows + 1)
        return QString();
    auto *item = qobject_cast<ThumbnailImageListItem *>(list->cellWidget(0, 0));
    return item ? item->filePath() : QString();
}
