// The Folders page: the tree over the file system, the visit history, the
// quick-save jump and opening a folder in the desktop's file manager.
#include "files/FileManager.h"

#include "foundation/SettingIni.h"
#include "foundation/Theme.h"
#include "foundation/TranslationManager.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int HistoryLimit = 50;

// The glyphs are the theme's icons: the arrow and folder characters need a
// font that has them (the emoji ones are in none of the usual desktop fonts,
// which draw an empty box instead).
QPushButton *toolButton(QWidget *parent, const char *name, const char *icon, int iconSize)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(32, 32);
    button->setProperty("themeID", QStringLiteral("iconButton"));
    button->setIcon(QIcon(ThemeIconPath + QLatin1String(icon)));
    button->setIconSize(QSize(iconSize, iconSize));
    return button;
}

QString storedQuickSavePath()
{
    return SettingIni::instance()->getDrawProperties().value(int(DrawProperty::QuickSavePath)).toString();
}

} // namespace

FileManager::FileManager(QWidget *parent)
    : QWidget(parent)
{
    buildForm();
    m_titleLabel->setText(translated("id_main_folders"));
    m_backButton->setToolTip(translated("id_back"));
    m_forwardButton->setToolTip(translated("id_forward"));
    m_settingsFolderButton->setToolTip(translated("id_open") + QLatin1Char(' ') + storedQuickSavePath());
    m_openExplorerButton->setToolTip(translated("id_show_in_explorer"));

    setupFileModel();
    const QString start = quickSaveFolder();
    addToHistory(start);
    const QModelIndex index = m_fileModel->index(start);
    if (index.isValid()) {
        m_treeView->expand(index.parent());
        m_treeView->scrollTo(index.parent(), QAbstractItemView::EnsureVisible);
    }
    // The tree starts at the root; the home folder is opened beside it, as
    // the drives are on other desktops.
    const QModelIndex home = m_fileModel->index(QDir::homePath());
    for (QModelIndex up = home.parent(); up.isValid(); up = up.parent())
        m_treeView->expand(up);
    for (int column = 1; column < m_fileModel->columnCount(); ++column)
        m_treeView->hideColumn(column);
    m_treeView->setAlternatingRowColors(true);
    m_treeView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_treeView->setSortingEnabled(true);
    m_treeView->setExpandsOnDoubleClick(true);
    m_treeView->setAnimated(true);
    connect(m_treeView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FileManager::onFolderSelectionChanged);
    QMetaObject::connectSlotsByName(this);
}

FileManager::~FileManager() = default;

void FileManager::buildForm()
{
    setObjectName(QStringLiteral("FileManager"));
    resize(400, 600);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(5);
    layout->setContentsMargins(5, 5, 5, 5);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("title_label"));
    QFont font = m_titleLabel->font();
    font.setPointSize(10);
    font.setWeight(75);
    m_titleLabel->setFont(font);
    m_titleLabel->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 10pt;"));
    layout->addWidget(m_titleLabel);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("toolBarWidget"));
    auto *row = new QHBoxLayout(bar);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(2);
    row->setContentsMargins(0, 0, 0, 0);
    m_backButton = toolButton(bar, "back_btn", "cc_arrow_left.svg", 26);
    m_backButton->setEnabled(false);
    m_forwardButton = toolButton(bar, "forward_btn", "cc_arrow_right.svg", 26);
    m_forwardButton->setEnabled(false);
    m_settingsFolderButton = toolButton(bar, "settingsFolder_btn", "folder.svg", 22);
    m_openExplorerButton = toolButton(bar, "openExplorer_btn", "openFolder.svg", 22);
    row->addWidget(m_backButton);
    row->addWidget(m_forwardButton);
    row->addSpacerItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    row->addWidget(m_settingsFolderButton);
    row->addWidget(m_openExplorerButton);
    row->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(bar);

    m_treeView = new QTreeView(this);
    m_treeView->setObjectName(QStringLiteral("treeView"));
    layout->addWidget(m_treeView);
}

void FileManager::setupFileModel()
{
    m_fileModel = new QFileSystemModel(this);
    m_fileModel->setRootPath(QStringLiteral("/"));
    m_fileModel->setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
    m_treeView->setModel(m_fileModel);
    // Other programs add and remove folders above the one in view (the
    // temporary folder above all), and the model brings them in from its
    // own thread in bursts, then sorts them into place. After every such
    // change, once the view has taken it in, the folder that was at the top
    // goes back to the top; the scroll value alone would move with the rows.
    // These run after the view's own handlers, which were connected first.
    // Rows of a folder that is not open move nothing in the view.
    auto rowsChanged = [this](const QModelIndex &parent) {
        if (!parent.isValid() || opensInTree(parent))
            keepTopFolder();
    };
    connect(m_fileModel, &QAbstractItemModel::rowsInserted, this, rowsChanged);
    connect(m_fileModel, &QAbstractItemModel::rowsRemoved, this, rowsChanged);
    connect(m_fileModel, &QAbstractItemModel::layoutChanged, this, &FileManager::keepTopFolder);
    connect(m_fileModel, &QAbstractItemModel::modelReset, this, &FileManager::noteTopFolder);
    // Only the user's scrolling (and the page's own jumps) choose the folder.
    connect(m_treeView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!m_keepingTop)
            noteTopFolder();
    });
}

void FileManager::noteTopFolder()
{
    // indexAt lays out what the view still has to take in first.
    const QModelIndex top = m_treeView->indexAt(QPoint(1, 1));
    if (!top.isValid())
        return;
    m_topFolder = top;
    m_topFolderOffset = m_treeView->visualRect(top).top();
}

bool FileManager::opensInTree(const QModelIndex &folder) const
{
    // The folder and every folder above it are open.
    for (QModelIndex up = folder; up.isValid(); up = up.parent())
        if (!m_treeView->isExpanded(up))
            return false;
    return true;
}

void FileManager::keepTopFolder()
{
    if (m_keepingTop)
        return;
    const QModelIndex top = m_topFolder;
    if (!top.isValid() || (top.parent().isValid() && !opensInTree(top.parent()))) {
        // The folder itself went (or its branch was closed): the rows stay
        // where the view left them, and the new top is the one kept.
        noteTopFolder();
        return;
    }
    m_keepingTop = true;
    QScrollBar *across = m_treeView->horizontalScrollBar();
    const int acrossValue = across->value();
    // scrollTo lays the changed rows out at once, so nothing is left for a
    // later pass of the view to move.
    m_treeView->scrollTo(top, QAbstractItemView::PositionAtTop);
    if (m_treeView->verticalScrollMode() == QAbstractItemView::ScrollPerPixel && m_topFolderOffset != 0) {
        QScrollBar *down = m_treeView->verticalScrollBar();
        down->setValue(down->value() - m_topFolderOffset);
    }
    across->setValue(acrossValue);
    m_keepingTop = false;
}

QString FileManager::quickSaveFolder()
{
    const QString path = storedQuickSavePath();
    if (!path.isEmpty() && QFileInfo(path).isDir())
        return path;
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

void FileManager::addToHistory(const QString &path)
{
    if (!m_history.isEmpty() && m_history.last() == path)
        return;
    if (m_historyIndex < m_history.size() - 1)
        m_history = m_history.mid(0, m_historyIndex + 1);
    m_history.append(path);
    m_historyIndex = m_history.size() - 1;
    if (m_history.size() > HistoryLimit) {
        m_history.removeFirst();
        --m_historyIndex;
    }
    updateHistoryButtons();
}

void FileManager::updateHistoryButtons()
{
    m_backButton->setEnabled(m_historyIndex >= 1);
    m_forwardButton->setEnabled(m_historyIndex < m_history.size() - 1);
}

void FileManager::onFolderSelectionChanged(const QModelIndex &current, const QModelIndex &)
{
    if (!current.isValid())
        return;
    const QString path = m_fileModel->filePath(current);
    if (!m_navigating)
        addToHistory(path);
    m_navigating = false;
    Q_EMIT folderSelected(path);
}

void FileManager::goToHistoryEntry()
{
    const QModelIndex index = m_fileModel->index(m_history.at(m_historyIndex));
    if (index.isValid() && QFileInfo(m_history.at(m_historyIndex)).isDir()) {
        m_navigating = true;
        m_treeView->setCurrentIndex(index);
        // Already current: no selection change comes to clear the mark.
        m_navigating = false;
        m_treeView->expand(index.parent());
        m_treeView->scrollTo(index, QAbstractItemView::EnsureVisible);
    }
    updateHistoryButtons();
}

void FileManager::on_back_btn_clicked()
{
    if (m_historyIndex <= 0)
        return;
    --m_historyIndex;
    goToHistoryEntry();
}

void FileManager::on_forward_btn_clicked()
{
    if (m_historyIndex >= m_history.size() - 1)
        return;
    ++m_historyIndex;
    goToHistoryEntry();
}

void FileManager::on_settingsFolder_btn_clicked()
{
    const QString path = quickSaveFolder();
    const QModelIndex index = m_fileModel->index(path);
    if (!index.isValid())
        return;
    m_navigating = false;
    m_treeView->setCurrentIndex(index);
    m_treeView->expand(index.parent());
    m_treeView->scrollTo(index, QAbstractItemView::EnsureVisible);
    addToHistory(path);
}

void FileManager::on_openExplorer_btn_clicked()
{
    const QModelIndex current = m_treeView->currentIndex();
    const QString path = current.isValid() ? m_fileModel->filePath(current) : QString();
    if (!path.isEmpty() && QFileInfo(path).isDir()) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        return;
    }
    QMessageBox::warning(nullptr, translated("id_warning"), translated("id_open_folder_failed"));
}

#include "moc_FileManager.cpp"
