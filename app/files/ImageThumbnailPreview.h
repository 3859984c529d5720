// ImageThumbnailPreview: the browse tab of the main window. It shows the
// image and video files of one folder as a wrapping grid of thumbnail cells,
// follows changes other programs make in the folder, sorts six ways (stored
// in "imageSort"), opens a file on a double click, and cuts, copies, pastes
// and deletes files through its context menu. The cells are listed at once
// and their pictures filled in afterwards on the global thread pool, rows in
// view first.
#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

class QAction;
class QFileInfo;
class QActionGroup;
class QFileSystemWatcher;
class QListView;
class QMenu;
class QStandardItem;
class QStandardItemModel;
class QTimer;
template <typename T> class QFutureWatcher;

// One thumbnail load in flight.
struct ThumbnailJob
{
    int row = -1;
    QString path;
    QSize size;
    QFutureWatcher<QImage> *watcher = nullptr;
};

class ImageThumbnailPreview : public QWidget
{
    Q_OBJECT

public:
    enum Role {
        FilePathRole = Qt::UserRole + 1,
        FileSizeRole,
        FileSuffixRole,
        ModifiedTimeRole,
        ImageWidthRole,
        ImageHeightRole,
    };

    explicit ImageThumbnailPreview(QWidget *parent = nullptr);
    ~ImageThumbnailPreview() override;

    QString folder() const { return m_currentFolder; }
    QListView *listView() const { return m_listView; }
    QStandardItemModel *model() const { return m_model; }
    QMenu *contextMenu() const { return m_contextMenu; }
    int sortBy() const { return m_sortBy; }
    // Rows whose cell shows its picture, and loads unfinished right now.
    int loadedCount() const { return m_loadedRows.size(); }
    int runningLoads() const;
    // How often the folder was listed again since it was chosen.
    int folderRefreshes() const { return m_folderRefreshes; }
    QStringList selectedFilePaths() const;

    // The format that marks a cut between windows of this program and for
    // file managers that read it; its content is the 32-bit value 2.
    static QString dropEffectFormat();

public Q_SLOTS:
    void onFolderChanged(QString folderPath);
    void sortImages();
    void loadNextThumbnail();
    void onItemDoubleClicked(const QModelIndex &index);
    void onViewportDebounced();
    void onThumbnailReady();
    void refreshCurrentFolder();
    void openFile();
    void cutFiles();
    void copyFiles();
    void pasteFiles();
    void deleteFiles();
    void onContextMenuRequested(const QPoint &pos);
    void onDirectoryChanged(const QString &path);
    void onFileChanged(const QString &path);

Q_SIGNALS:
    void imageDoubleClicked(QString filePath);
    void loadingProgress(int loaded, int total);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void buildThumbnailView();
    void connectThumbnailSignals();
    void buildContextMenu();
    void loadFolder(const QString &path);
    void watchFolder(const QString &path);
    void applySort();
    bool compareThumbnailItems(const QStandardItem *a, const QStandardItem *b) const;
    bool compareByName(const QStandardItem *a, const QStandardItem *b) const;
    QSize imageDimensions(const QString &path);
    void saveSortSettings();
    void updateSortActions();
    void setSortOrder(int order);
    void enableMenuEntries();
    QStandardItem *newFileItem(const QFileInfo &file) const;
    QList<QFileInfo> listFolder(const QString &path) const;
    int rowOfPath(const QString &path) const;
    void removeRowsAfterDelete(QList<int> rows);
    // error gets the system's reason when a copy could not be written.
    bool pasteOne(const QString &source, const QString &destination, bool cut, bool replace, QString *error);

    void requestVisibleThumbnails();
    void queueRemainingThumbnails();
    void startThumbnailLoad(int row, const QString &path);
    void cancelThumbnailLoads();
    void startLoadTimerIfQueued();

    QListView *m_listView = nullptr;
    QStandardItemModel *m_model = nullptr;
    QTimer *m_nextThumbnailTimer = nullptr;
    QTimer *m_viewportTimer = nullptr;
    // Folds a burst of outside changes into one listing.
    QTimer *m_folderChangeTimer = nullptr;
    int m_folderRefreshes = 0;
    QList<int> m_loadQueue;
    QSet<int> m_loadedRows;
    QSet<int> m_queuedRows;
    QSet<int> m_loadingRows;
    QList<ThumbnailJob> m_jobs;
    int m_maxConcurrentLoads = 2;
    QSize m_thumbnailSize{140, 110};
    int m_spacing = 15;
    int m_loadsPerTick = 6;
    QMenu *m_contextMenu = nullptr;
    QAction *m_openAction = nullptr;
    QAction *m_cutAction = nullptr;
    QAction *m_copyAction = nullptr;
    QAction *m_pasteAction = nullptr;
    QAction *m_deleteAction = nullptr;
    QAction *m_refreshAction = nullptr;
    QList<QAction *> m_sortFieldActions;
    QAction *m_ascendingAction = nullptr;
    QAction *m_descendingAction = nullptr;
    QString m_currentFolder;
    int m_sortBy = 0;
    int m_sortOrder = 0;
    QHash<QString, QSize> m_imageSizeCache;
    QActionGroup *m_sortFieldGroup = nullptr;
    QActionGroup *m_sortOrderGroup = nullptr;
    QFileSystemWatcher *m_watcher = nullptr;
    QString m_watchedFolder;
};
