// A scene in a shown view, driven with synthetic mouse and key events on
// the view's viewport as a user's pointer and keyboard would.
#pragma once

#include "scene/MainScene.h"
#include "testsupport/ViewMouse.h"

#include <QGraphicsView>
#include <QtTest>

// Builds a scene and a view around it, then turns scene coordinates into input on that view. The
// mouse helpers go through a ViewMouse made for each call, while key() uses QTest on the view
// itself. The scene belongs to its parent if it has one, otherwise to the rig; a parent must
// outlive the rig, because the destructor still reads the scene.
class ToolTestRig
{
public:
    explicit ToolTestRig(QObject *sceneParent = nullptr, int width = 400, int height = 300)
        : scene(new MainScene(sceneParent))
    {
        scene->setImageRect(0, 0, width, height);
        view.setScene(scene);
        // A scene smaller than the viewport would otherwise be centred.
        view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setFrameShape(QFrame::NoFrame);
        // With no frame or scroll bars the viewport gets the full size: 440 × 340 for the default
        // 400 × 300 image.
        view.resize(width + 40, height + 40);
        // Moves with no button held reach the scene, as in the program's
        // view (GraphicsView).
        view.viewport()->setMouseTracking(true);
        view.show();
    }
    ~ToolTestRig()
    {
        // The view member is destroyed after this body, so it lets go of the scene before the
        // scene is deleted.
        view.setScene(nullptr);
        if (!scene->parent())
            delete scene;
    }

    QPoint at(const QPointF &p) const { return view.mapFromScene(p); }
    QWidget *viewport() const { return view.viewport(); }
    ViewMouse mouse() { return ViewMouse{&view}; }

    void press(const QPointF &p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        mouse().press(p, button, mods);
    }
    void release(const QPointF &p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        mouse().release(p, button, mods);
    }
    // No button is held by default, which makes this a hover; pass the button for a move within a
    // drag.
    void move(const QPointF &p, Qt::MouseButtons buttons = Qt::NoButton, Qt::KeyboardModifiers mods = {})
    {
        mouse().move(p, buttons, mods);
    }
    void click(const QPointF &p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        mouse().click(p, button, mods);
    }
    void doubleClick(const QPointF &p) { mouse().doubleClick(p); }
    void drag(const QPointF &from, const QPointF &to) { mouse().drag(from, to); }
    void key(Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        QTest::keyPress(&view, key, mods);
        QTest::keyRelease(&view, key, mods);
    }

    MainScene *scene;
    QGraphicsView view;
};
