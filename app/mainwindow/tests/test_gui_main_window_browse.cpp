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
#include <QListView>
#include <QMimeData>
#include <QStackedWidget>
#include <QTabBar>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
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

QTEST_MAIN(MainWindowBrowseTest)
#include "test_gui_main_window_browse.moc"
