// The image files through the real main window: the Folders page's tree
// chooses a folder of generated files, the browse tab lists it and fills in
// every picture, a double click opens a picture into a tab, and the
// comparison tab takes two pictures dragged from the browser; a cell
// dragged onto the tabs opens too.
#include "mainwindow/MainWindow2.h"

#include "files/ContrastViewForm.h"
#include "files/FileManager.h"
#include "files/ImageThumbnailPreview.h"
#include "files/ShowImageWidget.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/CustomTableWidget.h"
#include "mainwindow/MainWindow2Ui.h"
#include "view/VideoWidget.h"
#include "testsupport/EventWait.h"

#include <QDragEnterEvent>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QElapsedTimer>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <memory>

namespace {

constexpr int TimeoutMs = 20000;

void writePicture(const QString &path, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkMagenta);
    QVERIFY(image.save(path));
}

// Drags the browser's cell of the file onto a widget.
void dragOnto(ImageThumbnailPreview *browser, const QString &name, QWidget *pane)
{
    QStandardItemModel *model = browser->model();
    QModelIndexList cell;
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->item(row)->text() == name)
            cell << model->index(row, 0);
    QCOMPARE(cell.size(), 1);
    std::unique_ptr<QMimeData> data(model->mimeData(cell));
    QDragEnterEvent enter(QPoint(3, 3), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pane, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(3, 3), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pane, &drop);
}

} // namespace

class MainWindowBrowseTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void browseOpenAndCompare();
    void folderTreeKeepsItsPlaceWhileFoldersComeAndGo();
};

void MainWindowBrowseTest::browseOpenAndCompare()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.path() + "/pictures";
    QVERIFY(QDir().mkpath(folder));
    for (int i = 0; i < 20; ++i)
        writePicture(folder + QStringLiteral("/shot%1.png").arg(i, 2, 10, QLatin1Char('0')), QSize(320 + i, 240));
    writePicture(folder + "/wide.jpg", QSize(1600, 400));
    MainWindow2::setMemoryProbe([] { return qint64(4096) << 20; });
    // The window with its texts, as the program starts it: the page buttons'
    // row is as wide as the words, not the longer text ids.
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));

    auto window = std::make_unique<MainWindow2>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    Ui::MainWindow2 *ui = window->form();
    QTabWidget *tabs = window->videoTabWidget();

    // Folders page (offered: the concise style leaves it out), then the
    // folder chosen in its tree.
    SettingIni::instance()->setDisplayOptionProperty(DisplayOptionProperty::EnableOptionFoldersModule, true);
    window->onPageEditSettingsChanged();
    ui->file_tBtn->click();
    FileManager *tree = window->fileManager();
    QCOMPARE(ui->stackedWidget->currentWidget(), static_cast<QWidget *>(tree));
    const QModelIndex index = tree->fileModel()->index(folder);
    QVERIFY(index.isValid());
    tree->treeView()->setCurrentIndex(index);

    ImageThumbnailPreview *browser = window->thumbnailPreview();
    QCOMPARE(tabs->currentWidget(), static_cast<QWidget *>(browser));
    QCOMPARE(browser->folder(), folder);
    QCOMPARE(browser->model()->rowCount(), 21);
    QTRY_COMPARE_WITH_TIMEOUT(browser->loadedCount(), 21, TimeoutMs);

    // A double click on the cell of wide.jpg opens it in a tab.
    QModelIndex wide;
    for (int row = 0; row < browser->model()->rowCount(); ++row)
        if (browser->model()->item(row)->text() == "wide.jpg")
            wide = browser->model()->index(row, 0);
    QVERIFY(wide.isValid());
    browser->listView()->scrollTo(wide);
    const QPoint at = browser->listView()->visualRect(wide).center();
    QWidget *viewport = browser->listView()->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    QTRY_COMPARE_WITH_TIMEOUT(tabs->tabText(tabs->currentIndex()), QStringLiteral("wide.jpg"), TimeoutMs);
    VideoWidget *opened = window->currentVideoWidget();
    QVERIFY(opened);
    QCOMPARE(opened->property("filePath").toString(), folder + "/wide.jpg");
    const int rows = ui->thumbnailImageList_tableWidget->rowCount();

    // The comparison tab, two pictures dragged in from the browser.
    ui->contrastView_btn->click();
    auto *comparison = qobject_cast<ContrastViewForm *>(tabs->currentWidget());
    QVERIFY(comparison);
    QTRY_VERIFY_WITH_TIMEOUT(comparison->zoomText().endsWith('%'), kEventWaitMs);
    dragOnto(browser, "shot03.png", comparison->pane(0).container);
    dragOnto(browser, "wide.jpg", comparison->pane(1).container);
    QCOMPARE(comparison->pane(0).imageSize, QSize(323, 240));
    QCOMPARE(comparison->pane(1).imageSize, QSize(1600, 400));
    QCOMPARE(comparison->pane(0).pathLabel->text(), QStringLiteral("shot03.png"));
    QVERIFY(comparison->pane(0).zoom > 0 && comparison->pane(1).zoom > 0);
    // The dropped file that was not in the image bar yet is added to it.
    QCOMPARE(ui->thumbnailImageList_tableWidget->rowCount(), rows + 1);

    // A cell dragged onto the tabs opens as a double click does.
    const int count = tabs->count();
    dragOnto(browser, "shot07.png", tabs->tabBar());
    QCOMPARE(tabs->count(), count + 1);
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("shot07.png"));
}

// Folders that other programs add and remove above the one at the top of
// the Folders tree, and a delete in the browser, leave the tree as the user
// left it: the same folder at its top at every turn of the event loop, the
// folders opened and the chosen folder. The file system model brings such
// changes in late and in bursts; each phase waits for the model to show
// them, never for a time.
void MainWindowBrowseTest::folderTreeKeepsItsPlaceWhileFoldersComeAndGo()
{
    // In the test's own temporary folder: under a loaded suite the shared
    // one changes all the time and can keep the model's one listing thread
    // re-reading it past the waits here.
    QTemporaryDir dir(qEnvironmentVariable("TEST_TMPDIR", QDir::tempPath()) + "/folders-XXXXXX");
    QVERIFY(dir.isValid());
    QStringList names;
    for (int i = 0; i < 80; ++i) {
        names << QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0'));
        QVERIFY(QDir().mkpath(dir.path() + '/' + names.last() + "/sub"));
    }
    const QString folder = dir.path() + "/f30";
    for (int i = 0; i < 3; ++i)
        writePicture(folder + QStringLiteral("/shot%1.png").arg(i), QSize(64, 48));
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));

    auto window = std::make_unique<MainWindow2>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    SettingIni::instance()->setDisplayOptionProperty(DisplayOptionProperty::EnableOptionFoldersModule, true);
    window->onPageEditSettingsChanged();
    window->form()->file_tBtn->click();
    FileManager *page = window->fileManager();
    QTreeView *tree = page->treeView();
    QFileSystemModel *model = page->fileModel();
    const QPersistentModelIndex root = model->index(dir.path());
    QVERIFY(root.isValid());
    tree->scrollTo(root);
    tree->expand(root);
    QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(root), 80, TimeoutMs);
    const QStringList opened{dir.path(), dir.path() + "/f05", dir.path() + "/f20", folder};
    for (const QString &path : opened) {
        tree->expand(model->index(path));
        QTRY_VERIFY_WITH_TIMEOUT(model->rowCount(model->index(path)) > 0, TimeoutMs);
    }
    tree->setCurrentIndex(model->index(folder));
    ImageThumbnailPreview *browser = window->thumbnailPreview();
    QTRY_COMPARE_WITH_TIMEOUT(browser->model()->rowCount(), 3, TimeoutMs);
    window->form()->file_tBtn->click();
    const QPersistentModelIndex top = model->index(dir.path() + "/f10");
    // The user scrolls f10 to the top (once the tree has its rows).
    QTRY_VERIFY_WITH_TIMEOUT((tree->scrollTo(top, QAbstractItemView::PositionAtTop), tree->indexAt(QPoint(1, 1)) == top),
                             TimeoutMs);
    QVERIFY(tree->verticalScrollBar()->value() > 0);

    // Waits, turn by turn, until the model lists these names in the folder;
    // notes each folder other than f10 seen at the top meanwhile.
    QStringList jumps;
    auto sorted = [](QStringList list) {
        list.sort();
        return list;
    };
    auto waitFor = [&](const QStringList &wanted) {
        const QStringList expected = sorted(wanted);
        QStringList listed;
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            listed.clear();
            for (int row = 0; row < model->rowCount(root); ++row)
                listed << model->fileName(model->index(row, 0, root));
            listed.sort();
            if (listed == expected || clock.elapsed() > 3 * TimeoutMs)
                break;
            QTest::qWait(2);
            const QModelIndex seen = tree->indexAt(QPoint(1, 1));
            if (seen != top && jumps.size() < 5)
                jumps << model->filePath(seen);
        }
        return listed;
    };
    // New names that the tree sorts above f10, in the order it shows.
    const QChar before = tree->header()->sortIndicatorOrder() == Qt::AscendingOrder ? 'e' : 'g';
    QStringList above;
    for (int i = 0; i < 12; ++i)
        above << before + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    const QString last = before + QStringLiteral("99");

    // A burst of new folders above, then all of them removed at once.
    for (const QString &name : above)
        QVERIFY(QDir(dir.path()).mkdir(name));
    QCOMPARE(waitFor(names + above), sorted(names + above));
    for (const QString &name : above)
        QVERIFY(QDir(dir.path()).rmdir(name));
    QCOMPARE(waitFor(names), sorted(names));

    // A delete in the browser while folders come and go one by one; the
    // last new folder shows that the model has caught up with the rest.
    browser->listView()->setCurrentIndex(browser->model()->index(0, 0));
    QTimer::singleShot(200, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Yes)->click();
    });
    browser->deleteFiles();
    QTRY_COMPARE_WITH_TIMEOUT(browser->model()->rowCount(), 2, TimeoutMs);
    for (const QString &name : above) {
        QVERIFY(QDir(dir.path()).mkdir(name));
        QCoreApplication::processEvents();
        QVERIFY(QDir(dir.path()).rmdir(name));
        QCoreApplication::processEvents();
    }
    QVERIFY(QDir(dir.path()).mkdir(last));
    QCOMPARE(waitFor(names + QStringList{last}), sorted(names + QStringList{last}));

    QCOMPARE(jumps, QStringList());
    QCOMPARE(model->filePath(tree->indexAt(QPoint(1, 1))), model->filePath(top));
    for (const QString &path : opened)
        QVERIFY2(tree->isExpanded(model->index(path)), qPrintable(path));
    QCOMPARE(model->filePath(tree->currentIndex()), folder);
}

QTEST_MAIN(MainWindowBrowseTest)
#include "test_gui_main_window_browse.moc"
