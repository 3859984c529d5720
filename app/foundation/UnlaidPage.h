// Tab pages selected while their tab widget is not on screen yet.
#pragma once

#include <QLayout>
#include <QTabWidget>

// Makes page the current one of tabs (adding it first when title is given)
// while tabs is not on screen. Shown then, the page would be laid out at
// once, at a size it does not have yet, and again when the window shows: it
// is styled as before and its controls' size hints are taken at this moment
// (a combo box keeps its smallest size from the first time it is asked), but
// its geometry waits for the show. On screen, it is a plain selection.
inline int selectPageUnlaidOut(QTabWidget *tabs, QWidget *page, const QString *title = nullptr)
{
    QLayout *layout = page->layout();
    const bool defer = !tabs->isVisible() && layout && layout->isEnabled();
    if (defer)
        layout->setEnabled(false);
    const int index = title ? tabs->addTab(page, *title) : tabs->indexOf(page);
    tabs->setCurrentIndex(index);
    if (defer) {
        layout->setEnabled(true);
        layout->minimumSize();
        layout->sizeHint();
        layout->maximumSize();
    }
    return index;
}
