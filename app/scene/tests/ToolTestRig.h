// A scene in a shown view, driven with synthetic mouse and key events on
// the view's viewport as a user's pointer and keyboard would.
#pragma once

#include "scene/MainScene.h"

#include <QApplication>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QtTest>

class ToolTestRig
{
public:
    explicit ToolTestRig(QObject *sceneParent = nullptr, int width = 400, int height = 300)
        : scene(new MainScene(sceneParent))
    {
        scene->setImageRect(0, 0, width, height);
        view.setScene(scene);
        view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setFrameShape(QFrame::NoFrame);
        view.resize(width + 40, height + 40);
        view.show();
    }
    ~ToolTestRig()
    {
        view.setScene(nullptr);
        if (!scene->parent())
            delete scene;
    }

    QPoint at(const QPointF &p) const { return view.mapFromScene(p); }
    QWidget *viewport() const { return view.viewport(); }

    void press(const QPointF &p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        QTest::mousePress(viewport(), button, mods, at(p));
    }
    void release(const QPointF &p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseRelease(viewport(), button, mods, at(p));
    }
    void move(const QPointF &p, Qt::MouseButtons buttons = Qt::NoButton, Qt::KeyboardModifiers mods = {})
    {
        QMouseEvent event(QEvent::MouseMove, at(p), viewport()->mapToGlobal(at(p)), Qt::NoButton, buttons, mods);
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(viewport(), &event);
    }
    // Moves there, then presses and releases.
    void click(const QPointF &p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        move(p, Qt::NoButton, mods);
        press(p, button, mods);
        release(p, button, mods);
    }
    // A double click as the window system delivers it: press, release,
    // double click, release.
    void doubleClick(const QPointF &p)
    {
        click(p);
        QTest::mouseDClick(viewport(), Qt::LeftButton, {}, at(p));
        release(p);
    }
    void drag(const QPointF &from, const QPointF &to)
    {
        move(from);
        press(from);
        const QPointF middle = (from + to) / 2;
        move(middle, Qt::LeftButton);
        move(to, Qt::LeftButton);
        release(to);
    }
    void key(Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        QTest::keyPress(&view, key, mods);
        QTest::keyRelease(&view, key, mods);
    }

    MainScene *scene;
    QGraphicsView view;
};
