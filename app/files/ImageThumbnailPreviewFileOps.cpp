// The browser's context menu and its file operations: cut, copy and paste
// through the system clipboard (file URLs, so that file managers take them;
// a cut is marked with the move value of "Preferred DropEffect"), and
// deletion to the desktop's trash.
#include "files/ImageThumbnailPreview.h"

#include "files/ThumbnailCreator.h"
#include "foundation/AtomicFileWriter.h"
#include "foundation/Theme.h"
#include "foundation/TranslationManager.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QStandardItemModel>
#include <QUrl>
#include <QtDebug>

#include <algorithm>

namespace {

// Builds the context menu and carries files between the selection, the clipboard and the folder.
// Cut and copy turn the selected paths into one mime object with several marks. Pasting looks for
// those marks, asks before it replaces a file and passes the accepted files one by one to
// pasteOne. Pasting ends in a fresh listing, while deletion takes the rows out of the model itself
// and renumbers the row indexes shared with the thumbnail loader.
const QByteArray MoveEffect("\x02\x00\x00\x00", 4);

// The entry belongs to parent, not to the menus that list it. A null icon gives an entry with text
// alone.
QAction *menuAction(QObject *parent, const char *textId, const char *icon)
{
    auto *action = new QAction(translated(textId), parent);
    // A theme without the file keeps the entry without icon.
    if (icon && QFile::exists(ThemeIconPath + QLatin1String(icon)))
        action->setIcon(QIcon(ThemeIconPath + QLatin1String(icon)));
    return action;
}

// A free name beside path for a file on its way in.
QString sideName(const QString &path, const char *tag)
{
    QString candidate;
    // The empty candidate forces the first pass, then the number grows until the name is free. The
    // suffix is completed before it is joined to path, so a "%1" in a file name is not taken for a
    // placeholder. As the name only extends path, the side file lies in the same folder and the
    // later rename stays on one volume.
    for (int i = 0; candidate.isEmpty() || QFileInfo::exists(candidate); ++i)
        candidate = path + QStringLiteral(".orvant-%1-%2").arg(QLatin1String(tag)).arg(i);
    return candidate;
}

} // namespace

QString ImageThumbnailPreview::dropEffectFormat() { return QStringLiteral("Preferred DropEffect"); }

// The list view must exist before this runs, because its context menu policy and signal are set up
// at the end.
void ImageThumbnailPreview::buildContextMenu()
{
    m_contextMenu = new QMenu(this);
    m_openAction = menuAction(this, "id_open", "open.svg");
    m_cutAction = menuAction(this, "id_cut", "menu_cut.svg");
    m_copyAction = menuAction(this, "id_copy", "menu_copy.svg");
    m_pasteAction = menuAction(this, "id_paste", "menu_paste.svg");
    m_deleteAction = menuAction(this, "id_del", "dataDelAll.svg");
    m_refreshAction = menuAction(this, "id_refresh", nullptr);
    // The order matters: the submenu below picks the entries by index, 0 to 3 above its first
    // separator and 4 and 5, width and height, beneath it.
    for (const char *id : {"id_name", "id_type_label", "id_size", "id_date_modified", "id_width", "id_height"})
        m_sortFieldActions << menuAction(this, id, nullptr);
    m_ascendingAction = menuAction(this, "id_ascending", nullptr);
    m_descendingAction = menuAction(this, "id_descending", nullptr);
    // Action groups are exclusive by default, so one field and one direction can be ticked
    // independently of each other.
    m_sortFieldGroup = new QActionGroup(this);
    m_sortOrderGroup = new QActionGroup(this);
    for (QAction *action : qAsConst(m_sortFieldActions)) {
        action->setCheckable(true);
        m_sortFieldGroup->addAction(action);
    }
    for (QAction *action : {m_ascendingAction, m_descendingAction}) {
        action->setCheckable(true);
        m_sortOrderGroup->addAction(action);
    }

    QMenu *sortMenu = new QMenu(translated("id_sort_by"), m_contextMenu);
    sortMenu->addActions({m_sortFieldActions[0], m_sortFieldActions[1], m_sortFieldActions[2], m_sortFieldActions[3]});
    sortMenu->addSeparator();
    sortMenu->addActions({m_sortFieldActions[4], m_sortFieldActions[5]});
    sortMenu->addSeparator();
    sortMenu->addActions({m_ascendingAction, m_descendingAction});
    m_contextMenu->addAction(m_openAction);
    m_contextMenu->addSeparator();
    m_contextMenu->addActions({m_cutAction, m_copyAction, m_pasteAction});
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(m_deleteAction);
    m_contextMenu->addSeparator();
    m_contextMenu->addMenu(sortMenu);
    m_contextMenu->addAction(m_refreshAction);

    connect(m_openAction, &QAction::triggered, this, &ImageThumbnailPreview::openFile);
    connect(m_cutAction, &QAction::triggered, this, &ImageThumbnailPreview::cutFiles);
    connect(m_copyAction, &QAction::triggered, this, &ImageThumbnailPreview::copyFiles);
    connect(m_pasteAction, &QAction::triggered, this, &ImageThumbnailPreview::pasteFiles);
    connect(m_deleteAction, &QAction::triggered, this, &ImageThumbnailPreview::deleteFiles);
    connect(m_refreshAction, &QAction::triggered, this, &ImageThumbnailPreview::refreshCurrentFolder);
    for (QAction *action : qAsConst(m_sortFieldActions))
        connect(action, &QAction::triggered, this, &ImageThumbnailPreview::sortImages);
    // The direction is passed as a number, 0 for ascending and 1 for descending.
    connect(m_ascendingAction, &QAction::triggered, this, [this] { setSortOrder(0); });
    connect(m_descendingAction, &QAction::triggered, this, [this] { setSortOrder(1); });
    // setChecked does not emit triggered, so ticking the defaults neither sorts nor stores
    // anything.
    m_sortFieldActions[0]->setChecked(true);
    m_ascendingAction->setChecked(true);

    m_listView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_listView, &QWidget::customContextMenuRequested, this, &ImageThumbnailPreview::onContextMenuRequested);
}

// Called right before the menu opens, since the selection and the clipboard may have changed since
// the last time.
void ImageThumbnailPreview::enableMenuEntries()
{
    const bool selected = !selectedFilePaths().isEmpty();
    for (QAction *action : {m_openAction, m_cutAction, m_copyAction, m_deleteAction})
        action->setEnabled(selected);
    // Web addresses count as URLs too and enable the entry; pasteFiles passes over those that are
    // not local files.
    const QMimeData *data = QApplication::clipboard()->mimeData();
    m_pasteAction->setEnabled(data && data->hasUrls());
}

void ImageThumbnailPreview::onContextMenuRequested(const QPoint &pos)
{
    if (!m_contextMenu)
        return;
    enableMenuEntries();
    updateSortActions();
    // The list reports the position in its viewport's coordinates, so the viewport has to map it,
    // not the list or this widget.
    m_contextMenu->exec(m_listView->viewport()->mapToGlobal(pos));
}

// Handles requests that reach this widget itself; the list has the custom policy and reports its
// own through a signal.
void ImageThumbnailPreview::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_contextMenu)
        return;
    enableMenuEntries();
    m_contextMenu->exec(event->globalPos());
}

namespace {

// The selected files as clipboard data: URLs for every program, the same
// list in the desktop file managers' own formats (GNOME's and KDE's) so
// that they paste a copy or a cut as such, and for a cut the move value.
QMimeData *filesMimeData(const QStringList &paths, bool cut)
{
    QList<QUrl> urls;
    // The GNOME format is the word "cut" or "copy" followed by one encoded URL per line, without a
    // line break at the end.
    QByteArray gnome = cut ? "cut" : "copy";
    for (const QString &path : paths) {
        urls << QUrl::fromLocalFile(path);
        gnome += '\n' + urls.last().toEncoded();
    }
    // Has no parent: setMimeData of the clipboard takes ownership of it.
    auto *data = new QMimeData;
    data->setUrls(urls);
    data->setData(QStringLiteral("x-special/gnome-copied-files"), gnome);
    data->setData(QStringLiteral("application/x-kde-cutselection"), cut ? "1" : "0");
    if (cut)
        data->setData(ImageThumbnailPreview::dropEffectFormat(), MoveEffect);
    return data;
}

// Whether the clipboard's files were cut: by this program (the move value)
// or by a desktop file manager (its own marks).
bool isCut(const QMimeData *data)
{
    // One mark is enough. The GNOME test includes the line break, so that the whole first line has
    // to be "cut". A clipboard with bare URLs counts as a copy.
    return data->data(ImageThumbnailPreview::dropEffectFormat()) == MoveEffect
        || data->data(QStringLiteral("x-special/gnome-copied-files")).startsWith("cut\n")
        || data->data(QStringLiteral("application/x-kde-cutselection")) == "1";
}

} // namespace

void ImageThumbnailPreview::copyFiles()
{
    const QStringList paths = selectedFilePaths();
    // With nothing selected the clipboard keeps what it held.
    if (!paths.isEmpty())
        QApplication::clipboard()->setMimeData(filesMimeData(paths, false));
}

void ImageThumbnailPreview::cutFiles()
{
    const QStringList paths = selectedFilePaths();
    if (!paths.isEmpty())
        QApplication::clipboard()->setMimeData(filesMimeData(paths, true));
}

// Puts one file at destination and returns whether it got there. A copy goes through
// AtomicFileWriter, a move to a free name is a single rename, and a move over an existing file
// takes three renames that are undone when one fails. Folders and missing sources are refused. The
// error text is handed to the copy step alone, so a failed move leaves it empty.
bool ImageThumbnailPreview::pasteOne(const QString &source, const QString &destination, bool cut, bool replace,
                                     QString *error)
{
    if (!QFileInfo(source).isFile())
        return false;
    if (!cut) {
        // A copy is written whole beside the destination and renamed over
        // it: the existing file stays until its replacement is complete.
        if (!replace && QFileInfo::exists(destination))
            return false;
        if (!AtomicFileWriter::copyFile(source, destination, error)) {
            qWarning().noquote() << "Paste failed:" << *error;
            return false;
        }
        return true;
    }
    // QFile::rename refuses an existing target, so a file that appeared after the caller's check
    // makes the move fail instead of being replaced.
    if (!replace)
        return QFile::rename(source, destination);
    // The existing file stays until its replacement is complete beside it.
    const QString incoming = sideName(destination, "in");
    // A move from another volume has to transfer the content, and that slow part happens here
    // while the destination is still untouched.
    if (!(cut ? QFile::rename(source, incoming) : QFile::copy(source, incoming)))
        return false;
    const QString previous = sideName(destination, "old");
    // QFile::rename will not overwrite, so the old file has to step aside first. If it cannot, the
    // source gets its name back.
    if (!QFile::rename(destination, previous)) {
        cut ? QFile::rename(incoming, source) : QFile::remove(incoming);
        return false;
    }
    // When the last step fails, the old file returns to its name first and then the incoming one
    // to its source.
    if (!QFile::rename(incoming, destination)) {
        QFile::rename(previous, destination);
        cut ? QFile::rename(incoming, source) : QFile::remove(incoming);
        return false;
    }
    // The old file goes last, once the new one bears its name.
    QFile::remove(previous);
    return true;
}

void ImageThumbnailPreview::pasteFiles()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasUrls()) {
        QMessageBox::warning(nullptr, translated("id_paste"), translated("id_no_files_in_clipboard_to_paste"));
        return;
    }
    if (m_currentFolder.isEmpty()) {
        QMessageBox::warning(nullptr, translated("id_paste"), translated("id_no_target_folder_selected"));
        return;
    }
    // The cut mark and the URLs are read out before the first question box. The mime data belongs
    // to the clipboard, which another program may change while a box is open.
    const bool cut = isCut(data);
    const QList<QUrl> urls = data->urls();
    int pasted = 0;
    QStringList overwritten;
    QStringList failed;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString source = url.toLocalFile();
        const QString name = QFileInfo(source).fileName();
        // A name that is no plain file name would leave the folder.
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        const QString destination = m_currentFolder + QLatin1Char('/') + name;
        const bool existed = QFileInfo::exists(destination);
        if (existed) {
            // Cancel skips this one file; the loop goes on with the next.
            const auto answer = QMessageBox::question(nullptr, translated("id_file_exists"),
                                                      translated("id_file_name_exists_overwrite").arg(name),
                                                      QMessageBox::Yes | QMessageBox::Cancel);
            if (answer != QMessageBox::Yes)
                continue;
            // Canonical paths resolve links, so a file pasted onto itself is recognised and left
            // alone even when the two paths are spelled differently.
            if (QFileInfo(source).canonicalFilePath() == QFileInfo(destination).canonicalFilePath())
                continue;
        }
        // Stays empty for a failed move, in which case the destination path is listed in the
        // message instead.
        QString error;
        if (!pasteOne(source, destination, cut, existed, &error)) {
            qWarning().noquote() << "Paste failed:" << source << "->" << destination;
            failed << (error.isEmpty() ? QDir::toNativeSeparators(destination) : error);
            continue;
        }
        ++pasted;
        if (existed)
            overwritten << QFileInfo(destination).absoluteFilePath();
    }
    // A copy the disk refused is said, not only logged: the old file is kept.
    if (!failed.isEmpty())
        QMessageBox::warning(nullptr, translated("id_paste"),
                             translated("id_save_failed") + QLatin1Char('\n') + failed.join(QLatin1Char('\n')));
    if (pasted == 0)
        return;
    refreshCurrentFolder();
    if (overwritten.isEmpty())
        return;
    // A replaced file keeps its path, and both caches are addressed by path, so the old picture's
    // size and thumbnail would be found again if they stayed.
    for (const QString &path : qAsConst(overwritten)) {
        m_imageSizeCache.remove(path);
        ThumbnailCache::remove(thumbnailCacheKey(path, m_thumbnailSize));
        const int row = rowOfPath(path);
        if (row < 0)
            continue;
        QStandardItem *item = m_model->item(row);
        // The cell drops the old picture and the old file's values before the rows are sorted
        // again.
        item->setIcon(QIcon());
        for (int role : {FileSizeRole, ModifiedTimeRole, ImageWidthRole, ImageHeightRole})
            item->setData(QVariant(), role);
    }
    applySort();
}

void ImageThumbnailPreview::deleteFiles()
{
    const QStringList paths = selectedFilePaths();
    if (paths.isEmpty())
        return;
    const auto answer = QMessageBox::question(nullptr, translated("id_confirm_delete"),
                                              translated("id_confirm_delete_selected_files").arg(paths.size()),
                                              QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // Rows are looked up after the question, as the folder may have changed while the box was
    // open. They are collected before any row is removed, so they share one numbering.
    QList<int> rows;
    for (const QString &path : paths) {
        const int row = rowOfPath(path);
        if (row >= 0)
            rows << row;
        // The trash is tried first; a file it does not take is deleted for good.
        if (!QFile::moveToTrash(path) && !QFile::remove(path))
            qWarning().noquote() << "Delete failed:" << path;
    }
    removeRowsAfterDelete(rows);
    Q_EMIT loadingProgress(m_loadedRows.size(), m_model->rowCount());
}

// Takes the rows out of the model and brings the loader's queue, sets and running jobs in line
// with the new numbering.
void ImageThumbnailPreview::removeRowsAfterDelete(QList<int> rows)
{
    // Highest row first: removing a row shifts those beneath it, so the rows still to be removed
    // keep their numbers.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QList<int> removed;
    for (int row : qAsConst(rows)) {
        if (row >= m_model->rowCount())
            continue;
        m_model->removeRow(row);
        m_loadedRows.remove(row);
        m_loadingRows.remove(row);
        m_queuedRows.remove(row);
        m_loadQueue.removeAll(row);
        removed << row;
    }
    std::sort(removed.begin(), removed.end());
    const int n = m_model->rowCount();
    // A row keeps naming its file: it moves up by the removed rows above it.
    auto renumber = [&removed, n](int r) {
        // lower_bound counts the removed rows above r. With 2 and 5 removed, row 7 becomes 5 and
        // row 3 becomes 2, while row 1 stays. A result outside the model becomes -1.
        const int shifted = r - int(std::lower_bound(removed.begin(), removed.end(), r) - removed.begin());
        return shifted >= 0 && shifted < n ? shifted : -1;
    };
    auto renumberSet = [&renumber](QSet<int> &set) {
        QSet<int> moved;
        for (int r : qAsConst(set))
            if (renumber(r) >= 0)
                moved.insert(renumber(r));
        set = moved;
    };
    renumberSet(m_loadedRows);
    renumberSet(m_loadingRows);
    renumberSet(m_queuedRows);
    QList<int> queue;
    for (int r : qAsConst(m_loadQueue))
        if (renumber(r) >= 0)
            queue << renumber(r);
    m_loadQueue = queue;
    // The load of a removed row runs on, and its number now belongs to another file or is -1.
    // onThumbnailReady compares the path before it uses the row.
    for (ThumbnailJob &job : m_jobs)
        job.row = renumber(job.row);
}
