// FileManager: the Folders page of the main window: the computer's folders
// as a tree (folders only), a back/forward history of at most 50 visited
// folders, a jump to the quick-save folder and a button that opens the
// current folder in the desktop's file manager. A folder that becomes the
// tree's current item is announced by folderSelected.
#pragma once

#include <QPersistentModelIndex>
#include <QString>
#include <QStringList>
#include <QWidget>

class QFileSystemModel;
class QLabel;
class QModelIndex;
class QPushButton;
class QTreeView;

class FileManager : public QWidget
{
    Q_OBJECT

public:
    explicit FileManager(QWidget *parent = nullptr);
    ~FileManager() override;

    QStringList history() const { return m_history; }
    int historyIndex() const { return m_historyIndex; }
    QTreeView *treeView() const { return m_treeView; }
    QFileSystemModel *fileModel() const { return m_fileModel; }

    // The quick-save folder when it exists, else the Pictures folder.
    static QString quickSaveFolder();

Q_SIGNALS:
    void folderSelected(QString folderPath);

private Q_SLOTS:
    void onFolderSelectionChanged(const QModelIndex &current, const QModelIndex &previous);
    void on_back_btn_clicked();
    void on_forward_btn_clicked();
    void on_settingsFolder_btn_clicked();
    void on_openExplorer_btn_clicked();

private:
    void buildForm();
    void addToHistory(const QString &path);
    void setupFileModel();
    void noteTopFolder();
    void keepTopFolder();
    bool opensInTree(const QModelIndex &folder) const;
    void updateHistoryButtons();
    void goToHistoryEntry();

    QFileSystemModel *m_fileModel = nullptr;
    QStringList m_history;
    int m_historyIndex = -1;
    bool m_navigating = false;

    QLabel *m_titleLabel = nullptr;
    QPushButton *m_backButton = nullptr;
    QPushButton *m_forwardButton = nullptr;
    QPushButton *m_settingsFolderButton = nullptr;
    QPushButton *m_openExplorerButton = nullptr;
    QTreeView *m_treeView = nullptr;
    // The folder at the top of the tree as the user last left it, and how
    // far its row is scrolled past the top (0 unless scrolling by pixels).
    QPersistentModelIndex m_topFolder;
    int m_topFolderOffset = 0;
    bool m_keepingTop = false;
};
