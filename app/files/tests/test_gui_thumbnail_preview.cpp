// The thumbnail browser on a generated folder: the six sorts both ways and
// their stored choice, the folder watch, all pictures loaded with at most
// two loads at a time, double click, the clipboard formats of copy and cut,
// pastes (copy, move, onto an existing name) and deletion to the trash.
#include "files/ImageThumbnailPreview.h"

#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "testsupport/ModalAnswers.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>

namespace {

// Upper limit for the waits on loading and on the folder watch. The QTRY macros return as soon as
// the condition holds, so a large value costs time only in a failing run.
constexpr int TimeoutMs = 20000;

// A file of the fixture: picture size, bytes appended (readers ignore
// them) and day of its modification time.
struct Sample
{
    const char *name;
    const char *format;
    QSize size;
    // Outweighs the encoded size of these small one-colour pictures, so the order by file size
    // follows the padding: b.jpg, C.bmp, A.png, d.png.
    int padding;
    int day;
};

// The values are spread so that a wrong sort key shows. By width the pictures run b, d, C, A (10,
// 20, 30, 50), by height C, A, d, b (20, 40, 60, 80). Size and date agree on the pictures but put
// e.avi at opposite ends. The mixed upper and lower case tests the name order.
const Sample Samples[] = {
    {"A.png", "png", {50, 40}, 30000, 3},
    {"b.jpg", "jpg", {10, 80}, 10000, 1},
    {"C.bmp", "bmp", {30, 20}, 20000, 2},
    {"d.png", "png", {20, 60}, 40000, 4},
};

// QTemporaryDir replaces the XXXXXX with a unique part. It creates only that last folder, so the
// parent has to exist; init() checks the result with isValid().
QString homeTemplate() { return qEnvironmentVariable("ORVANT_TEST_HOME", QDir::tempPath()) + "/tmp/browseXXXXXX"; }

// Gives the file a fixed modification time, noon on that day of March 2024. The file must be open
// for the time to be set, and ReadWrite keeps its content where WriteOnly would cut it to nothing.
void setDay(const QString &path, int day)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime(QDate(2024, 3, day), QTime(12, 0)), QFileDevice::FileModificationTime));
}

// Saves the picture, appends the padding and sets the date, in this order. The date comes last and
// after close(), because any later write would replace it with the current time.
void writeSample(const QString &folder, const Sample &s)
{
    const QString path = folder + "/" + s.name;
    QImage image(s.size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(path, s.format));
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    file.write(QByteArray(s.padding, '\0'));
    file.close();
    setDay(path, s.day);
}

// Eight bytes with no picture size in them. Such a file is the smallest of the folder and sorts
// with width and height 0.
void writeFakeVideo(const QString &path, int day)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("no video");
    file.close();
    setDay(path, day);
}

// The names in the order of the model's rows, which is how the tests read the sort order.
QStringList shownNames(const ImageThumbnailPreview &browser)
{
    QStringList names;
    for (int row = 0; row < browser.model()->rowCount(); ++row)
        names << browser.model()->item(row)->text();
    return names;
}

// Searches the menu and its sub-menus depth first for an action with exactly this text, and
// returns null when there is none. Callers pass translated texts, so the language has to be loaded
// first.
QAction *menuEntry(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
        if (action->menu())
            if (QAction *inner = menuEntry(action->menu(), text))
                return inner;
    }
    return nullptr;
}

// Replaces the selection. The Select flag adds to what is already selected, so the rows picked in
// the loop add up, and names not in the grid are passed over.
void selectNames(ImageThumbnailPreview &browser, const QStringList &names)
{
    QItemSelectionModel *selection = browser.listView()->selectionModel();
    selection->clearSelection();
    for (int row = 0; row < browser.model()->rowCount(); ++row)
        if (names.contains(browser.model()->item(row)->text()))
            selection->select(browser.model()->index(row, 0), QItemSelectionModel::Select);
}

// Gives -1 when no value can be read, which differs from each number the tests expect.
int storedSort(ImageSortProperty key)
{
    QVariant value;
    return SettingIni::instance()->getImageSortProperty(key, value) ? value.toInt() : -1;
}

} // namespace

// Each test works on a fresh folder with four pictures and one fake video, and with the stored
// sort set back to name, ascending. Most get a visible browser from shownBrowser() and act through
// its menu, its selection or the clipboard. Listing and sorting are checked right after the call,
// while loading and the folder watch are waited for.
class ThumbnailPreviewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(TranslationManager::instance()->loadXml(":/Language/lang_en.xml")); }
    void init();
    void sorts_data();
    void sorts();
    void storedChoiceOutOfRange();
    void sameFieldAgainChangesNothing();
    void selectionSurvivesASort();
    void watcherFollowsTheFolder();
    void allPicturesLoadTwoAtATime();
    void missingFolderEmptiesTheGrid();
    void doubleClickAndOpen();
    void clipboardFormats();
    void pasteKinds_data();
    void pasteKinds();
    void pasteOntoAnExistingName();
    void deleteGoesToTheTrash();

private:
    std::unique_ptr<ImageThumbnailPreview> shownBrowser(const QString &folder);
    // Held by pointer so that init() can replace it. The new folder is created before the old one
    // is removed.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
};

void ThumbnailPreviewTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>(homeTemplate());
    QVERIFY(m_dir->isValid());
    m_folder = m_dir->path();
    for (const Sample &s : Samples)
        writeSample(m_folder, s);
    writeFakeVideo(m_folder + "/e.avi", 5);
    // The settings object is shared by the whole run, and the sort tests store other choices in
    // it, values out of range included.
    SettingIni::instance()->setImageSortProperty(ImageSortProperty::SortBy, 0);
    SettingIni::instance()->setImageSortProperty(ImageSortProperty::SortOrder, 0);
}

// Returns a browser that lists the folder but may still be loading its pictures; tests that need
// them wait for loadedCount(). It is sized and shown first so that the list has real cell
// positions for the double click. A window that is not exposed gives only a warning.
std::unique_ptr<ImageThumbnailPreview> ThumbnailPreviewTest::shownBrowser(const QString &folder)
{
    auto browser = std::make_unique<ImageThumbnailPreview>();
    browser->resize(800, 600);
    browser->show();
    if (!QTest::qWaitForWindowExposed(browser.get()))
        qWarning("browser not exposed");
    browser->onFolderChanged(folder);
    return browser;
}

void ThumbnailPreviewTest::sorts_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("number");
    QTest::addColumn<QStringList>("ascending");
    QTest::addColumn<QStringList>("descending");
    QTest::newRow("name, any case")
        << "id_name" << 0 << QStringList{"A.png", "b.jpg", "C.bmp", "d.png", "e.avi"}
        << QStringList{"e.avi", "d.png", "C.bmp", "b.jpg", "A.png"};
    // The suffixes run avi, bmp, jpg, png, and the two png files follow by name. Descending is the
    // exact reverse, so the tie turns round too: d.png comes before A.png.
    QTest::newRow("type, ties by name") << "id_type_label" << 1
                                        << QStringList{"e.avi", "C.bmp", "b.jpg", "A.png", "d.png"}
                                        << QStringList{"d.png", "A.png", "b.jpg", "C.bmp", "e.avi"};
    QTest::newRow("size") << "id_size" << 2 << QStringList{"e.avi", "b.jpg", "C.bmp", "A.png", "d.png"}
                          << QStringList{"d.png", "A.png", "C.bmp", "b.jpg", "e.avi"};
    QTest::newRow("date") << "id_date_modified" << 3 << QStringList{"b.jpg", "C.bmp", "A.png", "d.png", "e.avi"}
                          << QStringList{"e.avi", "d.png", "A.png", "C.bmp", "b.jpg"};
    // The fake video has no width and counts as 0, followed by 10, 20, 30 and 50.
    QTest::newRow("width, videos 0") << "id_width" << 4
                                     << QStringList{"e.avi", "b.jpg", "d.png", "C.bmp", "A.png"}
                                     << QStringList{"A.png", "C.bmp", "d.png", "b.jpg", "e.avi"};
    QTest::newRow("height") << "id_height" << 5 << QStringList{"e.avi", "C.bmp", "A.png", "d.png", "b.jpg"}
                            << QStringList{"b.jpg", "d.png", "A.png", "C.bmp", "e.avi"};
}

void ThumbnailPreviewTest::sorts()
{
    QFETCH(QString, field);
    QFETCH(int, number);
    QFETCH(QStringList, ascending);
    QFETCH(QStringList, descending);
    auto browser = shownBrowser(m_folder);
    QAction *fieldAction = menuEntry(browser->contextMenu(), translated(field));
    QAction *down = menuEntry(browser->contextMenu(), translated("id_descending"));
    QAction *up = menuEntry(browser->contextMenu(), translated("id_ascending"));
    QVERIFY(fieldAction && down && up);
    // Name first, so that every row really changes the field.
    menuEntry(browser->contextMenu(), translated(number == 0 ? "id_size" : "id_name"))->trigger();
    fieldAction->trigger();
    QCOMPARE(shownNames(*browser), ascending);
    // The setting stores the field as the number given in the data row, 0 for name up to 5 for
    // height. The direction is stored as 0 for ascending and 1 for descending.
    QCOMPARE(storedSort(ImageSortProperty::SortBy), number);
    QVERIFY(fieldAction->isChecked());
    down->trigger();
    QCOMPARE(shownNames(*browser), descending);
    QCOMPARE(storedSort(ImageSortProperty::SortOrder), 1);
    QVERIFY(down->isChecked() && !up->isChecked());
    up->trigger();
    QCOMPARE(shownNames(*browser), ascending);
    QCOMPARE(storedSort(ImageSortProperty::SortOrder), 0);

    // A new browser takes the stored choice.
    down->trigger();
    ImageThumbnailPreview again;
    again.onFolderChanged(m_folder);
    QCOMPARE(again.sortBy(), number);
    QCOMPARE(shownNames(again), descending);
}

void ThumbnailPreviewTest::storedChoiceOutOfRange()
{
    // The fields run from 0 to 5 and the directions from 0 to 1, so 7 and 2 match no menu entry.
    // The expected result is the name order, descending, with no entry checked.
    SettingIni::instance()->setImageSortProperty(ImageSortProperty::SortBy, 7);
    SettingIni::instance()->setImageSortProperty(ImageSortProperty::SortOrder, 2);
    ImageThumbnailPreview browser;
    browser.onFolderChanged(m_folder);
    QCOMPARE(shownNames(browser), (QStringList{"e.avi", "d.png", "C.bmp", "b.jpg", "A.png"}));
    for (const char *id : {"id_name", "id_type_label", "id_size", "id_date_modified", "id_width", "id_height",
                           "id_ascending", "id_descending"})
        QVERIFY2(!menuEntry(browser.contextMenu(), translated(id))->isChecked(), id);
}

void ThumbnailPreviewTest::sameFieldAgainChangesNothing()
{
    auto browser = shownBrowser(m_folder);
    QTRY_COMPARE_WITH_TIMEOUT(browser->loadedCount(), 5, TimeoutMs);
    // init() stored the name field, so the trigger below picks the field already in use. The odd
    // value 5 serves as a marker: storing the choice again would overwrite it.
    SettingIni::instance()->setImageSortProperty(ImageSortProperty::SortOrder, 5); // not written again below
    menuEntry(browser->contextMenu(), translated("id_name"))->trigger();
    // Compared without waiting, so a restart of the loading would be seen as a lower count.
    QCOMPARE(browser->loadedCount(), 5);
    QCOMPARE(storedSort(ImageSortProperty::SortOrder), 5);
}

void ThumbnailPreviewTest::selectionSurvivesASort()
{
    auto browser = shownBrowser(m_folder);
    selectNames(*browser, {"A.png", "d.png"});
    // By height, A.png moves from row 0 to row 2 while d.png stays in row 3. A selection kept by
    // row number would now hold e.avi instead of A.png.
    menuEntry(browser->contextMenu(), translated("id_height"))->trigger();
    QStringList selected = browser->selectedFilePaths();
    selected.sort();
    QCOMPARE(selected, (QStringList{m_folder + "/A.png", m_folder + "/d.png"}));
}

void ThumbnailPreviewTest::watcherFollowsTheFolder()
{
    auto browser = shownBrowser(m_folder);
    QCOMPARE(browser->model()->rowCount(), 5);
    // Written before f.png, so it is already in the folder when the sixth row appears, and the
    // name check that follows is meaningful.
    QFile text(m_folder + "/notes.txt");
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.close();
    writeSample(m_folder, {"f.png", "png", {8, 8}, 0, 6});
    QTRY_COMPARE_WITH_TIMEOUT(browser->model()->rowCount(), 6, TimeoutMs);
    QVERIFY(!shownNames(*browser).contains("notes.txt"));
    QVERIFY(QFile::remove(m_folder + "/A.png"));
    QTRY_COMPARE_WITH_TIMEOUT(browser->model()->rowCount(), 5, TimeoutMs);
    QCOMPARE(shownNames(*browser), (QStringList{"b.jpg", "C.bmp", "d.png", "e.avi", "f.png"}));

    // Another program writing many files at once: a few listings, not one
    // per change, and the picture among them still appears.
    QTest::qWait(300);
    const int before = browser->folderRefreshes();
    // Sixty files are created and removed again, at least 120 changes to the folder, and the
    // number of listings must stay between 1 and 5.
    for (int i = 0; i < 60; ++i) {
        QFile other(m_folder + QStringLiteral("/tmp%1.txt").arg(i));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("x");
        other.close();
        QVERIFY(QFile::remove(other.fileName()));
    }
    writeSample(m_folder, {"g.png", "png", {8, 8}, 0, 6});
    QTRY_COMPARE_WITH_TIMEOUT(browser->model()->rowCount(), 6, TimeoutMs);
    // Gives late refreshes time to happen, so that they are included in the count.
    QTest::qWait(300);
    const int listings = browser->folderRefreshes() - before;
    QVERIFY2(listings >= 1 && listings <= 5, qPrintable(QString::number(listings)));
}

void ThumbnailPreviewTest::allPicturesLoadTwoAtATime()
{
    // The name made by qPrintable() lives until the end of this statement. That is long enough
    // because writeSample() finishes within it; the Sample must not be kept for later.
    for (int i = 0; i < 40; ++i)
        writeSample(m_folder, {qPrintable(QStringLiteral("many%1.jpg").arg(i, 2, 10, QLatin1Char('0'))), "jpg",
                               {640, 480}, 0, 7});
    int most = 0;
    // Built here and not by shownBrowser(), because both observers have to be connected before the
    // folder is set and the loading starts.
    auto browser = std::make_unique<ImageThumbnailPreview>();
    connect(browser.get(), &ImageThumbnailPreview::loadingProgress, this,
            [&] { most = qMax(most, browser->runningLoads()); });
    // Declared after the browser and therefore destroyed before it, so no timeout can reach a
    // browser that is gone. It samples every millisecond between the progress signals.
    QTimer sampler;
    connect(&sampler, &QTimer::timeout, this, [&] { most = qMax(most, browser->runningLoads()); });
    sampler.start(1);
    browser->resize(800, 600);
    browser->show();
    browser->onFolderChanged(m_folder);
    // The 40 files added here plus the five from init().
    QTRY_COMPARE_WITH_TIMEOUT(browser->loadedCount(), 45, TimeoutMs);
    // Shows that a running load was seen at all; with a maximum of 0 the limit below would hold
    // without proving anything.
    QVERIFY(most >= 1);
    QVERIFY2(most <= 2, qPrintable(QString::number(most)));
    for (int row = 0; row < 45; ++row)
        QVERIFY(!browser->model()->item(row)->icon().isNull());
}

void ThumbnailPreviewTest::missingFolderEmptiesTheGrid()
{
    auto browser = shownBrowser(m_folder);
    QSignalSpy progress(browser.get(), &ImageThumbnailPreview::loadingProgress);
    browser->onFolderChanged(m_folder + "/missing");
    QCOMPARE(browser->model()->rowCount(), 0);
    // Counted before the event loop turns, so both signals are expected from the onFolderChanged()
    // call itself.
    QCOMPARE(progress.count(), 2);
    // Once it exists, Refresh lists it.
    QVERIFY(QDir().mkpath(m_folder + "/missing"));
    writeSample(m_folder + "/missing", {"g.png", "png", {4, 4}, 0, 1});
    browser->refreshCurrentFolder();
    QCOMPARE(shownNames(*browser), QStringList{"g.png"});
}

void ThumbnailPreviewTest::doubleClickAndOpen()
{
    auto browser = shownBrowser(m_folder);
    QSignalSpy opened(browser.get(), &ImageThumbnailPreview::imageDoubleClicked);
    // Row 2 in name order is C.bmp, after A.png and b.jpg.
    const QRect cell = browser->listView()->visualRect(browser->model()->index(2, 0));
    // A double click follows a first press on the same cell.
    QTest::mousePress(browser->listView()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseRelease(browser->listView()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(browser->listView()->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.at(0).at(0).toString(), m_folder + "/C.bmp");
    selectNames(*browser, {"b.jpg", "d.png", "e.avi"});
    // With three files selected, just one is opened, the first in the browser's own selection
    // order.
    browser->openFile();
    QCOMPARE(opened.count(), 2);
    QCOMPARE(opened.at(1).at(0).toString(), browser->selectedFilePaths().first());
}

void ThumbnailPreviewTest::clipboardFormats()
{
    auto browser = shownBrowser(m_folder);
    selectNames(*browser, {"A.png", "C.bmp"});
    browser->copyFiles();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QCOMPARE(data->urls().size(), 2);
    QVERIFY(data->hasFormat("text/uri-list"));
    // A plain copy carries no drop effect; only a cut adds it.
    QVERIFY(!data->hasFormat(ImageThumbnailPreview::dropEffectFormat()));
    // The word "copy" on the first line, then one encoded URL per line, with no line break at the
    // end.
    const QByteArray copied = "copy\n" + QUrl::fromLocalFile(browser->selectedFilePaths().at(0)).toEncoded() + "\n"
                              + QUrl::fromLocalFile(browser->selectedFilePaths().at(1)).toEncoded();
    QCOMPARE(data->data("x-special/gnome-copied-files"), copied);
    QCOMPARE(data->data("application/x-kde-cutselection"), QByteArray("0"));
    browser->cutFiles();
    // Fetched again because the clipboard holds new data after the cut, and the earlier pointer
    // must not be used any more.
    data = QApplication::clipboard()->mimeData();
    QCOMPARE(data->urls(), (QList<QUrl>{QUrl::fromLocalFile(browser->selectedFilePaths().at(0)),
                                        QUrl::fromLocalFile(browser->selectedFilePaths().at(1))}));
    // Four bytes with the lowest first, so this is the value 2, a move. The length is given
    // because the text would otherwise end at the first zero byte.
    QCOMPARE(data->data("Preferred DropEffect"), QByteArray("\x02\x00\x00\x00", 4));
    QVERIFY(data->data("x-special/gnome-copied-files").startsWith("cut\nfile://"));
    QCOMPARE(data->data("application/x-kde-cutselection"), QByteArray("1"));
    QVERIFY(QFile::exists(m_folder + "/A.png")); // a cut moves nothing yet
}

void ThumbnailPreviewTest::pasteKinds_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("effect");
    QTest::addColumn<bool>("moved");
    const QString drop = "Preferred DropEffect";
    QTest::newRow("no drop effect: copy") << drop << QByteArray() << false;
    QTest::newRow("move value: move") << drop << QByteArray("\x02\x00\x00\x00", 4) << true;
    QTest::newRow("copy value: copy") << drop << QByteArray("\x01\x00\x00\x00", 4) << false;
    // Begins like the move value but is two bytes short, so the whole four-byte value has to match
    // before a paste moves files.
    QTest::newRow("other bytes: copy") << drop << QByteArray("\x02\x00", 2) << false;
    // The URL in these bytes differs from the URLs set in pasteKinds(). Only the word on the first
    // line decides between copy and move; the files come from the URL list.
    QTest::newRow("cut in GNOME's file manager") << "x-special/gnome-copied-files" << QByteArray("cut\nfile:///x")
                                                 << true;
    QTest::newRow("copied in GNOME's file manager") << "x-special/gnome-copied-files"
                                                    << QByteArray("copy\nfile:///x") << false;
    QTest::newRow("cut in KDE's file manager") << "application/x-kde-cutselection" << QByteArray("1") << true;
}

void ThumbnailPreviewTest::pasteKinds()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, effect);
    QFETCH(bool, moved);
    const QString target = m_folder + "/target";
    QVERIFY(QDir().mkpath(target));
    auto browser = shownBrowser(target);
    // setMimeData() hands the object over to the clipboard, so the test does not delete it.
    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(m_folder + "/A.png"), QUrl::fromLocalFile(m_folder + "/b.jpg"),
                   QUrl("https://example.com/x.png")});
    // The empty effect leaves the format out altogether, which is the case of a program that
    // offers nothing but URLs.
    if (!effect.isEmpty())
        data->setData(format, effect);
    QApplication::clipboard()->setMimeData(data);
    browser->pasteFiles();
    QCOMPARE(shownNames(*browser), (QStringList{"A.png", "b.jpg"}));
    QCOMPARE(QFile::exists(m_folder + "/A.png"), !moved);
    QCOMPARE(QFile::exists(m_folder + "/b.jpg"), !moved);
    // Reads the pasted file back, which shows that its content arrived and not just its name.
    QCOMPARE(QImage(target + "/A.png").size(), QSize(50, 40));
}

void ThumbnailPreviewTest::pasteOntoAnExistingName()
{
    auto browser = shownBrowser(m_folder);
    const QString other = m_folder + "/other";
    QVERIFY(QDir().mkpath(other));
    writeSample(other, {"A.png", "png", {77, 33}, 0, 9});
    QTRY_COMPARE_WITH_TIMEOUT(browser->loadedCount(), 5, TimeoutMs);
    menuEntry(browser->contextMenu(), translated("id_width"))->trigger(); // sizes read and kept

    struct Step
    {
        const char *what;
        QString source;
        const char *answer;
        QSize expected;
    };
    // The order matters: the first three steps must leave the 50x40 picture in place, and only the
    // last may bring in the 77x33 one. Pasting the file onto itself with Yes is the delicate case,
    // because clearing the target first would destroy the source.
    const Step steps[] = {
        {"onto itself, Yes", m_folder + "/A.png", "&Yes", {50, 40}},
        {"onto itself, Cancel", m_folder + "/A.png", "&Cancel", {50, 40}},
        {"other file, Cancel", other + "/A.png", "&Cancel", {50, 40}},
        {"other file, Yes", other + "/A.png", "&Yes", {77, 33}},
    };
    for (const Step &step : steps) {
        auto *data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(step.source)});
        QApplication::clipboard()->setMimeData(data);
        // New for each step, so that the texts and counters below belong to that step alone.
        ModalAnswers answers;
        answers.add(translated("id_file_name_exists_overwrite").arg("A.png"), ModalAnswers::press(step.answer));
        browser->pasteFiles();
        QVERIFY2(answers.pending() == 0 && answers.unexpected() == 0, step.what);
        QCOMPARE(answers.texts(), QStringList{translated("id_file_name_exists_overwrite").arg("A.png")});
        QVERIFY2(QImage(m_folder + "/A.png").size() == step.expected, step.what);
    }
    QVERIFY(QFile::exists(other + "/A.png")); // copied, not moved
    // The replaced file's picture and sort keys are read again.
    QTRY_COMPARE_WITH_TIMEOUT(browser->loadedCount(), 5, TimeoutMs);
    // Width is already the current field and choosing it again would do nothing, so the sort goes
    // to name first and then back.
    menuEntry(browser->contextMenu(), translated("id_name"))->trigger();
    menuEntry(browser->contextMenu(), translated("id_width"))->trigger();
    // A.png is the widest with 50 as well as with 77, so this order does not show whether its size
    // was read again. The two role values below do.
    QCOMPARE(shownNames(*browser), (QStringList{"e.avi", "b.jpg", "d.png", "C.bmp", "A.png"}));
    const int row = shownNames(*browser).indexOf("A.png");
    QCOMPARE(browser->model()->item(row)->data(ImageThumbnailPreview::ImageWidthRole).toInt(), 77);
    QCOMPARE(browser->model()->item(row)->data(ImageThumbnailPreview::ImageHeightRole).toInt(), 33);
    // Counts files only, so the "other" folder is left out. A temporary or backup copy from the
    // overwriting would make it more than five.
    QCOMPARE(QDir(m_folder).entryList(QDir::Files).size(), 5); // nothing left beside it
}

void ThumbnailPreviewTest::deleteGoesToTheTrash()
{
    auto browser = shownBrowser(m_folder);
    QTRY_COMPARE_WITH_TIMEOUT(browser->loadedCount(), 5, TimeoutMs);
    selectNames(*browser, {"b.jpg", "d.png"});
    {
        ModalAnswers answers;
        answers.add(translated("id_confirm_delete_selected_files").arg(2), ModalAnswers::press("&No"));
        browser->deleteFiles();
        QCOMPARE(answers.texts(), QStringList{translated("id_confirm_delete_selected_files").arg(2)});
    }
    QCOMPARE(browser->model()->rowCount(), 5);
    ModalAnswers answers;
    answers.add(translated("id_confirm_delete_selected_files").arg(2), ModalAnswers::press("&Yes"));
    browser->deleteFiles();
    QCOMPARE(shownNames(*browser), (QStringList{"A.png", "C.bmp", "e.avi"}));
    QVERIFY(!QFile::exists(m_folder + "/b.jpg") && !QFile::exists(m_folder + "/d.png"));
    // The trash folder of the desktop standard, below XDG_DATA_HOME, which has to be set for the
    // run.
    const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + "/Trash/files/";
    QVERIFY2(QFile::exists(trash + "b.jpg") && QFile::exists(trash + "d.png"), qPrintable(trash));
    // The remaining cells keep their pictures.
    QCOMPARE(browser->loadedCount(), 3);
    for (int row = 0; row < 3; ++row)
        QVERIFY(!browser->model()->item(row)->icon().isNull());
    // Nothing selected: nothing asked.
    browser->listView()->selectionModel()->clearSelection();
    ModalAnswers none;
    browser->deleteFiles();
    QCOMPARE(none.texts(), QStringList());
}

QTEST_MAIN(ThumbnailPreviewTest)
#include "test_gui_thumbnail_preview.moc"
