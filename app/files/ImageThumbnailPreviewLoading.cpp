// Filling the browser's cells with pictures: rows in view first, the rest of
// the folder in the background, at most two loads unfinished at a time, on
// the global thread pool. A finished load is matched to its file by path, so
// that rows removed meanwhile cannot put a picture on the wrong cell.
#include "files/ImageThumbnailPreview.h"

#include "files/ThumbnailCreator.h"
#include "foundation/Theme.h"

#include <QEvent>
#include <QFutureWatcher>
#include <QListView>
#include <QStandardItemModel>
#include <QTimer>
#include <QtConcurrent>

#include <algorithm>

namespace {
// Moves rows from a queue to the thread pool and the finished pictures back into the model. Rows
// in view go to the front of the queue and the others to its end; a timer tick or a finished load
// takes rows from the front while a slot is free. The queue has a set beside it for quick lookup,
// and both must change together. Everything but createThumbnail runs in the GUI thread, so the
// shared state needs no lock.
constexpr int FirstBackgroundRow = 12;
} // namespace

// An active timer is left alone, because starting it again would put off its next tick.
void ImageThumbnailPreview::startLoadTimerIfQueued()
{
    if (!m_loadQueue.isEmpty() && !m_nextThumbnailTimer->isActive())
        m_nextThumbnailTimer->start();
}

void ImageThumbnailPreview::requestVisibleThumbnails()
{
    const int n = m_model->rowCount();
    if (n < 1)
        return;
    const int h = m_listView->viewport()->rect().height();
    const QModelIndex top = m_listView->indexAt(QPoint(1, 1));
    const QModelIndex bottom = m_listView->indexAt(QPoint(1, h + 2));
    // A point that hits no cell counts as the first row at the top and the last row at the bottom.
    // With 40 rows, top row 8 and nothing at the bottom, rows 8 to 39 are taken.
    const int first = std::clamp(top.isValid() ? top.row() : 0, 0, n - 1);
    const int last = std::clamp(bottom.isValid() ? bottom.row() : n - 1, 0, n - 1);
    QList<int> noted;
    for (int r = first; r <= last; ++r) {
        if (m_loadedRows.contains(r) || m_loadingRows.contains(r))
            continue;
        noted << r;
        // A row already waiting is taken out so that it moves to the front instead of standing in
        // the queue twice.
        if (m_queuedRows.remove(r))
            m_loadQueue.removeAll(r);
    }
    // Prepending from the back keeps the order: for rows 4, 5 and 6 the queue then begins 4, 5, 6.
    for (int i = noted.size() - 1; i >= 0; --i) {
        m_loadQueue.prepend(noted.at(i));
        m_queuedRows.insert(noted.at(i));
    }
    startLoadTimerIfQueued();
}

void ImageThumbnailPreview::queueRemainingThumbnails()
{
    const int n = m_model->rowCount();
    if (n < 1)
        return;
    // The rows before this one are not queued here; they enter through requestVisibleThumbnails.
    for (int r = FirstBackgroundRow; r < n; ++r) {
        if (m_loadedRows.contains(r) || m_queuedRows.contains(r) || m_loadingRows.contains(r))
            continue;
        m_loadQueue.append(r);
        m_queuedRows.insert(r);
    }
    startLoadTimerIfQueued();
}

int ImageThumbnailPreview::runningLoads() const
{
    return int(std::count_if(m_jobs.begin(), m_jobs.end(), [](const ThumbnailJob &job) {
        // A finished load whose signal has not been handled yet is still in m_jobs but no longer
        // takes a slot.
        return job.watcher && !job.watcher->isFinished();
    }));
}

void ImageThumbnailPreview::loadNextThumbnail()
{
    if (m_loadQueue.isEmpty()) {
        m_nextThumbnailTimer->stop();
        return;
    }
    int running = runningLoads();
    // The timer keeps running, so a later tick tries again.
    if (running >= m_maxConcurrentLoads)
        return;
    const int n = m_model->rowCount();
    int started = 0;
    while (started < m_loadsPerTick) {
        if (m_loadQueue.isEmpty() || running >= m_maxConcurrentLoads)
            break;
        const int r = m_loadQueue.takeFirst();
        m_queuedRows.remove(r);
        // Entries can be out of date by now. They are dropped without counting as started.
        if (r < 0 || r >= n || m_loadedRows.contains(r) || m_loadingRows.contains(r))
            continue;
        const QStandardItem *item = m_model->item(r);
        const QString path = item ? item->data(FilePathRole).toString() : QString();
        if (path.isEmpty())
            continue;
        startThumbnailLoad(r, path);
        m_loadingRows.insert(r);
        ++started;
        ++running;
    }
    if (m_loadQueue.isEmpty())
        m_nextThumbnailTimer->stop();
}

void ImageThumbnailPreview::startThumbnailLoad(int row, const QString &path)
{
    auto *watcher = new QFutureWatcher<QImage>(this);
    m_jobs.append(ThumbnailJob{row, path, m_thumbnailSize, watcher});
    // Connected before setFuture, so that even a load that ends at once is reported.
    connect(watcher, &QFutureWatcher<QImage>::finished, this, &ImageThumbnailPreview::onThumbnailReady);
    // The theme's folder is read here, in the GUI thread that changes it.
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), createThumbnail, QString(path),
                                         QSize(m_thumbnailSize), QString(ThemeIconPath)));
}

void ImageThumbnailPreview::onThumbnailReady()
{
    auto *watcher = static_cast<QFutureWatcher<QImage> *>(sender());
    if (!watcher)
        return;
    const auto job = std::find_if(m_jobs.begin(), m_jobs.end(),
                                  [watcher](const ThumbnailJob &j) { return j.watcher == watcher; });
    // cancelThumbnailLoads has already dropped this job, so its picture is not used.
    if (job == m_jobs.end()) {
        watcher->deleteLater();
        return;
    }
    // Copied out because erasing the job invalidates the iterator.
    int row = job->row;
    const QString path = job->path;
    m_jobs.erase(job);
    m_loadingRows.remove(row);
    if (!watcher->isCanceled()) {
        const QImage image = watcher->result();
        // The row's item must still name the file that was loaded.
        if (row < m_model->rowCount() && m_model->item(row)
            && m_model->item(row)->data(FilePathRole).toString() != path)
            row = rowOfPath(path);
        // A null image leaves the row out of m_loadedRows, so it can be requested again.
        if (!image.isNull() && row >= 0 && row < m_model->rowCount() && m_model->item(row)) {
            // The conversion to QPixmap belongs here: pixmaps are for the GUI thread, which is why
            // the pool delivers a QImage.
            m_model->item(row)->setIcon(QIcon(QPixmap::fromImage(image)));
            m_loadedRows.insert(row);
            Q_EMIT loadingProgress(m_loadedRows.size(), m_model->rowCount());
        }
    }
    // Deleted later, since the watcher is still emitting the signal that led here.
    watcher->deleteLater();
    // A freed slot is refilled at once rather than at the next tick.
    if (!m_loadQueue.isEmpty())
        loadNextThumbnail();
}

void ImageThumbnailPreview::cancelThumbnailLoads()
{
    for (const ThumbnailJob &job : qAsConst(m_jobs)) {
        if (!job.watcher)
            continue;
        // cancel() does not interrupt a function already started by QtConcurrent::run; it finishes
        // on the pool and its result is dropped.
        if (!job.watcher->isFinished())
            job.watcher->cancel();
        job.watcher->deleteLater();
    }
    // The queue and the row sets are not touched here.
    m_jobs.clear();
}

void ImageThumbnailPreview::onViewportDebounced() { requestVisibleThumbnails(); }

bool ImageThumbnailPreview::eventFilter(QObject *watched, QEvent *event)
{
    // Starting a running timer begins its wait anew, so a series of resize events leads to one
    // request after the last of them.
    if (watched == m_listView->viewport() && event->type() == QEvent::Resize)
        m_viewportTimer->start();
    return QWidget::eventFilter(watched, event);
}
