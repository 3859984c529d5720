// The browser's grid, the listing and refreshing of its folder, the folder
// watch, sorting with its stored choice, selection and opening.
#include "files/ImageThumbnailPreview.h"

#include "files/ThumbnailCreator.h"
#include "files/ThumbnailDelegate.h"
#include "foundation/SettingIni.h"

#include <QAction>
#include <QActionGroup>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QImageReader>
#include <QListView>
#include <QMimeData>
#include <QUrl>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Built once on first use. onFileChanged holds the same endings without the wildcard, so a new
// file type has to be added to both lists.
const QStringList &nameFilters()
{
    static const QStringList filters{"*.png", "*.jpg", "*.jpeg", "*.bmp", "*.gif",
                                     "*.webp", "*.tif", "*.tiff", "*.mp4", "*.avi"};
    return filters;
}

// The grid's model: dragged cells carry their files as URLs, so that the
// comparison view and other programs take them.
class FileItemModel : public QStandardItemModel
{
public:
    using QStandardItemModel::QStandardItemModel;

    QStringList mimeTypes() const override { return {QStringLiteral("text/uri-list")}; }

    // Builds one local-file URL per dragged cell from its stored path. The new object belongs to
    // the caller, as Qt expects of mimeData.
    QMimeData *mimeData(const QModelIndexList &indexes) const override
    {
        QList<QUrl> urls;
        for (const QModelIndex &index : indexes)
            urls << QUrl::fromLocalFile(index.data(ImageThumbnailPreview::FilePathRole).toString());
        auto *data = new QMimeData;
        data->setUrls(urls);
        return data;
    }

    // Only copying is offered, so a drop elsewhere does not ask for the original to be moved.
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }
};

} // namespace

ImageThumbnailPreview::ImageThumbnailPreview(QWidget *parent)
    : QWidget(parent)
    , m_listView(new QListView(this))
    , m_model(new FileItemModel(this))
    , m_nextThumbnailTimer(new QTimer(this))
    , m_viewportTimer(new QTimer(this))
    , m_watcher(new QFileSystemWatcher(this))
{
    buildThumbnailView();
    connectThumbnailSignals();
    buildContextMenu();
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &ImageThumbnailPreview::onDirectoryChanged);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &ImageThumbnailPreview::onFileChanged);

    SettingIni *settings = SettingIni::instance();
    QVariant value;
    // When nothing is stored the call returns false and the member keeps its default.
    if (settings->getImageSortProperty(ImageSortProperty::SortBy, value))
        m_sortBy = value.toInt();
    if (settings->getImageSortProperty(ImageSortProperty::SortOrder, value))
        m_sortOrder = value.toInt();
    // Comes after both values are read, so that the check marks show the stored choice. The sort
    // actions and their groups must exist by now.
    updateSortActions();

    // Process-wide: every task on the global pool shares these threads.
    QThreadPool::globalInstance()->setMaxThreadCount(4);
}

// Loads are cancelled while the members still exist, before Qt deletes the child objects.
ImageThumbnailPreview::~ImageThumbnailPreview() { cancelThumbnailLoads(); }

void ImageThumbnailPreview::buildThumbnailView()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_listView);
    m_listView->setModel(m_model);
    m_listView->setViewMode(QListView::IconMode);
    m_listView->setResizeMode(QListView::Adjust);
    m_listView->setMovement(QListView::Static);
    m_listView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_listView->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_listView->setWrapping(true);
    // Lets the view measure one item for all of them. This holds because newFileItem gives every
    // item the same size hint.
    m_listView->setUniformItemSizes(true);
    m_listView->setDragEnabled(true);
    m_listView->setDragDropMode(QAbstractItemView::DragOnly);
    m_listView->setFocusPolicy(Qt::NoFocus);
    m_listView->viewport()->setFocusPolicy(Qt::NoFocus);
    m_listView->setItemDelegate(new ThumbnailDelegate(this));
    m_listView->setSpacing(m_spacing);
    // The same sums as the size hint in newFileItem; change the two together, or cells and items
    // no longer match.
    m_listView->setGridSize(QSize(m_spacing + m_thumbnailSize.width(), m_spacing + 20 + m_thumbnailSize.height()));
    m_listView->setIconSize(m_thumbnailSize);
    m_listView->viewport()->installEventFilter(this);
    m_nextThumbnailTimer->setInterval(1);
    // Single shot, unlike the timer above, which keeps firing until it is stopped.
    m_viewportTimer->setSingleShot(true);
    m_viewportTimer->setInterval(10);
}

void ImageThumbnailPreview::connectThumbnailSignals()
{
    connect(m_nextThumbnailTimer, &QTimer::timeout, this, &ImageThumbnailPreview::loadNextThumbnail);
    connect(m_viewportTimer, &QTimer::timeout, this, &ImageThumbnailPreview::onViewportDebounced);
    connect(m_listView, &QListView::doubleClicked, this, &ImageThumbnailPreview::onItemDoubleClicked);
    // Starting a running timer restarts it, so during a scroll onViewportDebounced waits until the
    // bar has been still for 10 ms.
    connect(m_listView->verticalScrollBar(), &QScrollBar::valueChanged, m_viewportTimer,
            [this] { m_viewportTimer->start(); });
}

void ImageThumbnailPreview::onFolderChanged(QString folderPath)
{
    // Set first, because the delayed refreshes read the current folder when they run, not when
    // they were asked for.
    m_currentFolder = folderPath;
    m_folderRefreshes = 0;
    // The watch starts before the listing, so a file that arrives in between still brings a
    // notification and a refresh.
    watchFolder(folderPath);
    loadFolder(folderPath);
}

void ImageThumbnailPreview::watchFolder(const QString &path)
{
    // The watcher drops a folder by itself when that folder is deleted, hence the look at its list
    // before removing the path.
    if (!m_watchedFolder.isEmpty() && m_watcher->directories().contains(m_watchedFolder))
        m_watcher->removePath(m_watchedFolder);
    if (!path.isEmpty() && QFileInfo(path).isDir()) {
        m_watcher->addPath(path);
        m_watchedFolder = path;
    } else {
        // An empty name means that nothing is watched, and the next call then has nothing to
        // remove.
        m_watchedFolder.clear();
    }
}

QList<QFileInfo> ImageThumbnailPreview::listFolder(const QString &path) const
{
    // Links and subfolders are left out. The order by name is only a starting point, since
    // applySort arranges the items afterwards.
    return QDir(path).entryInfoList(nameFilters(), QDir::Files | QDir::NoSymLinks, QDir::Name);
}

// Sets only what the listing already knows. File size, date and picture dimensions stay unset
// until applySort needs them. The item has no owner until it is appended to the model.
QStandardItem *ImageThumbnailPreview::newFileItem(const QFileInfo &file) const
{
    auto *item = new QStandardItem(file.fileName());
    item->setEditable(false);
    item->setSizeHint(QSize(m_spacing + m_thumbnailSize.width(), m_spacing + 20 + m_thumbnailSize.height()));
    item->setData(file.absoluteFilePath(), FilePathRole);
    // Lower case, so that JPG and jpg count as one type when sorting.
    item->setData(file.suffix().toLower(), FileSuffixRole);
    return item;
}

void ImageThumbnailPreview::loadFolder(const QString &path)
{
    // Timers stop and running loads are cancelled before the model is emptied, so that work meant
    // for the old folder does not carry on against the new rows.
    m_nextThumbnailTimer->stop();
    m_viewportTimer->stop();
    cancelThumbnailLoads();
    m_loadQueue.clear();
    m_loadedRows.clear();
    m_queuedRows.clear();
    m_loadingRows.clear();
    m_model->clear();
    Q_EMIT loadingProgress(0, 0);
    // A path that is no folder leaves an empty grid and a progress of 0 of 0.
    if (!QFileInfo(path).isDir()) {
        Q_EMIT loadingProgress(0, 0);
        return;
    }
    const QList<QFileInfo> files = listFolder(path);
    QList<QStandardItem *> items;
    items.reserve(files.size());
    for (const QFileInfo &file : files)
        items << newFileItem(file);
    // One insertion for the whole folder: the view lays out once.
    m_model->invisibleRootItem()->appendRows(items);
    Q_EMIT loadingProgress(0, m_model->rowCount());
    if (m_model->rowCount() > 0)
        applySort();
    QTimer::singleShot(200, this, &ImageThumbnailPreview::queueRemainingThumbnails);
}

// Compares the paths on disk with those in the grid and changes only the difference. With a, b, d
// on disk and a, b, c in the grid, d is added and c removed.
void ImageThumbnailPreview::refreshCurrentFolder()
{
    if (m_currentFolder.isEmpty() || !QFileInfo(m_currentFolder).isDir())
        return;
    // Counts the listings made since onFolderChanged reset it, including those that find no
    // difference.
    ++m_folderRefreshes;
    const QList<QFileInfo> listed = listFolder(m_currentFolder);
    QHash<QString, QFileInfo> onDiskFiles;
    for (const QFileInfo &file : listed)
        onDiskFiles.insert(file.absoluteFilePath(), file);
    const QList<QString> onDiskPaths = onDiskFiles.keys();
    const QSet<QString> onDisk(onDiskPaths.begin(), onDiskPaths.end());
    QSet<QString> inModel;
    for (int row = 0; row < m_model->rowCount(); ++row)
        inModel.insert(m_model->item(row)->data(FilePathRole).toString());
    const QSet<QString> added = onDisk - inModel;
    const QSet<QString> removed = inModel - onDisk;
    // Goes from the last row up, since removing a row shifts those below it and a downward loop
    // would skip one.
    for (int row = m_model->rowCount() - 1; row >= 0; --row) {
        const QString path = m_model->item(row)->data(FilePathRole).toString();
        if (removed.contains(path)) {
            m_model->removeRow(row);
            // A later file of the same name must be measured again, not given the old dimensions.
            m_imageSizeCache.remove(path);
        }
    }
    // A set has no useful order, so the new items land at the end in any order until applySort
    // places them.
    for (const QString &path : added)
        m_model->appendRow(newFileItem(onDiskFiles.value(path)));
    // With no difference the rows, their icons and the selection stay untouched; sorting would
    // clear and reload every thumbnail.
    if (added.isEmpty() && removed.isEmpty())
        return;
    Q_EMIT loadingProgress(0, m_model->rowCount());
    if (m_model->rowCount() > 0)
        applySort();
    QTimer::singleShot(200, this, &ImageThumbnailPreview::queueRemainingThumbnails);
}

void ImageThumbnailPreview::onDirectoryChanged(const QString &)
{
    // A busy folder (the temporary folder other programs write to) sends
    // a stream of notifications: one listing at most every 100 ms, the
    // first one 100 ms after the change that started the burst.
    if (!m_folderChangeTimer) {
        // Made on the first change and reused for later ones.
        m_folderChangeTimer = new QTimer(this);
        m_folderChangeTimer->setSingleShot(true);
        m_folderChangeTimer->setInterval(100);
        connect(m_folderChangeTimer, &QTimer::timeout, this, [this] {
            // The folder is checked when the timer fires, as it may have changed during the wait.
            if (!m_currentFolder.isEmpty())
                refreshCurrentFolder();
        });
    }
    // A running timer is not restarted, so a steady stream cannot put the listing off forever.
    // Changes at 0, 40 and 90 ms give one listing at 100 ms.
    if (!m_folderChangeTimer->isActive())
        m_folderChangeTimer->start();
}

void ImageThumbnailPreview::onFileChanged(const QString &path)
{
    static const QStringList suffixes{"png", "jpg", "jpeg", "bmp", "gif", "webp", "tif", "tiff", "mp4", "avi"};
    if (!suffixes.contains(QFileInfo(path).suffix().toLower()))
        return;
    // The refresh waits 50 ms after the notification. With this object as the context, the call is
    // dropped if the widget is destroyed meanwhile.
    QTimer::singleShot(50, this, [this] {
        if (!m_currentFolder.isEmpty())
            refreshCurrentFolder();
    });
}

// Gives -1 x -1 for an empty path, a video or a picture whose size cannot be read, so callers test
// isValid.
QSize ImageThumbnailPreview::imageDimensions(const QString &path)
{
    if (path.isEmpty() || isVideoFile(path))
        return QSize(-1, -1);
    const auto cached = m_imageSizeCache.constFind(path);
    if (cached != m_imageSizeCache.constEnd())
        return cached.value();
    // Asks the reader for the size without decoding the whole picture.
    const QSize size = QImageReader(path).size();
    // Failures are not remembered, so a file that was still being written can succeed on a later
    // call.
    if (size.isValid())
        m_imageSizeCache.insert(path, size);
    return size.isValid() ? size : QSize(-1, -1);
}

// Takes all items out of the model, fills in the missing sort keys, sorts, and puts them back. Row
// numbers change, so pending loads are dropped first and the selection is carried over by path.
void ImageThumbnailPreview::applySort()
{
    if (m_model->rowCount() == 0)
        return;
    cancelThumbnailLoads();
    m_loadQueue.clear();
    m_loadedRows.clear();
    m_queuedRows.clear();
    m_loadingRows.clear();
    // Must be read before the column is taken out, because the selection goes with the rows.
    const QStringList selected = selectedFilePaths();

    // The whole column at once, and back in one insertion below.
    QList<QStandardItem *> items = m_model->takeColumn(0);
    // Sort keys that cost a look at the disk (file sizes and dates, picture
    // sizes from the headers) are read in this thread when the order needs
    // them, not for every listing, so that a large folder opens without a
    // pause.
    const bool needsInfo = m_sortBy == 2 || m_sortBy == 3;
    // Keys once read stay on the item, so sorting by the same field again costs no disk access.
    const bool needsDimensions = m_sortBy == 4 || m_sortBy == 5;
    for (QStandardItem *item : items) {
        const QString path = item->data(FilePathRole).toString();
        if (!item->data(FileSuffixRole).isValid())
            item->setData(QFileInfo(path).suffix().toLower(), FileSuffixRole);
        if (needsInfo && (!item->data(FileSizeRole).isValid() || !item->data(ModifiedTimeRole).isValid())) {
            const QFileInfo info(path);
            if (!item->data(FileSizeRole).isValid())
                item->setData(info.size(), FileSizeRole);
            if (!item->data(ModifiedTimeRole).isValid())
                item->setData(info.lastModified(), ModifiedTimeRole);
        }
        if (needsDimensions
            && (!item->data(ImageWidthRole).isValid() || !item->data(ImageHeightRole).isValid())) {
            const QSize size = imageDimensions(path);
            // Videos and unreadable pictures get 0, which puts them first in ascending order. As 0
            // is a valid value, they are not tried again on the next sort.
            item->setData(size.isValid() ? size.width() : 0, ImageWidthRole);
            item->setData(size.isValid() ? size.height() : 0, ImageHeightRole);
        }
        // The loaded marks were cleared above, so each thumbnail is asked for again and the old
        // icon goes.
        item->setIcon(QIcon());
    }
    // Items that compare equal keep the order they had.
    std::stable_sort(items.begin(), items.end(), [this](const QStandardItem *a, const QStandardItem *b) {
        return compareThumbnailItems(a, b);
    });
    // The taken items are no longer the model's, so clearing does not delete them; appending hands
    // them back.
    m_model->clear();
    m_model->invisibleRootItem()->appendRows(items);

    if (!selected.isEmpty()) {
        QItemSelectionModel *selection = m_listView->selectionModel();
        selection->clearSelection();
        const QSet<QString> wanted(selected.begin(), selected.end());
        // Gathers all rows first and selects them in one call, so that the view hears of one
        // change instead of one per file.
        QItemSelection rows;
        for (int row = 0; row < m_model->rowCount(); ++row)
            if (wanted.contains(m_model->item(row)->data(FilePathRole).toString()))
                rows.select(m_model->index(row, 0), m_model->index(row, 0));
        selection->select(rows, QItemSelectionModel::Select);
    }
    m_listView->viewport()->update();
    // Rows in view are asked for at once; the others follow after 200 ms.
    requestVisibleThumbnails();
    QTimer::singleShot(200, this, &ImageThumbnailPreview::queueRemainingThumbnails);
}

// Equal names give false in both directions, as std::stable_sort requires. Case is ignored, so
// a.png and A.png are equal.
bool ImageThumbnailPreview::compareByName(const QStandardItem *a, const QStandardItem *b) const
{
    const int c = QString::compare(a->text(), b->text(), Qt::CaseInsensitive);
    return m_sortOrder == 0 ? c < 0 : c > 0;
}

bool ImageThumbnailPreview::compareThumbnailItems(const QStandardItem *a, const QStandardItem *b) const
{
    const bool ascending = m_sortOrder == 0;
    // Equal keys fall back to the name, in the same direction. Two files of 500 bytes, a.png and
    // b.png, come as a, b ascending and b, a descending.
    auto ordered = [&](auto x, auto y) {
        if (x == y)
            return compareByName(a, b);
        return ascending ? x < y : x > y;
    };
    // The numbers are positions in m_sortFieldActions, so the actions must keep this order. 0 and
    // unknown values sort by name.
    switch (m_sortBy) {
    case 1: {
        const int c = QString::compare(a->data(FileSuffixRole).toString(), b->data(FileSuffixRole).toString(),
                                       Qt::CaseInsensitive);
        if (c == 0)
            return compareByName(a, b);
        return ascending ? c < 0 : c > 0;
    }
    case 2:
        return ordered(a->data(FileSizeRole).toLongLong(), b->data(FileSizeRole).toLongLong());
    case 3:
        return ordered(a->data(ModifiedTimeRole).toDateTime(), b->data(ModifiedTimeRole).toDateTime());
    case 4:
        return ordered(a->data(ImageWidthRole).toInt(), b->data(ImageWidthRole).toInt());
    case 5:
        return ordered(a->data(ImageHeightRole).toInt(), b->data(ImageHeightRole).toInt());
    default:
        return compareByName(a, b);
    }
}

void ImageThumbnailPreview::sortImages()
{
    // The position of the action that sent the signal is the sort field. Any other sender gives -1
    // and is ignored.
    const int field = m_sortFieldActions.indexOf(qobject_cast<QAction *>(sender()));
    if (field < 0 || field == m_sortBy)
        return;
    m_sortBy = field;
    // Stored before sorting, so the choice is there for the next browser that is built.
    saveSortSettings();
    applySort();
    updateSortActions();
}

// 0 is ascending and 1 descending. Asking for the order already in use does nothing, which spares
// a reload of all thumbnails.
void ImageThumbnailPreview::setSortOrder(int order)
{
    if (m_sortOrder == order)
        return;
    m_sortOrder = order;
    saveSortSettings();
    applySort();
    updateSortActions();
}

void ImageThumbnailPreview::saveSortSettings()
{
    SettingIni::instance()->setImageSortProperty(ImageSortProperty::SortBy, m_sortBy);
    SettingIni::instance()->setImageSortProperty(ImageSortProperty::SortOrder, m_sortOrder);
}

void ImageThumbnailPreview::updateSortActions()
{
    // Exclusive groups cannot show "none checked"; a stored value outside
    // the range leaves its whole group unchecked.
    m_sortFieldGroup->setExclusive(false);
    for (int k = 0; k < m_sortFieldActions.size(); ++k)
        m_sortFieldActions[k]->setChecked(m_sortBy == k);
    // Exclusive again, so that the user's next click unchecks the previous field.
    m_sortFieldGroup->setExclusive(true);
    m_sortOrderGroup->setExclusive(false);
    m_ascendingAction->setChecked(m_sortOrder == 0);
    m_descendingAction->setChecked(m_sortOrder == 1);
    m_sortOrderGroup->setExclusive(true);
}

// Gives paths rather than rows, since paths stay valid when the grid is sorted again. They come in
// the order of the selection model, which need not be the order on screen.
QStringList ImageThumbnailPreview::selectedFilePaths() const
{
    QStringList paths;
    for (const QModelIndex &index : m_listView->selectionModel()->selectedIndexes()) {
        const QString path = index.data(FilePathRole).toString();
        if (!path.isEmpty())
            paths << path;
    }
    return paths;
}

void ImageThumbnailPreview::onItemDoubleClicked(const QModelIndex &index)
{
    const QString path = index.data(FilePathRole).toString();
    if (index.isValid() && !path.isEmpty())
        Q_EMIT imageDoubleClicked(path);
}

// Opens only the first selected path, through the same signal as a double click; with nothing
// selected it does nothing.
void ImageThumbnailPreview::openFile()
{
    const QStringList paths = selectedFilePaths();
    if (!paths.isEmpty())
        Q_EMIT imageDoubleClicked(paths.first());
}

// Looks through the rows one by one, so the answer holds only until the next sort or refresh. -1
// means the file is not in the grid.
int ImageThumbnailPreview::rowOfPath(const QString &path) const
{
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (m_model->item(row)->data(FilePathRole).toString() == path)
            return row;
    return -1;
}

#include "moc_ImageThumbnailPreview.cpp"
