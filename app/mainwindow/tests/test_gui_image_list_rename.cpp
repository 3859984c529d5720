// Renaming an image-list row's file in place: a double-click on the name
// opens the editor, the suffix is kept, bad names are refused with a box and
// the editor stays; a rename on disk retitles the tab showing the file.
#include "files/ThumbnailImageListItem.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/CustomTableWidget.h"
#include "mainwindow/MainWindow2.h"
#include "mainwindow/MainWindow2Ui.h"
#include "testsupport/EventWait.h"
#include "testsupport/ModalAnswers.h"
#include "view/VideoWidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// The image format follows from the suffix of the path. The path is handed back so that a call can
// stand where the file name is needed.
QString writeImage(const QString &path)
{
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(path);
    return path;
}

// The label is found by its object name, so the string must match the row's own spelling letter
// for letter. The editor belongs to the row, and callers must not use it after the row has gone.
QLineEdit *openEditor(ThumbnailImageListItem *row)
{
    auto *name = row->findChild<QLabel *>(QStringLiteral("imageNmae_lab"));
    QTest::mouseDClick(name, Qt::LeftButton);
    return row->renameEditor();
}
} // namespace

// Each test works on files in its own temporary folder, so the names typed in one test cannot
// collide with those of another. A slot ending in _data supplies the rows for the slot of the same
// name.
class ImageListRenameTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected warnings are English texts, so the English language is loaded before the first
    // test.
    void initTestCase() { QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml"))); }
    void refusedNames_data();
    void refusedNames();
    void unchangedNameRenamesNothing();
    void renameFollowsIntoTheTab();
    void validNames_data();
    void validNames();
};

void ImageListRenameTest::refusedNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("warning");
    // Two spaces are typed, so a name of blanks alone counts as empty.
    QTest::newRow("empty") << "  " << "Filename cannot be empty!";
    QTest::newRow("illegal character") << "a:b" << "Filename contains illegal characters!";
    // The typed name gets the kept suffix: "other" becomes other.jpg, which the test has already
    // written beside the edited file.
    QTest::newRow("name taken") << "other" << "Filename already exists!";
}

void ImageListRenameTest::refusedNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, warning);
    QTemporaryDir dir;
    const QString file = writeImage(dir.filePath(QStringLiteral("a.b.jpg")));
    writeImage(dir.filePath(QStringLiteral("other.jpg")));
    ThumbnailImageListItem row;
    row.setImage(file, QImage(file));
    row.show();
    QSignalSpy renamed(&row, &ThumbnailImageListItem::signalRenameItem);
    QLineEdit *edit = openEditor(&row);
    QVERIFY(edit && edit->isVisible());
    QCOMPARE(edit->text(), QStringLiteral("a.b")); // the suffix is not edited

    bool answered = false;
    // The answer is set up before the key press that brings up the box.
    answerModal(warning, [&answered](QWidget *box) {
        answered = true;
        static_cast<QDialog *>(box)->accept();
    });
    edit->setText(typed);
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(answered, kEventWaitMs);
    QVERIFY(edit->isVisible()); // the editor stays open
    QCOMPARE(renamed.count(), 0);
    QVERIFY(QFile::exists(file));
    QCOMPARE(row.filePath(), file);
}

void ImageListRenameTest::unchangedNameRenamesNothing()
{
    QTemporaryDir dir;
    const QString file = writeImage(dir.filePath(QStringLiteral("a.b.jpg")));
    ThumbnailImageListItem row;
    row.setImage(file, QImage(file));
    row.show();
    QSignalSpy renamed(&row, &ThumbnailImageListItem::signalRenameItem);
    QLineEdit *edit = openEditor(&row);
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(!edit->isVisible());
    QCOMPARE(renamed.count(), 0);
    // Escape leaves the name as it was too.
    edit = openEditor(&row);
    // The text is changed first so that Escape has something to discard.
    edit->setText(QStringLiteral("zzz"));
    QTest::keyClick(edit, Qt::Key_Escape);
    QVERIFY(!edit->isVisible());
    QCOMPARE(row.nameText(), QStringLiteral("a.b.jpg"));
    QCOMPARE(renamed.count(), 0);
}

void ImageListRenameTest::renameFollowsIntoTheTab()
{
    QTemporaryDir dir;
    const QString file = writeImage(dir.filePath(QStringLiteral("a.b.jpg")));
    auto window = std::make_unique<MainWindow2>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->openImageFile(file);
    QTabWidget *tabs = window->form()->video_tabWidget;
    const int index = tabs->currentIndex();
    // Tab 0 holds the camera view, so an opened image must have a higher index.
    QVERIFY(index > 0);
    auto *row = qobject_cast<ThumbnailImageListItem *>(window->form()->thumbnailImageList_tableWidget->cellWidget(0, 0));
    QVERIFY(row);
    QSignalSpy renamed(row, &ThumbnailImageListItem::signalRenameItem);

    QLineEdit *edit = openEditor(row);
    // Only the last suffix is kept: for a.b.jpg the editor holds "a.b", and replacing all of it
    // with "c" gives c.jpg.
    edit->setText(QStringLiteral("c"));
    QTest::keyClick(edit, Qt::Key_Return);
    const QString renamedPath = dir.filePath(QStringLiteral("c.jpg"));
    QCOMPARE(renamed.count(), 1);
    // The signal carries the old absolute path first and the new path second.
    QCOMPARE(renamed[0][0].toString(), QFileInfo(file).absoluteFilePath());
    QCOMPARE(renamed[0][1].toString(), renamedPath);
    QVERIFY(QFile::exists(renamedPath));
    QVERIFY(!QFile::exists(file));
    QCOMPARE(row->nameText(), QStringLiteral("c.jpg"));
    QCOMPARE(row->filePath(), renamedPath);
    QVERIFY(!edit->isVisible());
    // The index was taken before the rename, so this proves that the same tab was retitled and not
    // that another one was opened.
    QCOMPARE(tabs->tabText(index), QStringLiteral("c.jpg"));
    QCOMPARE(tabs->widget(index)->property("filePath").toString(), renamedPath);
}

void ImageListRenameTest::validNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "sample 01" << true;
    QTest::newRow("100 characters") << QString(100, QLatin1Char('x')) << true;
    // The limit lies between these two rows: 100 characters pass and 101 do not.
    QTest::newRow("101 characters") << QString(101, QLatin1Char('x')) << false;
    // Each character follows an "a", so the name is refused for that character and not for being
    // empty.
    for (const char *bad : {"\\", "/", ":", "*", "?", "\"", "<", ">", "|"})
        QTest::addRow("with %s", bad) << (QStringLiteral("a") + QLatin1String(bad)) << false;
}

void ImageListRenameTest::validNames()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    // The check is static and needs neither a row nor a file.
    QCOMPARE(ThumbnailImageListItem::isValidFileName(name), valid);
}

QTEST_MAIN(ImageListRenameTest)
#include "test_gui_image_list_rename.moc"
