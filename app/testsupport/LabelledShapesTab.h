#pragma once
// A still tab in a shown window holding a grid of labelled lines, circles
// and rectangles on a grey picture, in the select tool: what the screen
// shows (grabbed) against a fresh paint of the view.
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QtTest>

#include "scene/MainScene.h"
#include "testsupport/ScreenGrab.h"
#include "testsupport/StoredDrawProperties.h"
#include "render/GraphicsView.h"
#include "view/VideoWidget.h"

inline void settleEvents()
{
    for (int round = 0; round < 4; ++round)
        QCoreApplication::processEvents();
}

class LabelledShapesTab
{
public:
    // count shapes, columns to a row, rows pitch pixels apart; each shape
    // shows its first measure (the rectangles' width only when asked).
    LabelledShapesTab(int count, int columns, int pitch, bool rectWidthShown)
        : widget(&window, false)
    {
        window.resize(1100, 800);
        widget.setGeometry(20, 20, 1000, 700);
        window.show();
        exposed = QTest::qWaitForWindowExposed(&window);
        QPixmap pixmap(1000, 700);
        pixmap.fill(QColor(90, 90, 90));
        widget.setImage(pixmap, false);
        scene = widget.scene();
        view = widget.graphicsView();
        QMap<DrawProperty, QVariant> settings = storedDrawProperties();
        settings.insert(DrawProperty::LineShowLength, true);
        settings.insert(DrawProperty::RadiusCircleShowRadius, true);
        if (rectWidthShown)
            settings.insert(DrawProperty::RectShowWidth, true);
        scene->setDrawProperty(settings);
        QJsonArray shapes;
        const int kinds[] = {4, 21, 17};
        for (int n = 0; n < count; ++n) {
            const double x = 30 + (n % columns) * 47, y = 30 + (n / columns) * pitch;
            const QJsonArray points{QJsonObject{{"x", x}, {"y", y}}, QJsonObject{{"x", x + 14 + n % 7}, {"y", y + 12}}};
            shapes.append(QJsonObject{{"type", kinds[n % 3]}, {"point", points}});
        }
        scene->importItemsJson(QString::fromUtf8(QJsonDocument(shapes).toJson()), 1);
        widget.fitImageToView(1.0);
        scene->setDrawType(DrawSelect);
    }

    QImage shown()
    {
        settleEvents();
        return grabShown(window, *view);
    }

    QImage fresh()
    {
        view->viewport()->repaint();
        return shown();
    }

    QWidget window;
    bool exposed = false;
    VideoWidget widget;
    MainScene *scene = nullptr;
    GraphicsView *view = nullptr;
};
