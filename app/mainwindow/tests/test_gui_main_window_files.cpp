// MainWindow2's files under Xvfb with a fresh home: opening images into
// tabs (same file twice, thumbnail row, calibration from the file), the
// one video player tab, copies, report-editor tabs, saving (quick save,
// save with its dialog, barcode mode, a failed save keeps its tab, other
// tabs on the same file, the thumbnail "save as"), and the result and
// crop tabs.
#include "mainwindow/MainWindow2.h"

#include "files/ThumbnailImageListItem.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/CustomTableWidget.h"
#include "mainwindow/MainWindow2Ui.h"
#include "reports/ReportEditorTab.h"
#include "video/VideoPlayWidget.h"
#include "video/VideoWidget.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "ModalAnswer.h"

#include <functional>
#include <memory>

namespace {

QString text(const char *id)
{
    return TranslationManager::instance()->translate(QLatin1String(id));
}

QPixmap picture(int width, int height, QColor color = Qt::darkGreen)
{
    QPixmap pixmap(width, height);
    pixmap.fill(color);
    return pixmap;
}

QString writeImage(const QString &path, int width, int height, QColor color = Qt::red)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image.save(path) ? path : QString();
}

// Answers the next file dialog with a file name (or cancels it for an
// empty name), confirming the overwrite question for an existing file;
// keeps the dialog's proposed file; then answers the next modal with then.
void answerFileDialog(const QString &fileName, QString *proposed = nullptr,
                      std::function<void(QWidget *)> then = nullptr)
{
    answerNextModal([fileName, proposed, then](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog)
            return;
        if (proposed) {
            const QStringList selected = dialog->selectedFiles();
            *proposed = selected.isEmpty() ? QString() : selected.first();
        }
        if (fileName.isEmpty()) {
            dialog->reject();
            return;
        }
        // Typed into the name field: selectFile() leaves a focused field as it is.
        if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setText(fileName);
        else
            dialog->selectFile(fileName);
        if (QFile::exists(fileName))
            answerNextModal([](QWidget *box) {
                if (auto *question = qobject_cast<QMessageBox *>(box))
                    question->button(QMessageBox::Yes)->click();
            });
        static_cast<QDialog *>(dialog)->accept();
        if (then)
            answerNextModal(then);
    });
}

void setDraw(DrawProperty key, const QVariant &value) { SettingIni::instance()->setDrawProperty(key, value); }

} // namespace

class MainWindowFilesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void openingTheSameImageTwiceSwitchesTab_data();
    void openingTheSameImageTwiceSwitchesTab();
    void onePlayerTabIsReused();
    void copyOfTheCurrentImageKeepsItsShapes();
    void reportEditorTabsCarryTheirMarker();
    void quickSaveOverwritesAndUntitledSavesKeepTheirFile();
    void saveProposesTheTabTitleAndRefusesInBarcodeMode();
    void failedSaveKeepsItsTab();
    void savingOverAnotherTabsFileKeepsItsEdits();
    void thumbnailSaveAsLeavesTheTargetOnFailure();
    void cropEitherDirectionGivesTheSamePicture();

private:
    std::unique_ptr<MainWindow2> makeWindow();
    QString path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }
    QTemporaryDir m_dir;
};

void MainWindowFilesTest::init()
{
    MainWindow2::setMemoryProbe([] { return qint64(4096) << 20; });
    setDraw(DrawProperty::SaveType, 1);
}

std::unique_ptr<MainWindow2> MainWindowFilesTest::makeWindow()
{
    auto window = std::make_unique<MainWindow2>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("main window not exposed");
    return window;
}

void MainWindowFilesTest::openingTheSameImageTwiceSwitchesTab_data()
{
    QTest::addColumn<bool>("backslashes");
    QTest::addColumn<bool>("otherCase");
    QTest::addColumn<int>("tabs");
    QTest::newRow("same path") << false << false << 3;
    QTest::newRow("other separator") << true << false << 3;
    QTest::newRow("other letter case") << false << true << 4;
}

void MainWindowFilesTest::openingTheSameImageTwiceSwitchesTab()
{
    QFETCH(bool, backslashes);
    QFETCH(bool, otherCase);
    QFETCH(int, tabs);
    const QString file = writeImage(path(QStringLiteral("same.png")), 40, 30);
    const QString other = writeImage(path(QStringLiteral("other.png")), 20, 10);
    QVERIFY(!file.isEmpty() && !other.isEmpty());
    auto window = makeWindow();
    QTabWidget *tabWidget = window->videoTabWidget();
    window->openImageFile(file);
    auto *view = qobject_cast<VideoWidget *>(tabWidget->widget(1));
    QCOMPARE(tabWidget->tabText(1), QStringLiteral("same.png"));
    QCOMPARE(view->property("filePath").toString(), file);
    QCOMPARE(view->imageWidth(), 40);
    QVERIFY(!view->isModified());
    QCOMPARE(window->form()->thumbnailImageList_tableWidget->rowCount(), 1);
    window->openImageFile(other);
    QCOMPARE(tabWidget->currentIndex(), 2);

    QString again = file;
    if (backslashes)
        again.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (otherCase)
        again.replace(QStringLiteral("same.png"), QStringLiteral("SAME.png"));
    window->openImageFile(again);
    QCOMPARE(tabWidget->count(), tabs);
    if (tabs == 3)
        QCOMPARE(tabWidget->currentIndex(), 1);
}

void MainWindowFilesTest::onePlayerTabIsReused()
{
    auto window = makeWindow();
    QTabWidget *tabs = window->videoTabWidget();
    window->onImageSelected(path(QStringLiteral("first.MP4")));
    QCOMPARE(tabs->count(), 2);
    QVERIFY(qobject_cast<VideoPlayWidget *>(tabs->widget(1)));
    QCOMPARE(tabs->widget(1)->property("OpenVideoWidgetType").toInt(), 3);
    QVERIFY(window->isVideoPlayerTabCurrent());
    QVERIFY(window->form()->savePic_btn->isHidden());
    QVERIFY(!window->form()->record_btn->isEnabled());

    window->openImageFile(writeImage(path(QStringLiteral("p.png")), 8, 8));
    window->onImageSelected(path(QStringLiteral("second.avi")));
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(tabs->tabText(1), QStringLiteral("second.avi"));
    QCOMPARE(tabs->widget(1)->property("filePath").toString(), path(QStringLiteral("second.avi")));

    // Closing the player tab stops it before the page goes.
    window->closeTab(1, false, false);
    QCOMPARE(tabs->count(), 2);
    QVERIFY(!window->isVideoPlayerTabCurrent());
}

void MainWindowFilesTest::copyOfTheCurrentImageKeepsItsShapes()
{
    auto window = makeWindow();
    QTabWidget *tabs = window->videoTabWidget();
    window->copyCurrentImage(); // the camera tab: nothing
    QCOMPARE(tabs->count(), 1);

    window->openImageFile(writeImage(path(QStringLiteral("copied.png")), 50, 40));
    auto *source = qobject_cast<VideoWidget *>(tabs->currentWidget());
    window->copyCurrentImage();
    QCOMPARE(tabs->count(), 3);
    auto *copy = qobject_cast<VideoWidget *>(tabs->currentWidget());
    QVERIFY(copy != source);
    QVERIFY(copy->isModified());
    QVERIFY(tabs->tabText(2).endsWith(QLatin1Char('*')));
    QVERIFY(copy->property("filePath").toString().isEmpty());
    QCOMPARE(copy->imageWidth(), 50);
    QByteArray a, b;
    source->layersToJson(a);
    copy->layersToJson(b);
    QCOMPARE(b, a);
}

void MainWindowFilesTest::reportEditorTabsCarryTheirMarker()
{
    auto window = makeWindow();
    QTabWidget *tabs = window->videoTabWidget();
    const QString file = path(QStringLiteral("report.template.krt"));
    window->openReportEditorTab(file);
    window->openReportEditorTab(file);
    QCOMPARE(tabs->count(), 2);
    auto *editor = qobject_cast<ReportEditorTab *>(tabs->widget(1));
    QCOMPARE(tabs->tabText(1), QStringLiteral("report.template"));
    QVERIFY(window->form()->savePic_btn->isHidden());
    editor->setModified(true);
    QCOMPARE(tabs->tabText(1), QStringLiteral("report.template*"));
    editor->setModified(false);
    QCOMPARE(tabs->tabText(1), QStringLiteral("report.template"));
    window->closeReportEditorTab(file);
    QCOMPARE(tabs->count(), 1);
}

void MainWindowFilesTest::quickSaveOverwritesAndUntitledSavesKeepTheirFile()
{
    const QString folder = path(QStringLiteral("quick"));
    QDir().mkpath(folder);
    setDraw(DrawProperty::QuickSavePath, folder);
    const QString file = writeImage(path(QStringLiteral("opened.png")), 20, 20);
    auto window = makeWindow();
    QTabWidget *tabs = window->videoTabWidget();

    // A tab opened from a file is overwritten without a question.
    window->openImageFile(file);
    auto *view = qobject_cast<VideoWidget *>(tabs->currentWidget());
    view->setImage(picture(20, 20, Qt::blue), true);
    view->setModified(true);
    QVERIFY(window->saveTab(1, true));
    QCOMPARE(QImage(file).pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(tabs->tabText(1), QStringLiteral("opened.png"));
    QVERIFY(!window->saveTab(1, true)); // nothing to save any more

    // An untitled tab gets a snapshot name once and keeps it.
    window->showImageInNewTab(picture(30, 30, Qt::yellow));
    const int index = tabs->currentIndex();
    auto *untitled = qobject_cast<VideoWidget *>(tabs->currentWidget());
    QVERIFY(window->saveTab(index, true));
    const QString first = untitled->property("filePath").toString();
    QVERIFY(QFile::exists(first));
    QVERIFY(!untitled->property("tempFile").toBool());
    QCOMPARE(tabs->tabText(index), QFileInfo(first).fileName());
    QCOMPARE(untitled->objectName(), QFileInfo(first).fileName());
    untitled->setImage(picture(30, 30, Qt::cyan), true);
    untitled->setModified(true);
    QVERIFY(window->saveTab(index, true));
    QCOMPARE(untitled->property("filePath").toString(), first);
    QCOMPARE(QImage(first).pixelColor(0, 0), QColor(Qt::cyan));
    QCOMPARE(window->form()->thumbnailImageList_tableWidget->rowCount(), 2);
}

void MainWindowFilesTest::saveProposesTheTabTitleAndRefusesInBarcodeMode()
{
    auto window = makeWindow();
    QTabWidget *tabs = window->videoTabWidget();
    setDraw(DrawProperty::PhotoFormat, 3);
    SettingIni::instance()->setBaseProperty(BaseProperty::SaveImgPath, m_dir.path());
    window.reset();
    window = makeWindow();
    tabs = window->videoTabWidget();
    window->showImageInNewTab(picture(12, 12));
    const QString title = tabs->tabText(1);

    QString proposed;
    const QString chosen = path(QStringLiteral("chosen/saved.png"));
    QDir().mkpath(path(QStringLiteral("chosen")));
    answerFileDialog(chosen, &proposed);
    QVERIFY(window->saveTab(1, false));
    QCOMPARE(QFileInfo(proposed).fileName(), title.left(title.size() - 1) + QStringLiteral(".png"));
    QCOMPARE(QFileInfo(proposed).absolutePath(), m_dir.path());
    QVERIFY(QFile::exists(chosen));
    QCOMPARE(tabs->tabText(1), QStringLiteral("saved.png"));
    QVariant stored;
    SettingIni::instance()->getBaseProperty(BaseProperty::SaveImgPath, stored);
    QCOMPARE(stored.toString(), path(QStringLiteral("chosen")));

    // Barcode naming: an untitled tab is refused, a saved one is not.
    setDraw(DrawProperty::SaveType, 0);
    window.reset();
    window = makeWindow();
    tabs = window->videoTabWidget();
    window->showImageInNewTab(picture(12, 12));
    QString boxText;
    answerNextModal([&boxText](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        boxText = box->text();
        box->buttons().first()->click();
    });
    QVERIFY(!window->saveTab(1, true));
    QCOMPARE(boxText, text("id_barcode_cannot_save"));
    window->openImageFile(chosen);
    auto *opened = qobject_cast<VideoWidget *>(tabs->currentWidget());
    opened->setModified(true);
    QVERIFY(window->saveTab(tabs->currentIndex(), true));
    setDraw(DrawProperty::SaveType, 1);
}

void MainWindowFilesTest::failedSaveKeepsItsTab()
{
    const QString target = writeImage(path(QStringLiteral("kept.png")), 10, 10);
    auto window = makeWindow();
    QTabWidget *tabs = window->videoTabWidget();
    window->openImageFile(target);
    auto *view = qobject_cast<VideoWidget *>(tabs->currentWidget());
    view->setImage(picture(10, 10, Qt::blue), true);
    view->setModified(true);
    // The file's place is taken by a folder: the write cannot succeed.
    QVERIFY(QFile::remove(target));
    QVERIFY(QDir().mkpath(target));

    // Save from the close question: the write fails, the tab stays as it
    // was, "*" included.
    answerNextModal([](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        for (QAbstractButton *button : box->buttons())
            if (button->text() == text("id_save"))
                button->click();
    });
    window->on_video_tabWidget_tabCloseRequested(1);
    QCOMPARE(tabs->count(), 2);
    QVERIFY(view->isModified());
    QCOMPARE(tabs->tabText(1), QStringLiteral("kept.png*"));
    QVERIFY(QFileInfo(target).isDir());
}

void MainWindowFilesTest::savingOverAnotherTabsFileKeepsItsEdits()
{
    const QString shared = writeImage(path(QStringLiteral("shared.png")), 16, 16);
    auto window = makeWindow();
    QTabWidget *tabs = window->videoTabWidget();
    window->openImageFile(shared);
    auto *edited = qobject_cast<VideoWidget *>(tabs->currentWidget());
    edited->setModified(true);
    window->showImageInNewTab(picture(16, 16, Qt::blue));
    const int source = tabs->currentIndex();

    // The other tab has unsaved changes: it is asked about, not dropped.
    QString question;
    answerNextModal([&question](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        question = box->text();
        for (QAbstractButton *button : box->buttons())
            if (button->text() == text("id_cancel"))
                button->click();
    });
    tabs->widget(source)->setProperty("filePath", shared);
    QVERIFY(window->saveTabToPath(shared, source, true));
    QCOMPARE(question, text("id_exit_without_saving"));
    QCOMPARE(tabs->indexOf(edited), 1);
    QVERIFY(edited->isModified());

    // Without changes the other tab closes silently.
    edited->setModified(false);
    window->showImageInNewTab(picture(16, 16, Qt::green));
    auto *another = qobject_cast<VideoWidget *>(tabs->currentWidget());
    another->setProperty("filePath", shared);
    QVERIFY(window->saveTabToPath(shared, tabs->currentIndex(), true));
    QCOMPARE(tabs->indexOf(edited), -1);
}

void MainWindowFilesTest::thumbnailSaveAsLeavesTheTargetOnFailure()
{
    const QString source = writeImage(path(QStringLiteral("source.png")), 14, 14, Qt::blue);
    const QString target = writeImage(path(QStringLiteral("target.png")), 14, 14, Qt::red);
    auto window = makeWindow();

    // A source that cannot be read: the warning, the target untouched.
    const QString broken = path(QStringLiteral("broken.png"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    QString warning;
    answerFileDialog(target, nullptr, [&warning](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            warning = box->text();
            box->buttons().first()->click();
        }
    });
    window->saveThumbnailImageAs(broken);
    QCOMPARE(warning, text("id_save_image_failed"));
    QCOMPARE(QImage(target).pixelColor(0, 0), QColor(Qt::red));

    // A readable source replaces the target and opens it in a tab.
    answerFileDialog(target);
    window->saveThumbnailImageAs(source);
    QCOMPARE(QImage(target).pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(window->videoTabWidget()->tabText(window->videoTabWidget()->currentIndex()), QStringLiteral("target.png"));
}

void MainWindowFilesTest::cropEitherDirectionGivesTheSamePicture()
{
    QImage source(60, 40, QImage::Format_RGB32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            source.setPixelColor(x, y, QColor(x * 4, y * 6, 0));
    const QString file = path(QStringLiteral("gradient.png"));
    QVERIFY(source.save(file));
    auto window = makeWindow();
    QTabWidget *tabs = window->videoTabWidget();
    window->openImageFile(file);
    const int sourceIndex = tabs->currentIndex();

    window->slotRecvCropRect(QRectF(10, 5, 20, 15));
    auto *forward = qobject_cast<VideoWidget *>(tabs->currentWidget());
    QCOMPARE(forward->imageWidth(), 20);
    const QImage a = forward->grabImage().toImage();
    tabs->setCurrentIndex(sourceIndex);
    window->slotRecvCropRect(QRectF(30, 20, -20, -15));
    const QImage b = qobject_cast<VideoWidget *>(tabs->currentWidget())->grabImage().toImage();
    QCOMPARE(a.size(), QSize(20, 15));
    QCOMPARE(b.convertToFormat(a.format()), a);
    QCOMPARE(a.pixelColor(0, 0), source.pixelColor(10, 5));
    QVERIFY(tabs->tabText(tabs->currentIndex()).startsWith(QLatin1String("Tab")));

    // The camera tab without a camera gives nothing.
    const int count = tabs->count();
    tabs->setCurrentIndex(0);
    window->slotRecvCropRect(QRectF(0, 0, 10, 10));
    QCOMPARE(tabs->count(), count);
}

QTEST_MAIN(MainWindowFilesTest)
#include "test_gui_main_window_files.moc"
