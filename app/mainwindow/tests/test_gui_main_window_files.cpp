// MainWindow2's files under Xvfb with a fresh home: opening images into
// tabs (same file twice, thumbnail row, calibration from the file), the
// one video player tab, copies, report-editor tabs, saving (quick save,
// save with its dialog, barcode mode, a failed save keeps its tab, other
// tabs on the same file, the thumbnail "save as", a saved picture read back
// with its shapes), the processing inputs and the crop tabs.
#include "mainwindow/MainWindow2.h"

#include "files/ThumbnailImageListItem.h"
#include "calibration/UnitConverter.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/CustomTableWidget.h"
#include "mainwindow/MainWindow2Ui.h"
#include "measure/MeasureWidget.h"
#include "shapes/GraphicsMeasureScaleItem.h"
#include "processing/CapturePage.h"
#include "reports/ReportEditorTab.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "view/ResultTableController.h"
#include "view/VideoPlayWidget.h"
#include "view/VideoWidget.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QSettings>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "testsupport/CalibrationRecords.h"
#include "testsupport/EventWait.h"
#include "testsupport/MediaTestSupport.h"
#include "testsupport/MessageCatcher.h"
#include "testsupport/ModalAnswers.h"
#include "testsupport/ViewMouse.h"

#include <functional>
#include <memory>

namespace {

// One flat colour fills the picture, so a single pixel read back later is enough to tell which
// picture a tab or a file holds.
QPixmap picture(int width, int height, QColor color = Qt::darkGreen)
{
    QPixmap pixmap(width, height);
    pixmap.fill(color);
    return pixmap;
}

// QImage picks the file format from the suffix of the path. A failed write gives an empty string,
// so the result can go straight into openImageFile() or be checked with isEmpty(). Folders are not
// created here; a missing one makes the save fail.
QString writeImage(const QString &path, int width, int height, QColor color = Qt::red)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image.save(path) ? path : QString();
}

// Answers a file dialog with a file name (or cancels it for an empty name),
// confirming the overwrite question for an existing file; keeps the dialog's
// proposed file; then: the answer of the box titled or saying thenText that
// the accepted dialog leads to (named by its text, never "the next modal":
// a busy box may show first).
std::function<void(QWidget *)> fileDialogAnswer(const QString &fileName, QString *proposed = nullptr,
                                                std::function<void(QWidget *)> then = nullptr,
                                                const QString &thenText = QString())
{
    // The names and the follow-up are captured by value because the answer runs later, when the
    // dialog is up. The pointer proposed is copied as a pointer, so the caller's string has to
    // live until the dialog has been answered.
    return [fileName, proposed, then, thenText](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog)
            return;
        if (!fillFileDialog(dialog, fileName, proposed))
            return;
        // The answer to the overwrite question is queued before accept(), because accept() itself
        // shows that question and does not return until it is answered. Queued afterwards, it
        // would come too late and the test would hang.
        if (QFile::exists(fileName))
            answerModal(QStringLiteral("already exists"), [](QWidget *box) {
                if (auto *question = qobject_cast<QMessageBox *>(box))
                    question->button(QMessageBox::Yes)->click();
            });
        // QFileDialog declares accept() protected while QDialog has it public, hence the cast. The
        // call is virtual, so QFileDialog's own version with its checks still runs.
        static_cast<QDialog *>(dialog)->accept();
        // The follow-up is queued once this dialog is finished, since the next one may carry the
        // same title: saving two untitled tabs shows two dialogs titled id_save_file, and the
        // second answer must not land on the first dialog.
        if (then)
            answerModal(thenText, then);
    };
}

void answerFileDialog(const QString &title, const QString &fileName, QString *proposed = nullptr,
                      std::function<void(QWidget *)> then = nullptr, const QString &thenText = QString())
{
    // The answer has to be queued before the call that opens the dialog, because that call returns
    // only when the dialog has closed.
    answerModal(title, fileDialogAnswer(fileName, proposed, then, thenText));
}

// The value goes into the settings object that the tests of this program share, so it outlives the
// test that set it. Tests that depend on a value set it themselves, and some put it back at their
// end.
void setDraw(DrawProperty key, const QVariant &value) { SettingIni::instance()->setDrawProperty(key, value); }

// Plain bit-by-bit CRC-32 as PNG chunks carry it: start with all bits set, invert at the end.
// Speed does not matter for the few bytes it gets here.
quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char c : data) {
        crc ^= quint8(c);
        // The term 0u - (crc & 1u) is all ones when the lowest bit is set and zero otherwise, so
        // the polynomial is mixed in just for a set bit, without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Writes the size lowest bytes of value, the most significant first, over bytes that already exist
// from at onwards. With value 25000 (0x61A8) and size 2, the first step shifts by 8 and stores
// 0x61, the second shifts by 0 and stores 0xA8.
void putBigEndian(QByteArray &bytes, int at, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = char(value >> (8 * (size - 1 - i)));
}

// A short real video (mp4 or avi by the name), empty when ffmpeg failed.
QString writeVideo(const QString &path)
{
    QString error;
    // ffmpeg generates one second of its moving test picture, ten frames of 64x48, and chooses the
    // container from the suffix of path.
    if (!makeMedia({"-f", "lavfi", "-i", "testsrc2=size=64x48:rate=10:duration=1", "-pix_fmt", "yuv420p", path}, &error)) {
        // The reason is logged here because the caller gets just an empty string and its check
        // could not say what went wrong.
        qWarning().noquote() << error;
        return QString();
    }
    return path;
}

// The warning box now shown whose text is text, null when none.
QMessageBox *shownBox(const QString &text)
{
    // Finds a box that stays open after the call that raised it has returned, so it needs no
    // queued answer. The text must match exactly, and hidden boxes are skipped so that one closed
    // earlier is not found again. The caller closes the box.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible() && box->text() == text)
            return box;
    return nullptr;
}

// A small picture file whose header claims width x height: the few bytes a
// hostile file needs to announce gigabytes.
QString writeClaimingPicture(const QString &path, const char *format, int width, int height)
{
    // The real picture is 8x8 and stays that size in the file; the branches below overwrite just
    // the width and height fields of the encoded bytes.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format))
        return QString();
    if (qstrcmp(format, "JPG") == 0) {
        // In a JPEG the size follows the frame marker FFC0: two bytes of marker, two of length and
        // one of precision, so the height starts at offset 5 and the width at 7. Both are 16-bit
        // fields, which caps a claimed side at 65535.
        const int sof = bytes.indexOf(QByteArray::fromHex("FFC0"));
        if (sof < 0)
            return QString();
        putBigEndian(bytes, sof + 5, quint32(height), 2);
        putBigEndian(bytes, sof + 7, quint32(width), 2);
    } else if (qstrcmp(format, "PNG") == 0) {
        // A PNG starts with an 8-byte signature, then the header chunk's length (4) and type (4),
        // so the width is at 16 and the height at 20.
        putBigEndian(bytes, 16, quint32(width), 4);
        putBigEndian(bytes, 20, quint32(height), 4);
        // The checksum covers the chunk type and its 13 data bytes, 17 bytes from offset 12, and
        // must be computed after both sizes are in place. With the old checksum a reader could
        // reject the header as damaged, and the pixel limit would not be what is tested.
        putBigEndian(bytes, 29, crc32(bytes.mid(12, 17)), 4);
    } else { // BMP: little-endian width and height
        // The lowest byte goes first, the reverse of putBigEndian(). A width of 12000 (0x2EE0)
        // becomes E0 2E 00 00 at offsets 18 to 21, and the height follows at 22.
        for (int i = 0; i < 4; ++i) {
            bytes[18 + i] = char(quint32(width) >> (8 * i));
            bytes[22 + i] = char(quint32(height) >> (8 * i));
        }
    }
    QFile file(path);
    // A short write counts as a failure too, so a returned path stands for a complete file.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
}

// Writes the limit directly into the settings file the application uses. An invalid QVariant
// removes the key, which brings the built-in limit back; storing an empty value instead would
// leave the key present.
void setPictureLimit(const QVariant &pixels)
{
    QSettings config(SettingIni::instance()->configFilePath(), QSettings::IniFormat);
    if (pixels.isValid())
        config.setValue(QStringLiteral("limits/MaxPicturePixels"), pixels);
    else
        config.remove(QStringLiteral("limits/MaxPicturePixels"));
}

} // namespace

// The slots share one temporary folder, so a file written by one test is still there for the next.
// That is why several tests remove their file or empty their folder first; a new test needs a name
// of its own or the same care.
class MainWindowFilesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void openingTheSameImageTwiceSwitchesTab_data();
    void openingTheSameImageTwiceSwitchesTab();
    void openImagesDialogRemembersTheFolder();
    void onePlayerTabIsReused();
    void copyOfTheCurrentImageKeepsItsShapes();
    void reportEditorTabsCarryTheirMarker();
    void quickSaveOverwritesAndUntitledSavesKeepTheirFile();
    void saveProposesTheTabTitleAndRefusesInBarcodeMode();
    void saveAllWritesEveryModifiedTab_data();
    void saveAllWritesEveryModifiedTab();
    void failedSaveKeepsItsTab();
    void savingOverAnotherTabsFileKeepsItsEdits();
    void thumbnailSaveAsLeavesTheTargetOnFailure();
    void savedImageReadsBackWithItsShapes_data();
    void savedImageReadsBackWithItsShapes();
    void reopenedCalibratedPictureShowsOneUnit_data();
    void reopenedCalibratedPictureShowsOneUnit();
    void calibrationOfAnOpenedPictureJoinsThePageList();
    void staticInputsAreNamedTabsOfOneSize();
    void resultTabsFollowTheProcessingPage_data();
    void resultTabsFollowTheProcessingPage();
    void cropEitherDirectionGivesTheSamePicture();
    void picturesAnnouncingTooManyPixelsAreRefused_data();
    void picturesAnnouncingTooManyPixelsAreRefused();
    void filesThatCannotBeOpenedSayWhyAndOpenNoTab_data();
    void filesThatCannotBeOpenedSayWhyAndOpenNoTab();
    void failedToolbarSaveSaysWhy();

private:
    // The caller owns the window. Resetting the pointer and calling this again stands for closing
    // the program and starting it with the settings saved so far; views and items taken from the
    // old window must not be used after that.
    std::unique_ptr<MainWindow2> makeWindow();
    // Joins the name to the test folder and nothing more: neither the file nor a subfolder in the
    // name is created.
    QString path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }
    QTemporaryDir m_dir;
};

void MainWindowFilesTest::init()
{
    // Runs before each test and each data row. The fixed 4 GiB answer keeps the outcome
    // independent of the machine's free memory and undoes the low value another test leaves
    // behind. The cast comes before the shift because 4096 << 20 is 2 to the power 32 and does not
    // fit an int.
    MainWindow2::setMemoryProbe([] { return qint64(4096) << 20; });
    // The barcode test switches this to 0, and a failed check there would return before its own
    // reset; setting it here keeps that from reaching the tests after it.
    setDraw(DrawProperty::SaveType, 1);
}

std::unique_ptr<MainWindow2> MainWindowFilesTest::makeWindow()
{
    auto window = std::make_unique<MainWindow2>();
    window->show();
    // A window that is not exposed in time gives a warning and the test goes on, so this line in
    // the log can explain a later failure of a pointer step.
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("main window not exposed");
    return window;
}

void MainWindowFilesTest::openingTheSameImageTwiceSwitchesTab_data()
{
    QTest::addColumn<bool>("backslashes");
    QTest::addColumn<bool>("otherCase");
    // The expected number of tabs, with the camera tab at index 0 included: 3 means camera,
    // same.png and other.png, 4 means that one more was opened.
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
    // The camera tab holds index 0, so the first opened file is at index 1.
    auto *view = qobject_cast<VideoWidget *>(tabWidget->widget(1));
    QCOMPARE(tabWidget->tabText(1), QStringLiteral("same.png"));
    QCOMPARE(view->property("filePath").toString(), file);
    QCOMPARE(view->imageWidth(), 40);
    QVERIFY(!view->isModified());
    QCOMPARE(window->form()->thumbnailImageList_tableWidget->rowCount(), 1);
    // The second file makes index 2 current, so the return to index 1 further down shows a real
    // switch of tabs.
    window->openImageFile(other);
    QCOMPARE(tabWidget->currentIndex(), 2);

    QString again = file;
    // On this system a backslash is an ordinary character in a file name, so the tab is found
    // again only if the window brings the separators into one form before it compares paths.
    if (backslashes)
        again.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (otherCase) {
        // Another file on this system.
        again.replace(QStringLiteral("same.png"), QStringLiteral("SAME.png"));
        // The differently spelt name gets a real picture of its own, 12x12. It must open as a
        // separate tab, so paths may not be compared without regard to letter case.
        QVERIFY(!writeImage(again, 12, 12).isEmpty());
    }
    window->openImageFile(again);
    QCOMPARE(tabWidget->count(), tabs);
    if (tabs == 3)
        QCOMPARE(tabWidget->currentIndex(), 1);
}

void MainWindowFilesTest::openImagesDialogRemembersTheFolder()
{
    // The subfolder must exist first, since saving an image does not create it.
    QDir().mkpath(path(QStringLiteral("pictures")));
    const QString file = writeImage(path(QStringLiteral("pictures/dialog.png")), 16, 16);
    auto window = makeWindow();
    // The empty name makes the answer cancel the dialog.
    answerFileDialog(translated("id_open_images"), QString());
    window->openImages();
    QCOMPARE(window->videoTabWidget()->count(), 1); // cancelled: nothing

    answerFileDialog(translated("id_open_images"), file);
    window->openImages();
    QCOMPARE(window->videoTabWidget()->count(), 2);
    QCOMPARE(window->videoTabWidget()->tabText(1), QStringLiteral("dialog.png"));
    QVariant stored;
    // What is stored is the folder of the chosen file and not the file itself.
    SettingIni::instance()->getBaseProperty(BaseProperty::OpenedImgPath, stored);
    QCOMPARE(stored.toString(), path(QStringLiteral("pictures")));

    // The next window's dialog opens in that folder.
    window.reset();
    window = makeWindow();
    QString opensIn;
    // This dialog is read and then rejected, so it opens nothing. Capturing opensIn by reference
    // is fine because openImages() returns only after the dialog is gone.
    answerModal(translated("id_open_images"), [&opensIn](QWidget *modal) {
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            opensIn = dialog->directory().absolutePath();
            dialog->reject();
        }
    });
    window->openImages();
    QCOMPARE(opensIn, path(QStringLiteral("pictures")));
}

void MainWindowFilesTest::onePlayerTabIsReused()
{
    auto window = makeWindow();
    QTabWidget *tabs = window->videoTabWidget();
    QVERIFY(!writeVideo(path(QStringLiteral("first.mp4"))).isEmpty());
    // The suffix becomes upper case, so the player tab checked below appears only if the window
    // recognises a video whatever the case of its suffix.
    QVERIFY(QFile::rename(path(QStringLiteral("first.mp4")), path(QStringLiteral("first.MP4"))));
    QVERIFY(!writeVideo(path(QStringLiteral("second.avi"))).isEmpty());
    window->onImageSelected(path(QStringLiteral("first.MP4")));
    QCOMPARE(tabs->count(), 2);
    QVERIFY(qobject_cast<VideoPlayWidget *>(tabs->widget(1)));
    QCOMPARE(tabs->widget(1)->property("OpenVideoWidgetType").toInt(), 3);
    // With the player current there is no picture to save and no camera to record, which the
    // hidden save button and the disabled record button reflect.
    QVERIFY(window->isVideoPlayerTabCurrent());
    QVERIFY(window->form()->savePic_btn->isHidden());
    QVERIFY(!window->form()->record_btn->isEnabled());

    // A picture tab now stands behind the player at index 2. If the second video opened a tab of
    // its own there would be four tabs; the count of 3 and the current index 1 show that the
    // player was used again.
    window->openImageFile(writeImage(path(QStringLiteral("p.png")), 8, 8));
    window->onImageSelected(path(QStringLiteral("second.avi")));
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->currentIndex(), 1);
    // The reused tab has to take over the title and the path of the new video, or it would still
    // go by the first one.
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
    // The copy has no file behind it: it starts modified, carries the "*" and has an empty
    // filePath, so the original file is not overwritten by saving the copy.
    QVERIFY(copy->isModified());
    QVERIFY(tabs->tabText(2).endsWith(QLatin1Char('*')));
    QVERIFY(copy->property("filePath").toString().isEmpty());
    QCOMPARE(copy->imageWidth(), 50);
    QByteArray a, b;
    // The layers of both views are compared as serialised bytes, so a difference in content or in
    // order shows up.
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
    // The second call with the same path has to find the tab of the first: the count stays at 2,
    // camera and editor. The file itself is never created here, so the tab does not depend on it
    // being on disk.
    window->openReportEditorTab(file);
    QCOMPARE(tabs->count(), 2);
    auto *editor = qobject_cast<ReportEditorTab *>(tabs->widget(1));
    // Just the last suffix is dropped from the title, so report.template.krt gives report.template
    // and not report.
    QCOMPARE(tabs->tabText(1), QStringLiteral("report.template"));
    QVERIFY(window->form()->savePic_btn->isHidden());
    editor->setModified(true);
    QCOMPARE(tabs->tabText(1), QStringLiteral("report.template*"));
    editor->setModified(false);
    QCOMPARE(tabs->tabText(1), QStringLiteral("report.template"));
    // A report tab is closed by its file path, not by its index.
    window->closeReportEditorTab(file);
    QCOMPARE(tabs->count(), 1);
}

void MainWindowFilesTest::quickSaveOverwritesAndUntitledSavesKeepTheirFile()
{
    const QString folder = path(QStringLiteral("quick"));
    QDir().mkpath(folder);
    // The folder for snapshot names is set before the window is built, and it has been created
    // above so that a file can be written into it.
    setDraw(DrawProperty::QuickSavePath, folder);
    const QString file = writeImage(path(QStringLiteral("opened.png")), 20, 20);
    auto window = makeWindow();
    QTabWidget *tabs = window->videoTabWidget();

    // A tab opened from a file is overwritten without a question.
    window->openImageFile(file);
    auto *view = qobject_cast<VideoWidget *>(tabs->currentWidget());
    view->setImage(picture(20, 20, Qt::blue), true);
    // saveTab() does nothing for a tab without changes, so the mark is set by hand after the
    // picture was replaced.
    view->setModified(true);
    // With true as second argument the tab is saved without a dialog; false, used elsewhere,
    // brings up the save dialog.
    QVERIFY(window->saveTab(1, true));
    QCOMPARE(QImage(file).pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(tabs->tabText(1), QStringLiteral("opened.png"));
    // The return value false therefore also means that there was nothing to save, not just that a
    // write failed.
    QVERIFY(!window->saveTab(1, true)); // nothing to save any more

    // An untitled tab gets a snapshot name once and keeps it.
    window->showImageInNewTab(picture(30, 30, Qt::yellow));
    const int index = tabs->currentIndex();
    auto *untitled = qobject_cast<VideoWidget *>(tabs->currentWidget());
    QVERIFY(window->saveTab(index, true));
    const QString first = untitled->property("filePath").toString();
    QVERIFY(QFile::exists(first));
    // Once the snapshot is written the tab counts as a tab with a file: tempFile is cleared, and
    // both the title and the object name follow the file name.
    QVERIFY(!untitled->property("tempFile").toBool());
    QCOMPARE(tabs->tabText(index), QFileInfo(first).fileName());
    QCOMPARE(untitled->objectName(), QFileInfo(first).fileName());
    // The second change must go into the same file. A new snapshot name here would leave a trail
    // of files for one tab, and filePath would no longer equal first.
    untitled->setImage(picture(30, 30, Qt::cyan), true);
    untitled->setModified(true);
    QVERIFY(window->saveTab(index, true));
    QCOMPARE(untitled->property("filePath").toString(), first);
    QCOMPARE(QImage(first).pixelColor(0, 0), QColor(Qt::cyan));
    // One row for opened.png and one for the snapshot; saving either again adds no further row.
    QCOMPARE(window->form()->thumbnailImageList_tableWidget->rowCount(), 2);
}

void MainWindowFilesTest::saveProposesTheTabTitleAndRefusesInBarcodeMode()
{
    auto window = makeWindow();
    QTabWidget *tabs = window->videoTabWidget();
    setDraw(DrawProperty::PhotoFormat, 3);
    SettingIni::instance()->setBaseProperty(BaseProperty::SaveImgPath, m_dir.path());
    // The window is rebuilt after the settings were changed, so the new one starts with the stored
    // format and folder.
    window.reset();
    window = makeWindow();
    tabs = window->videoTabWidget();
    window->showImageInNewTab(picture(12, 12));
    const QString title = tabs->tabText(1);

    QString proposed;
    const QString chosen = path(QStringLiteral("chosen/saved.png"));
    QDir().mkpath(path(QStringLiteral("chosen")));
    answerFileDialog(translated("id_save_file"), chosen, &proposed);
    QVERIFY(window->saveTab(1, false));
    // The title of an unsaved tab ends in "*", which cannot be part of the proposal: "name*" is
    // cut by one character and becomes "name.png".
    QCOMPARE(QFileInfo(proposed).fileName(), title.left(title.size() - 1) + QStringLiteral(".png"));
    QCOMPARE(QFileInfo(proposed).absolutePath(), m_dir.path());
    QVERIFY(QFile::exists(chosen));
    QCOMPARE(tabs->tabText(1), QStringLiteral("saved.png"));
    QVariant stored;
    // The folder chosen in the dialog replaces the stored one, so it is the starting point for the
    // next save.
    SettingIni::instance()->getBaseProperty(BaseProperty::SaveImgPath, stored);
    QCOMPARE(stored.toString(), path(QStringLiteral("chosen")));

    // Barcode naming: an untitled tab is refused, a saved one is not.
    setDraw(DrawProperty::SaveType, 0);
    window.reset();
    window = makeWindow();
    tabs = window->videoTabWidget();
    window->showImageInNewTab(picture(12, 12));
    QString boxText;
    // The refusal is a modal box, so its answer is queued before saveTab(). The text is kept in
    // boxText and checked after the call, because a failed check inside the answer could not end
    // the test.
    answerModal(translated("id_barcode_cannot_save"), [&boxText](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        boxText = box->text();
        box->buttons().first()->click();
    });
    QVERIFY(!window->saveTab(1, true));
    QCOMPARE(boxText, translated("id_barcode_cannot_save"));
    // The file saved above serves as the tab with a name. It has a path already, so the barcode
    // rule has nothing to decide and the quick save goes through.
    window->openImageFile(chosen);
    auto *opened = qobject_cast<VideoWidget *>(tabs->currentWidget());
    opened->setModified(true);
    QVERIFY(window->saveTab(tabs->currentIndex(), true));
    setDraw(DrawProperty::SaveType, 1);
}

void MainWindowFilesTest::saveAllWritesEveryModifiedTab_data()
{
    QTest::addColumn<bool>("quick");
    QTest::newRow("quick save all") << true;
    QTest::newRow("save all") << false;
}

// Every modified image tab is written (an opened file in place, untitled
// ones named by the snapshot rule or through one dialog each); a tab without
// changes is not written again.
void MainWindowFilesTest::saveAllWritesEveryModifiedTab()
{
    QFETCH(bool, quick);
    const QString folder = path(quick ? QStringLiteral("all-quick") : QStringLiteral("all"));
    // The folder is emptied first, so a file left there from an earlier run cannot pass for one
    // written now.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    setDraw(DrawProperty::QuickSavePath, folder);
    setDraw(DrawProperty::PhotoFormat, 3); // PNG: the colours read back exactly
    const QString edited = writeImage(folder + QStringLiteral("/edited.png"), 12, 12, Qt::red);
    const QString untouched = writeImage(folder + QStringLiteral("/untouched.png"), 12, 12, Qt::red);
    auto window = makeWindow();
    QTabWidget *tabs = window->videoTabWidget();
    window->openImageFile(untouched);
    // The tab still holds the red picture while the file is now magenta. Should the unchanged tab
    // be written after all, the file would turn red again and the check below would catch it.
    writeImage(untouched, 12, 12, Qt::magenta); // changed on disk, not in its tab
    window->openImageFile(edited);
    auto *view = qobject_cast<VideoWidget *>(tabs->currentWidget());
    view->setImage(picture(12, 12, Qt::blue), true);
    view->setModified(true);
    window->showImageInNewTab(picture(12, 12, Qt::yellow));
    window->showImageInNewTab(picture(12, 12, Qt::cyan));

    const QStringList chosen{folder + QStringLiteral("/first.png"), folder + QStringLiteral("/second.png")};
    if (quick)
        window->onQuickSaveAllTab();
    else {
        // Two untitled tabs mean two dialogs with the same title. The inner answer is handed over
        // as the follow-up of the first, so first.png goes to the yellow tab and second.png to the
        // cyan one.
        answerModal(translated("id_save_file"),
                    fileDialogAnswer(chosen.at(0), nullptr, fileDialogAnswer(chosen.at(1)), translated("id_save_file")));
        window->onSaveAllTabs();
    }

    QCOMPARE(QImage(edited).pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(QImage(untouched).pixelColor(0, 0), QColor(Qt::magenta));
    // The camera and four pictures: nothing was closed or opened by saving.
    QCOMPARE(tabs->count(), 5);
    QStringList written;
    for (int i = 1; i < tabs->count(); ++i) {
        QVERIFY2(!tabs->tabText(i).endsWith(QLatin1Char('*')), qPrintable(tabs->tabText(i)));
        auto *tab = qobject_cast<VideoWidget *>(tabs->widget(i));
        QVERIFY(!tab->isModified());
        written << tab->property("filePath").toString();
    }
    // The tabs were opened in the order untouched, edited, yellow, cyan, so leaving out the first
    // two keeps the paths of the formerly untitled ones.
    const QStringList untitled = written.mid(2);
    if (quick) {
        // Both snapshots are taken within one call, quickly after each other, and still need
        // different names, or the second would overwrite the first.
        QVERIFY(untitled.at(0) != untitled.at(1));
        for (const QString &file : untitled)
            QCOMPARE(QFileInfo(file).absolutePath(), folder);
    } else {
        QCOMPARE(untitled, chosen);
    }
    // The colours show that each tab went into its own file and that the two were not swapped.
    QCOMPARE(QImage(untitled.at(0)).pixelColor(0, 0), QColor(Qt::yellow));
    QCOMPARE(QImage(untitled.at(1)).pixelColor(0, 0), QColor(Qt::cyan));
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
    // A folder with the file's own name blocks the write whatever rights the user running the test
    // has; taking away write permission would not stop root.
    QVERIFY(QDir().mkpath(target));

    // Save from the close question: the write fails, the tab stays as it
    // was, "*" included.
    answerModal(translated("id_exit_without_saving"), [](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        // The question offers several buttons, so the one to click is found by its translated text
        // and not by its position.
        for (QAbstractButton *button : box->buttons())
            if (button->text() == translated("id_save"))
                button->click();
    });
    window->on_video_tabWidget_tabCloseRequested(1);
    // Closing was requested and agreed to, but because the save failed the tab must survive with
    // its changes; closing it now would lose them.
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
    // The mark alone makes this tab count as changed, which is what decides between the question
    // and a silent close.
    edited->setModified(true);
    window->showImageInNewTab(picture(16, 16, Qt::blue));
    const int source = tabs->currentIndex();

    // The other tab has unsaved changes: it is asked about, not dropped.
    QString question;
    answerModal(translated("id_exit_without_saving"), [&question](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        question = box->text();
        for (QAbstractButton *button : box->buttons())
            if (button->text() == translated("id_cancel"))
                button->click();
    });
    // Both tabs now point to the same file, which is the situation the save has to sort out.
    tabs->widget(source)->setProperty("filePath", shared);
    // Cancelling the question keeps the other tab but does not cancel the save: the call still
    // reports success.
    QVERIFY(window->saveTabToPath(shared, source, true));
    QCOMPARE(question, translated("id_exit_without_saving"));
    QCOMPARE(tabs->indexOf(edited), 1);
    QVERIFY(edited->isModified());

    // Without changes the other tab closes silently.
    edited->setModified(false);
    window->showImageInNewTab(picture(16, 16, Qt::green));
    auto *another = qobject_cast<VideoWidget *>(tabs->currentWidget());
    // No answer is queued this time, so a question shown here would be left waiting and stop the
    // test.
    another->setProperty("filePath", shared);
    QVERIFY(window->saveTabToPath(shared, tabs->currentIndex(), true));
    // The tab's view may already be deleted at this point. The pointer is used just as an address
    // to look up; nothing may be read through it.
    QCOMPARE(tabs->indexOf(edited), -1);
}

void MainWindowFilesTest::thumbnailSaveAsLeavesTheTargetOnFailure()
{
    // Blue source and red target: the colour of the target tells afterwards whether it was
    // replaced.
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
    // The target exists, so three things are answered in turn: the file dialog, the overwrite
    // question and then the warning, which is recognised by its text.
    answerFileDialog(
        translated("id_save_as"), target, nullptr,
        [&warning](QWidget *modal) {
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                warning = box->text();
                box->buttons().first()->click();
            }
        },
        translated("id_save_image_failed"));
    window->saveThumbnailImageAs(broken);
    QCOMPARE(warning, translated("id_save_image_failed"));
    // Agreeing to overwrite must not cost the user the old file: the target is intact, so it was
    // not removed or emptied for a source that could not be read.
    QCOMPARE(QImage(target).pixelColor(0, 0), QColor(Qt::red));

    // A readable source replaces the target and opens it in a tab.
    answerFileDialog(translated("id_save_as"), target);
    window->saveThumbnailImageAs(source);
    QCOMPARE(QImage(target).pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(window->videoTabWidget()->tabText(window->videoTabWidget()->currentIndex()), QStringLiteral("target.png"));
}

void MainWindowFilesTest::savedImageReadsBackWithItsShapes_data()
{
    QTest::addColumn<QString>("suffix");
    // The number has to fit the suffix in the same row: 3 goes with png and 0 with jpg, as the
    // proposed format would otherwise differ from the file asked for.
    QTest::addColumn<int>("photoFormat"); // the format the save dialog proposes
    QTest::newRow("png") << QStringLiteral("png") << 3;
    QTest::newRow("jpg") << QStringLiteral("jpg") << 0;
}

// A rectangle drawn with the pointer on a layer of its own, saved through the
// window's save button and its dialog, comes back from the file opened
// through the window: same kind, corners and layer.
void MainWindowFilesTest::savedImageReadsBackWithItsShapes()
{
    QFETCH(QString, suffix);
    QFETCH(int, photoFormat);
    setDraw(DrawProperty::SaveGraphics, 0); // layers stored in the file
    setDraw(DrawProperty::PhotoFormat, photoFormat);
    const QString file = path(QStringLiteral("drawn.") + suffix);
    // A file from an earlier run would satisfy the exists() check below even if nothing was saved.
    QFile::remove(file);
    auto window = makeWindow();
    QTabWidget *tabs = window->videoTabWidget();
    window->showImageInNewTab(picture(320, 240));
    const int index = tabs->currentIndex();
    auto *view = qobject_cast<VideoWidget *>(tabs->currentWidget());
    QVERIFY(view);
    const QString layer = QStringLiteral("Outlines");
    // The layer is added first and then made current; a new shape goes onto the layer that is
    // current when it is drawn.
    view->scene()->addLayer(layer);
    view->onSetCurLayer(layer);
    view->setMouseMode(17); // rectangle: two clicks
    // Clicks sent before the view is visible could get lost, so the test waits for it.
    QTRY_VERIFY_WITH_TIMEOUT(view->graphicsView()->isVisible(), kEventWaitMs);
    const QPointF corners[] = {QPointF(60, 50), QPointF(220, 170)};
    for (const QPointF &corner : corners)
        clickAt(view, corner);
    // The shape appears once the clicks have been handled, so the test waits for it instead of
    // looking once.
    QTRY_COMPARE_WITH_TIMEOUT(view->scene()->shapeList().size(), 1, kEventWaitMs);
    const GraphicsItemBase *drawn = view->scene()->shapeList().first();
    QCOMPARE(drawn->typeId(), 17);
    QCOMPARE(drawn->layerName(), layer);
    // The points are copied now because the shape belongs to the scene of the tab that is closed
    // below; the pointer drawn is of no use after that.
    const QList<QPointF> points = drawn->scenePoints();
    QVERIFY(view->isModified());

    answerFileDialog(translated("id_save_file"), file);
    window->on_savePic_btn_clicked();
    QVERIFY(QFile::exists(file));
    QCOMPARE(tabs->tabText(index), QFileInfo(file).fileName());
    // The tab is closed so that opening the file has to read it; with the tab still there the
    // window would just switch to it.
    window->closeTab(index, true, false);
    QCOMPARE(tabs->count(), 1);

    window->openImageFile(file);
    QCOMPARE(tabs->count(), 2);
    auto *reopened = qobject_cast<VideoWidget *>(tabs->currentWidget());
    QVERIFY(reopened && reopened != view);
    QCOMPARE(reopened->imageWidth(), 320);
    const QList<GraphicsItemBase *> shapes = reopened->scene()->shapeList();
    QCOMPARE(shapes.size(), 1);
    QCOMPARE(shapes.first()->typeId(), 17);
    QCOMPARE(shapes.first()->layerName(), layer);
    // The corners must come back the same for jpg as well: the lossy compression changes pixels,
    // while the shapes are stored as data beside them.
    QCOMPARE(shapes.first()->scenePoints(), points);
    // Putting the stored shapes into the scene must not count as an edit, or a file just opened
    // would ask to be saved.
    QVERIFY(!reopened->isModified());
}

void MainWindowFilesTest::reopenedCalibratedPictureShowsOneUnit_data()
{
    QTest::addColumn<QString>("savedUnit");
    QTest::addColumn<QString>("currentUnit");
    // The unit text uses the Greek letter mu (U+03BC), not the look-alike micro sign (U+00B5). The
    // text is both looked up and compared, so the two are not interchangeable.
    QTest::newRow("saved in micrometres, reopened from pixels") << QStringLiteral("\u03bcm") << "pix";
    QTest::newRow("saved in micrometres, reopened from millimetres") << QStringLiteral("\u03bcm") << "mm";
    QTest::newRow("saved in millimetres, reopened from micrometres") << "mm" << QStringLiteral("\u03bcm");
}

void MainWindowFilesTest::reopenedCalibratedPictureShowsOneUnit()
{
    // A picture saved with a calibration (2 um per pixel) and a unit is
    // reopened while the current tab uses another unit: the unit box, the
    // scale bar, the shapes and the table all show the picture's unit, and
    // the shapes convert with the picture's calibration.
    QFETCH(QString, savedUnit);
    QFETCH(QString, currentUnit);
    UnitConverter *units = UnitConverter::instance();
    const int saved = units->unitId(savedUnit);
    QVERIFY(saved > 0 && units->unitId(currentUnit) > 0);
    setDraw(DrawProperty::SaveGraphics, 0);
    setDraw(DrawProperty::PhotoFormat, 3);
    setDraw(DrawProperty::MeasureScaleShow, true); // the scale bar is saved with its unit
    const QString file = path(QStringLiteral("calibrated.png"));
    QFile::remove(file);
    auto window = makeWindow();
    QTabWidget *tabs = window->videoTabWidget();
    window->showImageInNewTab(picture(320, 240));
    auto *view = qobject_cast<VideoWidget *>(tabs->currentWidget());
    QVERIFY(view);
    // One millimetre over 500 pixels is 1000 / 500 = 2 micrometres per pixel, the same factor that
    // refreshItems() gets next and that the reopened shape is checked for.
    view->setCalibration(millimetreCalibration(QStringLiteral("Two"), 1.0, 500.0), true);
    view->refreshItems(2.0);
    window->slotUnitChange(savedUnit);
    view->setMouseMode(17);
    QTRY_VERIFY_WITH_TIMEOUT(view->graphicsView()->isVisible(), kEventWaitMs);
    for (const QPointF &corner : {QPointF(60, 50), QPointF(220, 170)})
        clickAt(view, corner);
    QTRY_COMPARE_WITH_TIMEOUT(view->scene()->shapeList().size(), 1, kEventWaitMs);
    answerFileDialog(translated("id_save_file"), file);
    window->on_savePic_btn_clicked();
    QVERIFY(QFile::exists(file));
    window->closeTab(tabs->currentIndex(), true, false);

    // The tab the picture opens from measures in another unit, uncalibrated.
    tabs->setCurrentIndex(0);
    auto *camera = qobject_cast<VideoWidget *>(tabs->widget(0));
    // The camera tab gets the factor 1.0, so a shape that wrongly took over the current tab's
    // calibration would show 1.0 and not 2.0 below.
    camera->refreshItems(1.0);
    window->slotUnitChange(currentUnit);
    // Makes sure that the starting unit really differs from the saved one; otherwise the checks
    // after opening would prove nothing.
    QCOMPARE(camera->unitText(), currentUnit);

    window->openImageFile(file);
    auto *reopened = qobject_cast<VideoWidget *>(tabs->currentWidget());
    QVERIFY(reopened && reopened != camera);
    QCOMPARE(reopened->unitText(), savedUnit);
    QCOMPARE(reopened->resultTable()->unitText(), savedUnit);
    QVERIFY(reopened->scene()->measureScaleItem());
    QCOMPARE(reopened->scene()->measureScaleItem()->unitIndex(), saved);
    const QList<GraphicsItemBase *> shapes = reopened->scene()->shapeList();
    QCOMPARE(shapes.size(), 1);
    QCOMPARE(shapes.first()->unitIndex(), saved);
    QCOMPARE(shapes.first()->micronsPerPixel(), 2.0);
    // The form of the page has to exist before findChild() can find the combo box in it, hence
    // ensureForm() first.
    window->form()->mesurePage_widget->ensureForm();
    auto *unitBox = window->form()->mesurePage_widget->findChild<QComboBox *>(QStringLiteral("unit_comboBox"));
    QVERIFY(unitBox);
    // The unit is read from the entry's data and not from its label.
    QCOMPARE(unitBox->currentData().toString(), savedUnit);
    QVERIFY(!reopened->isModified());
    // The setting is shared with the following tests, so it is switched off again.
    setDraw(DrawProperty::MeasureScaleShow, false);
}

void MainWindowFilesTest::staticInputsAreNamedTabsOfOneSize()
{
    auto window = makeWindow();
    window->openImageFile(writeImage(path(QStringLiteral("big1.png")), 40, 30));
    window->openImageFile(writeImage(path(QStringLiteral("small.png")), 20, 10));
    // The title begins with "Tab" as those of untitled result tabs do. The expected lists leave
    // this picture out although its size equals that of big1.png and big2.png.
    window->openImageFile(writeImage(path(QStringLiteral("Table1.png")), 40, 30));
    window->openImageFile(writeImage(path(QStringLiteral("big2.png")), 40, 30));
    window->onShowFusionDstPix(picture(40, 30), true); // untitled: never an input

    using Images = QMap<QString, QPixmap>;
    // The signal carries a map of pixmaps; the type is registered so that the spy can store it and
    // give it back through value<Images>().
    qRegisterMetaType<Images>();
    QSignalSpy sent(window.get(), &MainWindow2::sendStaticStitchImages);
    window->onGetStaticStitchImages(); // current: the untitled result -> its size
    QCOMPARE(sent.count(), 1);
    // QMap returns its keys sorted, so the order of the names here does not depend on the order of
    // the tabs.
    QCOMPARE(sent.at(0).at(0).value<Images>().keys(),
             (QStringList{QStringLiteral("big1.png"), QStringLiteral("big2.png")}));

    window->videoTabWidget()->setCurrentIndex(2); // small.png
    window->onGetStaticStitchImages();
    // The current tab is 20x10 and no other tab has that size, so it is sent alone.
    QCOMPARE(sent.at(1).at(0).value<Images>().keys(), QStringList{QStringLiteral("small.png")});

    // The camera offers no picture size, so the first named tab, big1.png with 40x30, sets it and
    // the result equals that of the first call.
    window->videoTabWidget()->setCurrentIndex(0); // the camera: the first named tab decides
    window->onGetStaticStitchImages();
    QCOMPARE(sent.at(2).at(0).value<Images>().keys(),
             (QStringList{QStringLiteral("big1.png"), QStringLiteral("big2.png")}));

    QSignalSpy counted(window.get(), &MainWindow2::sendCountImages);
    window->onGetCountImages();
    // Counting takes pictures of any size: big1.png, small.png and big2.png. The untitled result
    // is left out here too.
    QCOMPARE(counted.at(0).at(0).value<Images>().size(), 3);
}

void MainWindowFilesTest::resultTabsFollowTheProcessingPage_data()
{
    // The number selects the signal in the switch and the entries of the two tables below; a new
    // engine has to take the same place in all three.
    QTest::addColumn<int>("engine");
    QTest::newRow("stitching") << 0;
    QTest::newRow("fusion") << 1;
    QTest::newRow("colour compositing") << 2;
    QTest::newRow("counting") << 3;
}

// An engine's pictures arrive as the processing page's signals: the first of
// a run opens an untitled result tab, the next ones update it, a new run opens
// another and leaves the old one open; without memory the engine is stopped
// and no tab is added.
void MainWindowFilesTest::resultTabsFollowTheProcessingPage()
{
    QFETCH(int, engine);
    auto window = makeWindow();
    QTabWidget *tabs = window->videoTabWidget();
    CapturePage *page = window->capturePage();
    const auto show = [engine, page](QColor color, bool newWindow) {
        const QPixmap pixmap = picture(60, 40, color);
        switch (engine) {
        case 0: emit page->showStitchDstImg(pixmap.toImage(), QRect(0, 0, 60, 40), true, newWindow); break;
        case 1: emit page->showFusionDstPix(pixmap, newWindow); break;
        case 2: emit page->showColorCompositeDstPix(pixmap, newWindow); break;
        default: emit page->showCountDstPix(pixmap, newWindow); break;
        }
    };
    // Asked through a member pointer each time, result() gives the view the window holds for this
    // engine at that moment, so it can be compared with the one kept in first.
    VideoWidget *(MainWindow2::*const resultViews[])() const = {
        &MainWindow2::stitchResultView, &MainWindow2::fusionResultView, &MainWindow2::colorCompositeResultView,
        &MainWindow2::countResultView};
    const auto result = [&] { return (window.get()->*resultViews[engine])(); };
    // The point (30, 20) is the middle of the 60x40 picture, well away from its borders.
    const auto shownColour = [](VideoWidget *view) { return view->grabImage().toImage().pixelColor(30, 20); };
    void (MainWindow2::*const stops[])() = {&MainWindow2::stopStitch, &MainWindow2::stopFusion,
                                            &MainWindow2::stopColorComposite, &MainWindow2::stopCount};
    // The spy is set up before the first picture so that a stop signal sent at any stage is
    // counted.
    QSignalSpy stopped(window.get(), stops[engine]);

    show(Qt::red, true);
    QCOMPARE(tabs->count(), 2);
    VideoWidget *first = result();
    QVERIFY(first);
    QCOMPARE(tabs->currentWidget(), static_cast<QWidget *>(first));
    QVERIFY(first->property("tempFile").toBool());
    QVERIFY(tabs->tabText(1).startsWith(QLatin1String("Tab")));
    QCOMPARE(first->imageWidth(), 60);
    QCOMPARE(shownColour(first), QColor(Qt::red));

    // Without the new-run flag the picture replaces the one in the existing tab: the count stays
    // at 2 and first shows blue.
    show(Qt::blue, false);
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(shownColour(first), QColor(Qt::blue));

    show(Qt::green, true);
    QCOMPARE(tabs->count(), 3);
    QVERIFY(result() != first);
    QCOMPARE(shownColour(result()), QColor(Qt::green));
    // The second run works in its own tab, so the result of the first run is still blue and can be
    // saved.
    QCOMPARE(shownColour(first), QColor(Qt::blue));
    QCOMPARE(stopped.count(), 0);

    // Not enough memory for the next run's tab: the warning, the engine told
    // to stop (colour compositing after its call has returned), no tab.
    MainWindow2::setMemoryProbe([] { return qint64(10) << 20; });
    QString warning;
    // The answer stays queued beyond the emit, since the warning need not come before the signal
    // returns. The string warning must therefore live until the waits below are over.
    answerModal(translated("id_warning_insufficient_memory_close"), [&warning](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            warning = box->text();
            box->buttons().first()->click();
        }
    });
    show(Qt::yellow, true);
    QTRY_COMPARE_WITH_TIMEOUT(stopped.count(), 1, kEventWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(warning, translated("id_warning_insufficient_memory_close"), kEventWaitMs);
    QCOMPARE(tabs->count(), 3);
    // After the refusal the window has no result view for this engine, so a late picture cannot be
    // drawn into the tab of the previous run.
    QVERIFY(!result());
}

void MainWindowFilesTest::cropEitherDirectionGivesTheSamePicture()
{
    QImage source(60, 40, QImage::Format_RGB32);
    // The colour encodes the position: red is x * 4 (at most 236) and green is y * 6 (at most
    // 234), so both stay within a byte and a crop that is off by one pixel gives other colours.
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
    // The first crop made its own tab current, so the source tab has to be selected again: the
    // crop is taken from the current tab.
    tabs->setCurrentIndex(sourceIndex);
    // Dragged the other way, as the view's crop tool sends it.
    emit qobject_cast<VideoWidget *>(tabs->widget(sourceIndex))->signalSendCropRect(QRectF(30, 20, -20, -15));
    // The rectangle starts at (30, 20) with width -20 and height -15 and so covers x from 10 to 30
    // and y from 5 to 20, the same area as above. The tabs up to the source number sourceIndex +
    // 1, and the two crops make it sourceIndex + 3.
    QCOMPARE(tabs->count(), sourceIndex + 3);
    const QImage b = qobject_cast<VideoWidget *>(tabs->currentWidget())->grabImage().toImage();
    QCOMPARE(a.size(), QSize(20, 15));
    // QImage compares pictures in different formats as unequal, so b is converted to the format of
    // a first.
    QCOMPARE(b.convertToFormat(a.format()), a);
    // The crop's corner is the source pixel (10, 5), which has red 40 and green 30.
    QCOMPARE(a.pixelColor(0, 0), source.pixelColor(10, 5));
    QVERIFY(tabs->tabText(tabs->currentIndex()).startsWith(QLatin1String("Tab")));

    // The camera tab without a camera gives nothing.
    const int count = tabs->count();
    tabs->setCurrentIndex(0);
    window->slotRecvCropRect(QRectF(0, 0, 10, 10));
    QCOMPARE(tabs->count(), count);
}

// "Open Picture" with a file whose header announces more pixels than the
// limit: nothing is decoded, no tab or thumbnail appears, the user is told
// why in a message box and the log names the file. The setting moves the
// limit both ways.
void MainWindowFilesTest::picturesAnnouncingTooManyPixelsAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QVariant>("limit"); // the setting, invalid: none
    QTest::addColumn<bool>("opens");
    // 65000 x 65000 is 4225000000 pixels, more than a 32-bit number can hold. The product has to
    // be formed in 64 bits, or it could wrap to a small value and slip below the limit.
    QTest::newRow("JPEG 65000x65000") << "huge.jpg" << QByteArray("JPG") << 65000 << 65000 << QVariant() << false;
    QTest::newRow("PNG 60000x60000") << "huge.png" << QByteArray("PNG") << 60000 << 60000 << QVariant() << false;
    // 144000000 pixels against a setting of 100000000.
    QTest::newRow("BMP over a lowered limit") << "big.bmp" << QByteArray("BMP") << 12000 << 12000
                                              << QVariant(100000000) << false;
    // 500025000 pixels, which has to be refused with no setting present.
    QTest::newRow("JPEG just over") << "over.jpg" << QByteArray("JPG") << 25000 << 20001 << QVariant() << false;
    // A width of 0 selects a real 8x8 picture without a changed header. It has 64 pixels, so a
    // limit of 63 refuses it and the limit of 64 two rows below lets it through: the limit itself
    // is still allowed.
    QTest::newRow("lowered limit") << "small.png" << QByteArray("PNG") << 0 << 0 << QVariant(63) << false;
    QTest::newRow("small picture") << "small.png" << QByteArray("PNG") << 0 << 0 << QVariant() << true;
    QTest::newRow("limit at the size") << "small.png" << QByteArray("PNG") << 0 << 0 << QVariant(64) << true;
}

void MainWindowFilesTest::picturesAnnouncingTooManyPixelsAreRefused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QVariant, limit);
    QFETCH(bool, opens);
    const QString file = width > 0 ? writeClaimingPicture(path(name), format.constData(), width, height)
                                    : writeImage(path(name), 8, 8);
    QVERIFY(!file.isEmpty());
    // The file is tiny on disk, so a refusal must come from the announced size and not from the
    // length of the file.
    QVERIFY(QFileInfo(file).size() < 2000);
    setPictureLimit(limit);
    // The English texts are loaded because the checks need the real message with its placeholders
    // filled in.
    QVERIFY(TranslationManager::instance()->loadXml(":/Language/lang_en.xml"));
    auto window = makeWindow();
    QString boxText;
    answerModal(translated("id_open_images"), [file, &boxText](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog || !fillFileDialog(dialog, file, nullptr))
            return;
        // The message holds a file name and numbers, so it is recognised by the fixed part between
        // its placeholders. From "A %1 B %2 C" the first section() keeps "A %1 B " and the second
        // leaves " B ". The answer is queued before accept(), so it is ready however early the box
        // appears.
        answerModal(translated("id_picture_too_large").section(QLatin1String("%2"), 0, 0).section(QLatin1String("%1"), 1, 1), [&boxText](QWidget *next) {
            if (auto *box = qobject_cast<QMessageBox *>(next)) {
                boxText = box->text();
                box->buttons().first()->click();
            }
        });
        static_cast<QDialog *>(dialog)->accept();
    });
    // Catching starts after the window is up, so messages from its construction do not get in.
    MessageCatcher log;
    window->openImages();
    // The same file is also handed to the thumbnail strip directly, which must apply the same
    // limit; a picture that opens still gets just one row.
    window->slotInsertThumbnailImageListItem(file);
    // The setting is removed before the checks, because a failed check leaves the function and
    // would pass the limit on to the next row.
    setPictureLimit(QVariant());
    if (opens) {
        QVERIFY(boxText.isEmpty());
        QCOMPARE(window->videoTabWidget()->count(), 2);
        QCOMPARE(window->form()->thumbnailImageList_tableWidget->rowCount(), 1);
        QVERIFY(log.take().filter("Picture refused").isEmpty());
        return;
    }
    // Rows without a claimed size use the real 8x8 picture, so the message has to name 8 x 8.
    const QString size = QStringLiteral("%1 x %2").arg(width > 0 ? width : 8).arg(height > 0 ? height : 8);
    QVERIFY2(boxText.contains(name) && boxText.contains(size), qPrintable(boxText));
    // The message must name the setting, so that the user knows what to change for a picture that
    // is really this large.
    QVERIFY2(boxText.contains(QLatin1String("MaxPicturePixels")), qPrintable(boxText));
    QCOMPARE(window->videoTabWidget()->count(), 1);
    QCOMPARE(window->form()->thumbnailImageList_tableWidget->rowCount(), 0);
    // At least one entry, not exactly one: the dialog and the strip may each log their refusal.
    QVERIFY(log.take().filter("Picture refused: " + file).size() >= 1);
}

// A file that gives nothing to show: the window says which and why, logs
// it, opens no tab; a file gone from disk leaves the thumbnail strip.
void MainWindowFilesTest::filesThatCannotBeOpenedSayWhyAndOpenNoTab_data()
{
    QTest::addColumn<QString>("name");
    // The words picture and video are markers for a real file made by the helpers; other content
    // is written to the file as it stands.
    QTest::addColumn<QByteArray>("content"); // "picture", "video" or the file's bytes
    QTest::addColumn<bool>("deleted");       // the file goes once it is in the strip
    QTest::addColumn<int>("way"); // 0 the open-images dialog, 1 the thumbnail strip, 2 the open-video dialog
    QTest::newRow("not a picture") << "garbage.png" << QByteArray("no picture here, only text") << false << 0;
    QTest::newRow("cut-off picture header") << "cut.jpg" << QByteArray::fromHex("FFD8FFE000104A464946") << false << 0;
    QTest::newRow("deleted picture in the strip") << "gone.png" << QByteArray("picture") << true << 1;
    QTest::newRow("deleted video") << "gone.mp4" << QByteArray("video") << true << 1;
    QTest::newRow("not a video in the strip") << "fake.mp4" << QByteArray("no video here") << false << 1;
    QTest::newRow("picture chosen as a video") << "still.jpg" << QByteArray("picture") << false << 2;
}

void MainWindowFilesTest::filesThatCannotBeOpenedSayWhyAndOpenNoTab()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, deleted);
    QFETCH(int, way);
    QVERIFY(TranslationManager::instance()->loadXml(":/Language/lang_en.xml"));
    const QString file = path(name);
    // The folder is shared by the rows and tests, so a file of that name is removed before a new
    // one is made.
    QFile::remove(file);
    if (content == "picture") {
        QVERIFY(!writeImage(file, 16, 16).isEmpty());
    } else if (content == "video") {
        QVERIFY(!writeVideo(file).isEmpty());
    } else {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    auto window = makeWindow();
    CustomTableWidget *strip = window->form()->thumbnailImageList_tableWidget;
    // An earlier picture is open: the refused file must not show it.
    window->openImageFile(writeImage(path(QStringLiteral("earlier.png")), 8, 8));
    QCOMPARE(window->videoTabWidget()->count(), 2);
    // The file is handed over while it still exists; it is deleted further down, so that the strip
    // holds an entry whose file is gone.
    window->slotInsertThumbnailImageListItem(file);
    // Videos reach the browser's list only; pictures are in the strip.
    const bool listed = content == "picture" && deleted;
    // Counted before the file disappears, as the base for the check at the end: one row fewer for
    // a listed picture that was deleted, the same number otherwise.
    const int rows = strip->rowCount();
    if (listed)
        QCOMPARE(rows, 2);
    if (deleted)
        QVERIFY(QFile::remove(file));

    MessageCatcher log;
    const QString title = way == 2 ? translated("id_open_video") : translated("id_open_images");
    // The strip opens a file without a dialog, so an answer is queued for the two other ways only.
    if (way != 1)
        answerFileDialog(title, file);
    if (way == 0)
        window->openImages();
    else if (way == 1)
        window->onImageSelected(file);
    else
        window->openVideos();

    const QString text = translated("id_open_file_error").arg(QDir::toNativeSeparators(file));
    // The call has returned and the box is still open: it does not block the window. It is
    // therefore looked up by its text and closed by hand, without a queued answer.
    QMessageBox *box = shownBox(text);
    QVERIFY2(box, qPrintable(text));
    QVERIFY2(!box->informativeText().isEmpty(), "the reason is missing");
    box->close();
    QCOMPARE(window->videoTabWidget()->count(), 2);
    // The earlier picture is still the one tab beside the camera, under its own title.
    QCOMPARE(window->videoTabWidget()->tabText(1), QStringLiteral("earlier.png"));
    QCOMPARE(strip->rowCount(), listed ? rows - 1 : rows);
    // The two filters run one after the other, so a single log message must contain both the words
    // and the path of the file.
    QVERIFY(!log.take().filter(QStringLiteral("Cannot open")).filter(file).isEmpty());
}

// The toolbar's Save and Quick Save of a tab whose file cannot be written:
// the window says so, with the file and the system's reason; the tab keeps
// its changes.
void MainWindowFilesTest::failedToolbarSaveSaysWhy()
{
    QVERIFY(TranslationManager::instance()->loadXml(":/Language/lang_en.xml"));
    const QString target = writeImage(path(QStringLiteral("toolbar.png")), 10, 10);
    auto window = makeWindow();
    QTabWidget *tabs = window->videoTabWidget();
    window->openImageFile(target);
    auto *view = qobject_cast<VideoWidget *>(tabs->currentWidget());
    view->setImage(picture(10, 10, Qt::blue), true);
    view->setModified(true);
    QVERIFY(QFile::remove(target));
    QVERIFY(QDir().mkpath(target));
    // Both buttons go through the same steps. No file dialog is answered, because the tab already
    // has its file and both write straight to it.
    for (auto save : {&MainWindow2::on_quickSave_btn_clicked, &MainWindow2::on_savePic_btn_clicked}) {
        (window.get()->*save)();
        QMessageBox *box = shownBox(translated("id_save_failed"));
        QVERIFY(box);
        QVERIFY2(box->informativeText().contains(QDir::toNativeSeparators(target)), qPrintable(box->informativeText()));
        // The first line names the file; what follows the first line break is the system's reason
        // and must not be blank.
        QVERIFY2(box->informativeText().section(QLatin1Char('\n'), 1).trimmed().size() > 0, "no reason given");
        box->close();
        // Events left over from closing the box are handled before the next round looks for a box
        // with the same text.
        QCoreApplication::processEvents();
        // The changes must still be marked as unsaved, also because the second button would
        // otherwise have nothing to save.
        QVERIFY(view->isModified());
        QCOMPARE(tabs->tabText(1), QStringLiteral("toolbar.png*"));
    }
}

void MainWindowFilesTest::calibrationOfAnOpenedPictureJoinsThePageList()
{
    // A picture saved with a calibration the page does not know: opening it
    // stores the calibration and the page shows it as current; a second
    // picture with the same calibration adds no second entry.
    setDraw(DrawProperty::SaveGraphics, 0);
    setDraw(DrawProperty::PhotoFormat, 3);
    setDraw(DrawProperty::MeasureScaleShow, true); // the scale bar is saved with its unit
    // One millimetre over 400 pixels, which is 2.5 micrometres per pixel.
    const CalibrateData own = millimetreCalibration(QStringLiteral("Brought along"), 1.0, 400.0);
    const QString text = calibrateDisplayText(own);
    // An entry left in the settings by an earlier run would make the picture's calibration known
    // from the start.
    SettingIni::instance()->removeCalibration(text);
    const QString file = path(QStringLiteral("brought.png"));
    const QString copy = path(QStringLiteral("brought-copy.png"));
    QFile::remove(file);
    QFile::remove(copy);
    auto window = makeWindow();
    QTabWidget *tabs = window->videoTabWidget();
    window->showImageInNewTab(picture(200, 150));
    auto *view = qobject_cast<VideoWidget *>(tabs->currentWidget());
    QVERIFY(view);
    view->setCalibration(own, true);
    window->slotUnitChange(QStringLiteral("mm"));
    answerFileDialog(translated("id_save_file"), file);
    window->on_savePic_btn_clicked();
    QVERIFY(QFile::exists(file));
    // A byte-for-byte copy carries the same calibration under another path, so it opens in a tab
    // of its own. QFile::copy() does not overwrite, which is why the old copy was removed above.
    QVERIFY(QFile::copy(file, copy));
    window->closeTab(tabs->currentIndex(), true, false);

    auto storedWithText = [&text] {
        int n = 0;
        // Adds 1 for each stored record whose display text equals the picture's, as the comparison
        // yields 0 or 1; a result of 2 would mean a duplicate.
        for (const CalibrateData &record : SettingIni::instance()->getCalibrations(false))
            n += calibrateDisplayText(record) == text;
        return n;
    };
    MeasureWidget *page = window->form()->mesurePage_widget;
    page->ensureForm();
    auto *box = page->findChild<QComboBox *>(QStringLiteral("calibrate_comboBox"));
    QVERIFY(box);
    // Setting the calibration on a view and saving the picture must not have stored it; otherwise
    // the checks in the loop would pass without the file being read.
    QCOMPARE(storedWithText(), 0);
    QCOMPARE(box->findText(text), -1);
    const int pictureUnit = UnitConverter::instance()->unitId(QStringLiteral("mm"));

    // The first round has to add the calibration, the second has to recognise it, and the same
    // counts of one are expected both times.
    for (const QString &picturePath : {file, copy}) {
        // The window measures in pixels until the picture's unit comes with it.
        tabs->setCurrentIndex(0);
        // Going back to pixels makes the unit check below meaningful: in the second round the unit
        // would otherwise still be millimetres from the first.
        window->slotUnitChange(QStringLiteral("pix"));
        window->openImageFile(picturePath);
        QCOMPARE(storedWithText(), 1);
        QCOMPARE(box->currentText(), text);
        // The box is counted apart from the settings, because the page could show an entry twice
        // while it is stored once.
        int entries = 0;
        for (int i = 0; i < box->count(); ++i)
            entries += box->itemText(i) == text;
        QCOMPARE(entries, 1);
        QCOMPARE(window->currentCalibrationUnit(), pictureUnit);
        QVERIFY(!qobject_cast<VideoWidget *>(tabs->currentWidget())->isModified());
    }
    // The calibration and the scale bar setting are taken back so that later tests start without
    // them.
    SettingIni::instance()->removeCalibration(text);
    setDraw(DrawProperty::MeasureScaleShow, false);
}

// Supplies main() with a QApplication and runs the slots. The class with Q_OBJECT is declared in a
// .cpp, so its generated moc code has to be included at the end, after the class.
QTEST_MAIN(MainWindowFilesTest)
#include "test_gui_main_window_files.moc"
