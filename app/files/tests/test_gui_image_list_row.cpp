// One row of the image bar: the picture and its texts, the delete question,
// and renaming in place: the editor on a double click, the unchanged name,
// a new name, names refused (empty, separators and the other reserved
// characters, an existing file), Escape, and typed reserved characters.
#include "files/ThumbnailImageListItem.h"

#include "foundation/TranslationManager.h"
#include "testsupport/ModalAnswers.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QToolTip>
#include <QtTest>

#include <memory>

namespace {

// The fill is needed because a QImage made from a size and a format starts with undefined pixels.
// RGB32 has no transparency, so the picture can be saved as JPEG as well as PNG.
QImage picture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::blue);
    return image;
}

} // namespace

// init() gives each test function the same two files, a.b.jpg for the row and taken.jpg as a name
// already in use. A test then builds a row on its own, acts on it through its child widgets, and
// checks three things together: the row's texts, the emitted signals and the files on disk.
class ImageListRowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void showsThePicture();
    void readsAPictureFileOnAWorker();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void renameKeepsOrChanges_data();
    void renameKeepsOrChanges();
    void refusedNames_data();
    void refusedNames();
    void escapeAndTypedCharacters();
    void escapeTakesNoName_data();
    void escapeTakesNoName();
    void fileNameRule_data();
    void fileNameRule();

private:
    QLineEdit *startRename(ThumbnailImageListItem &row);
    QTemporaryDir m_dir;
    // Path of a.b.jpg. The second dot in the name shows that only the last part counts as the
    // suffix: the editor has to offer "a.b".
    QString m_file;
};

// The English texts are loaded because several tests compare the questions and warnings with
// literal English sentences.
void ImageListRowTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(TranslationManager::instance()->loadXml(":/Language/lang_en.xml"));
}

// The folder is emptied and made again before each test, because a rename test leaves c.jpg or
// d.jpg behind and refusedNames counts the files. removeRecursively() deletes the folder itself
// too, hence the mkpath.
void ImageListRowTest::init()
{
    QDir(m_dir.path()).removeRecursively();
    QVERIFY(QDir().mkpath(m_dir.path()));
    m_file = m_dir.filePath("a.b.jpg");
    QVERIFY(picture(40, 30).save(m_file));
    QVERIFY(picture(4, 4).save(m_dir.filePath("taken.jpg")));
}

// Double-clicks the name label and returns the row's editor. The row has to be shown first where a
// test checks that the editor is visible.
QLineEdit *ImageListRowTest::startRename(ThumbnailImageListItem &row)
{
    auto *name = row.findChild<QLabel *>("imageNmae_lab");
    QTest::mouseDClick(name, Qt::LeftButton);
    return row.renameEditor();
}

void ImageListRowTest::showsThePicture()
{
    ThumbnailImageListItem row;
    // The file on disk is 40x30 but the picture handed over is 80x50, so the size text below must
    // come from the picture and not from the file.
    row.setImage(m_file, picture(80, 50));
    QCOMPARE(row.sizeText(), QStringLiteral("80x50"));
    QCOMPARE(row.nameText(), QStringLiteral("a.b.jpg"));
    // Scaled to a width of 60 with the proportions kept: 60 * 50 / 80 = 37.5, cut to 37.
    QCOMPARE(row.findChild<QLabel *>("showImage_lab")->pixmap(Qt::ReturnByValue).size(), QSize(60, 37));
    QCOMPARE(row.nativeFilePath(), QDir::toNativeSeparators(m_file));
    // A null picture changes nothing, not even the path.
    row.setImage(m_dir.filePath("other.jpg"), QImage());
    QCOMPARE(row.filePath(), m_file);
    QCOMPARE(row.sizeText(), QStringLiteral("80x50"));
}

// A picture file's row comes from its header at once; its thumbnail is
// decoded on a worker and shown when the event loop turns. Only the latest
// read is shown, and a row deleted while it reads is left in peace.
void ImageListRowTest::readsAPictureFileOnAWorker()
{
    const QString wide = m_dir.filePath("wide.jpg");
    const QString other = m_dir.filePath("other.png");
    QVERIFY(picture(3000, 1000).save(wide));
    QVERIFY(picture(80, 50).save(other));
    const auto thumbnail = [](const ThumbnailImageListItem &row) {
        return row.findChild<QLabel *>("showImage_lab")->pixmap(Qt::ReturnByValue);
    };
    QFile notes(m_dir.filePath("notes.txt"));
    QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("not a picture") > 0);
    notes.close();
    ThumbnailImageListItem row;
    // A file that is no picture is refused by the return value, and the row stays without a path.
    QVERIFY(!row.showPicture(notes.fileName()));
    QVERIFY(row.filePath().isEmpty());
    QVERIFY(row.showPicture(wide));
    QCOMPARE(row.sizeText(), QStringLiteral("3000x1000"));
    QCOMPARE(row.nameText(), QStringLiteral("wide.jpg"));
    // No event loop has turned since showPicture(), so the size and name are already there while
    // the thumbnail is still missing. Once decoded it is 60x20, from 3000x1000.
    QVERIFY(thumbnail(row).isNull());
    QTRY_COMPARE(thumbnail(row).size(), QSize(60, 20));

    // Two reads start back to back. Their thumbnails differ in height, 20 for the wide picture and
    // 37 for the other, so the size tells which one is shown.
    QVERIFY(row.showPicture(wide));
    QVERIFY(row.showPicture(other));
    QCOMPARE(row.sizeText(), QStringLiteral("80x50"));
    QTRY_COMPARE(thumbnail(row).size(), QSize(60, 37));
    // Lets the older read finish and delivers whatever it posted. The size is compared again
    // afterwards, because a late result of the first read would show up only now.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCOMPARE(thumbnail(row).size(), QSize(60, 37));

    auto gone = std::make_unique<ThumbnailImageListItem>();
    QVERIFY(gone->showPicture(wide));
    // The row goes away right after its read was started. Waiting for the pool and turning the
    // event loop makes a late result arrive inside this test; there is nothing to compare, it only
    // has to get through.
    gone.reset();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

void ImageListRowTest::deleteAsksFirst_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("emitted");
    QTest::newRow("Yes") << "Yes" << 1;
    QTest::newRow("No") << "No" << 0;
}

void ImageListRowTest::deleteAsksFirst()
{
    QFETCH(QString, answer);
    QFETCH(int, emitted);
    ThumbnailImageListItem row;
    row.setImage(m_file, picture(8, 8));
    QSignalSpy deleted(&row, &ThumbnailImageListItem::signalDelItem);
    ModalAnswers answers;
    answers.add(QStringLiteral("Are you sure you want to delete the selected image?"), ModalAnswers::press(answer));
    row.findChild<QPushButton *>("del_btn")->click();
    QCOMPARE(answers.texts(), QStringList{"Are you sure you want to delete the selected image?"});
    QCOMPARE(deleted.count(), emitted);
    QVERIFY(QFile::exists(m_file)); // the row never deletes the file itself
}

void ImageListRowTest::renameKeepsOrChanges_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected"); // empty: nothing renamed
    // The editor holds the name without its suffix, so "a.b" is the present name and confirming it
    // must neither touch the file nor emit anything.
    QTest::newRow("unchanged") << "a.b" << "";
    QTest::newRow("new name keeps the suffix") << "c" << "c.jpg";
    QTest::newRow("trimmed") << "  d  " << "d.jpg";
}

void ImageListRowTest::renameKeepsOrChanges()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    ThumbnailImageListItem row;
    row.setImage(m_file, picture(8, 8));
    // Needed for the visibility checks: a child widget counts as visible only when its parents are
    // shown.
    row.show();
    QSignalSpy renamed(&row, &ThumbnailImageListItem::signalRenameItem);
    QLineEdit *editor = startRename(row);
    QVERIFY(editor && editor->isVisible());
    QCOMPARE(editor->text(), QStringLiteral("a.b"));
    QCOMPARE(editor->objectName(), QStringLiteral("renameLineEdit"));
    editor->setText(typed);
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(!editor->isVisible());
    if (expected.isEmpty()) {
        QCOMPARE(renamed.count(), 0);
        QVERIFY(QFile::exists(m_file));
        return;
    }
    const QString target = m_dir.filePath(expected);
    QVERIFY(QFile::exists(target) && !QFile::exists(m_file));
    QCOMPARE(renamed.count(), 1);
    // The signal carries the old path first and the new path second.
    QCOMPARE(renamed.at(0).at(0).toString(), m_file);
    QCOMPARE(renamed.at(0).at(1).toString(), target);
    QCOMPARE(row.nameText(), expected);
    QCOMPARE(row.filePath(), target);
}

void ImageListRowTest::refusedNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("warning");
    // Blanks alone are trimmed to nothing, so they count as an empty name.
    QTest::newRow("empty") << "   " << "Filename cannot be empty!";
    QTest::newRow("out of the folder") << "../up" << "Filename contains illegal characters!";
    QTest::newRow("into a sub-folder") << "sub/x" << "Filename contains illegal characters!";
    QTest::newRow("backslash") << "a\\b" << "Filename contains illegal characters!";
    QTest::newRow("colon") << "a:b" << "Filename contains illegal characters!";
    // Typed without a suffix; it collides because the kept suffix makes it taken.jpg, which init()
    // created.
    QTest::newRow("existing file") << "taken" << "Filename already exists!";
}

void ImageListRowTest::refusedNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, warning);
    // With the sub-folder in place, a rename to "sub/x" would be possible on disk, so the check
    // that it stays empty means something.
    QVERIFY(QDir().mkpath(m_dir.filePath("sub")));
    ThumbnailImageListItem row;
    row.setImage(m_file, picture(8, 8));
    row.show();
    QSignalSpy renamed(&row, &ThumbnailImageListItem::signalRenameItem);
    QLineEdit *editor = startRename(row);
    editor->setText(typed); // past the validator, as a paste of old text could be
    ModalAnswers answers;
    // Two answers are queued while one text is expected, so a warning given twice would be
    // answered and then counted.
    answers.add(warning, ModalAnswers::press("OK"));
    answers.add(warning, ModalAnswers::press("OK"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(answers.texts().size(), 1);
    QCOMPARE(answers.texts().first(), warning);
    QVERIFY(editor->isVisible());
    QCOMPARE(renamed.count(), 0);
    QVERIFY(QFile::exists(m_file));
    // Still a.b.jpg and taken.jpg only; the "sub" folder is not counted by QDir::Files.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files).size(), 2);
    QVERIFY(QDir(m_dir.filePath("sub")).isEmpty());
}

void ImageListRowTest::escapeAndTypedCharacters()
{
    ThumbnailImageListItem row;
    row.setImage(m_file, picture(8, 8));
    row.show();
    QLineEdit *editor = startRename(row);
    editor->setText("x");
    // Typed keys pass through the validator, unlike setText(), so both reserved characters are
    // dropped and "x" remains.
    QTest::keyClicks(editor, ":/");
    QCOMPARE(editor->text(), QStringLiteral("x"));
    QTRY_COMPARE(QToolTip::text(), translated("id_filename_invalid_chars"));
    editor->clear();
    QCOMPARE(QToolTip::text(), translated("id_filename_empty_tip"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QVERIFY(!editor->isVisible());
    QVERIFY(row.findChild<QLabel *>("imageNmae_lab")->isVisible());
    QVERIFY(QFile::exists(m_file));
    // The editor is reused.
    QCOMPARE(startRename(row), editor);
    // The text was cleared before Escape, so "a.b" shows that each start fills the editor from the
    // row's name again.
    QCOMPARE(editor->text(), QStringLiteral("a.b"));
}

void ImageListRowTest::escapeTakesNoName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << "";
    QTest::newRow("valid name") << "renamed";
}

// Escape in a focused editor (the focus leaving it ends an edit for the
// line edit) neither renames nor warns about the name given up.
void ImageListRowTest::escapeTakesNoName()
{
    QFETCH(QString, typed);
    ThumbnailImageListItem row;
    row.setImage(m_file, picture(8, 8));
    row.show();
    // A line edit gets the keyboard focus only in an active window, and this test is about the
    // focus leaving it.
    row.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&row));
    QSignalSpy renamed(&row, &ThumbnailImageListItem::signalRenameItem);
    QLineEdit *editor = startRename(row);
    editor->setFocus();
    QTRY_VERIFY(editor->hasFocus());
    editor->setText(typed);
    ModalAnswers answers;
    // Only there in case the empty-name warning appears; the check at the end expects it to stay
    // unused.
    answers.add(translated("id_filename_empty"), ModalAnswers::press("OK"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QVERIFY(!editor->isVisible());
    QCOMPARE(renamed.count(), 0);
    QVERIFY(QFile::exists(m_file));
    QVERIFY(answers.texts().isEmpty());
}

void ImageListRowTest::fileNameRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "capture00001" << true;
    QTest::newRow("dots") << "a.b.c" << true;
    // Each reserved character is set between two letters, as in "a*b", so it is refused for itself
    // and not for standing alone.
    for (const char *bad : {"/", "\\", ":", "*", "?", "\"", "<", ">", "|"})
        QTest::newRow(bad) << QStringLiteral("a%1b").arg(QLatin1String(bad)) << false;
    QTest::newRow("blank") << "  " << false;
}

void ImageListRowTest::fileNameRule()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    // The rule is a static function, so it is tested without a row or a file.
    QCOMPARE(ThumbnailImageListItem::isValidFileName(name), valid);
}

QTEST_MAIN(ImageListRowTest)
#include "test_gui_image_list_row.moc"
