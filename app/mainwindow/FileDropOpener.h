// FileDropOpener: lets a widget take dropped picture and video files (from
// the browse tab or a file manager) and reports their paths, so that the
// main window opens each into a tab. It watches the widget's events; the
// widget needs no code of its own.
#pragma once

#include <QObject>
#include <QStringList>

class QMimeData;
class QWidget;

class FileDropOpener : public QObject
{
    Q_OBJECT

public:
    // Starts taking drops on target; owned by target.
    explicit FileDropOpener(QWidget *target);

    // The local files of the data that can be opened, in their order.
    static QStringList openableFiles(const QMimeData *data);

Q_SIGNALS:
    void filesDropped(QStringList paths);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
