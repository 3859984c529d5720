// TitleBar under Xvfb: the language menu from a test "lang" folder, the
// restart request, help opening through an injected opener, the interface
// configuration entries and the log-in state, the user area, the user menu
// and the maximise glyph's state; and the title-bar buttons' colours and
// their SVG glyphs' shape.
#include "mainwindow/TitleBar.h"

#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/CloseButton.h"
#include "mainwindow/MaximizeButton.h"
#include "mainwindow/MinimizeButton.h"
#include "mainwindow/SetButton.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "testsupport/ModalAnswers.h"

#include <functional>

namespace {

// QFile does not create folders, so the parent must exist; init() makes "lang" and "help". A
// failed QVERIFY here records the failure but returns only from this helper, so the calling test
// runs on.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// The button as painted over nothing: its glyph is what is not transparent
// in the normal state.
QImage painted(QWidget *button)
{
    QImage image(button->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground leaves out the widget's own background, so pixels
    // the button does not paint keep the alpha 0 of the fill.
    button->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // Straight alpha is needed for the colour checks: in the premultiplied format a half covered
    // white pixel would read as about 128 per channel instead of 255.
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Returns the codes in menu order and in the spelling stored on the action, so callers can compare
// order and case as well as content.
QStringList codesOf(QMenu *menu)
{
    QStringList codes;
    for (QAction *a : menu->actions())
        codes << a->property("lang_code").toString();
    return codes;
}

} // namespace

// The tests share process-wide state: the SettingIni instance and the static program folder and
// document opener of TitleBar. init() resets only the folder and the stored language before each
// test function and data row; a test that changes anything else, such as the interface style, has
// to set what it needs and put it back itself.
class TitleBarTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void languageCodesFromTheFolder();
    void languageMenuChecksTheStoredLanguage();
    void choosingALanguageStoresItAndAsksForRestart();
    void helpOpensTheDocumentOfTheLanguage_data();
    void helpOpensTheDocumentOfTheLanguage();
    void missingHelpWarns();
    void menuStaysOnTheScreen();
    void loginDisablesTheInterfaceConfiguration();
    void userAreaNeedsPluginAndOption();
    void userButtonAndMenu();
    void maximiseGlyphFollowsOnlyItsWindow();
    void buttonsRecolourOnlyForTheLeftButton();
    void glyphsKeepTheirShape_data();
    void glyphsKeepTheirShape();

private:
    QTemporaryDir m_folder;
};

void TitleBarTest::init()
{
    QVERIFY(m_folder.isValid());
    // This deletes the temporary folder itself along with its contents; the mkpath() calls below
    // create it again under the same path, so no file of an earlier test or row survives.
    QDir(m_folder.path()).removeRecursively();
    QDir().mkpath(m_folder.path() + QStringLiteral("/lang"));
    QDir().mkpath(m_folder.path() + QStringLiteral("/help"));
    TitleBar::setProgramFolder(m_folder.path());
    // Index 0 makes a new bar report "en", the starting point that the tests without a language of
    // their own rely on.
    SettingIni::instance()->setDrawProperty(DrawProperty::Language, 0);
}

// Four of the nine entries count. Rejected are the empty code of lang_.xml, the extra dot in
// lang_en.old.xml, the foreign prefix other_, the capital in Lang_fr.xml and the folder named like
// a file. An unknown code such as xx is kept, and the result is sorted.
void TitleBarTest::languageCodesFromTheFolder()
{
    const QString lang = m_folder.path() + QStringLiteral("/lang/");
    for (const char *name : {"lang_zh_TW.xml", "lang_en.xml", "lang_ja.xml", "lang_.xml", "lang_en.old.xml",
                             "lang_xx.xml", "other_de.xml", "Lang_fr.xml"})
        touch(lang + QLatin1String(name));
    QDir().mkpath(lang + QStringLiteral("lang_ko.xml")); // a folder, not a file
    QCOMPARE(TitleBar::findLanguageCodes(lang),
             (QStringList{QStringLiteral("en"), QStringLiteral("ja"), QStringLiteral("xx"), QStringLiteral("zh_TW")}));

    TitleBar bar;
    QCOMPARE(codesOf(bar.languageMenu()),
             (QStringList{QStringLiteral("en"), QStringLiteral("ja"), QStringLiteral("xx"), QStringLiteral("zh_TW")}));
    const QList<QAction *> actions = bar.languageMenu()->actions();
    QCOMPARE(actions.at(0)->text(), TitleBar::languageDisplayName(QStringLiteral("en")));
    QCOMPARE(actions.at(2)->text(), QStringLiteral("xx")); // unknown to the name table
    // init() stored index 0, which stands for en, the first entry after sorting.
    QVERIFY(actions.at(0)->isChecked());
}

// The file name and the stored code differ in case on purpose: the entry keeps the file's zh_cn,
// the bar reports zh_CN, and the two must still match for the check mark.
void TitleBarTest::languageMenuChecksTheStoredLanguage()
{
    touch(m_folder.path() + QStringLiteral("/lang/lang_zh_cn.xml"));
    touch(m_folder.path() + QStringLiteral("/lang/lang_en.xml"));
    SettingIni::instance()->setDrawProperty(DrawProperty::Language, languageIndexFromCode(QStringLiteral("zh_CN"), 0));
    TitleBar bar;
    QCOMPARE(bar.currentLanguageCode(), QStringLiteral("zh_CN"));
    // Covers both directions: the zh_cn entry is checked and the en entry is not.
    for (QAction *a : bar.languageMenu()->actions())
        QCOMPARE(a->isChecked(), a->property("lang_code").toString() == QLatin1String("zh_cn"));

    // No "lang" folder at all: an empty menu.
    QDir(m_folder.path() + QStringLiteral("/lang")).removeRecursively();
    TitleBar empty;
    QVERIFY(empty.languageMenu()->actions().isEmpty());
}

void TitleBarTest::choosingALanguageStoresItAndAsksForRestart()
{
    touch(m_folder.path() + QStringLiteral("/lang/lang_ja.xml"));
    touch(m_folder.path() + QStringLiteral("/lang/lang_en.xml"));
    touch(m_folder.path() + QStringLiteral("/lang/lang_xx.xml"));
    TitleBar bar;
    QSignalSpy restart(&bar, &TitleBar::needRestartToTakeEffect);
    const QList<QAction *> actions = bar.languageMenu()->actions();
    struct Row
    {
        // Position in the sorted menu: en is 0, ja is 1, xx is 2.
        int action;
        // Language index expected in the settings after the entry was triggered.
        int stored;
    };
    // ja, then the unknown xx (stores 0), then the checked en again.
    for (const Row &row : {Row{1, 3}, Row{2, 0}, Row{0, 0}}) {
        // The 5 differs from every expected value. Without it, the rows that expect 0 could pass
        // on a value left by the row before, even if the trigger stored nothing.
        SettingIni::instance()->setDrawProperty(DrawProperty::Language, 5);
        actions.at(row.action)->trigger();
        QVariant stored;
        SettingIni::instance()->getDrawProperty(DrawProperty::Language, stored);
        QCOMPARE(stored.toInt(), row.stored);
    }
    // One signal per trigger, also for en, which is the language already in force.
    QCOMPARE(restart.count(), 3);
    // The language in force stays until the restart.
    QCOMPARE(bar.currentLanguageCode(), QStringLiteral("en"));
}

// Both Chinese variants share zh.pdf and the other languages get en.pdf, so ja has a menu entry
// but no document of its own.
void TitleBarTest::helpOpensTheDocumentOfTheLanguage_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("document");
    QTest::newRow("zh_TW") << "zh_TW" << "/help/zh.pdf";
    QTest::newRow("zh_CN") << "zh_CN" << "/help/zh.pdf";
    QTest::newRow("ja") << "ja" << "/help/en.pdf";
    QTest::newRow("en") << "en" << "/help/en.pdf";
}

void TitleBarTest::helpOpensTheDocumentOfTheLanguage()
{
    QFETCH(QString, code);
    QFETCH(QString, document);
    // Both documents exist in each row, so the one opened depends on the language alone and not on
    // which file happens to be there.
    touch(m_folder.path() + QStringLiteral("/help/zh.pdf"));
    touch(m_folder.path() + QStringLiteral("/help/en.pdf"));
    SettingIni::instance()->setDrawProperty(DrawProperty::Language, languageIndexFromCode(code, 0));
    QList<QUrl> opened;
    // The opener replaces the real viewer and records the URL in a local list of this call, so a
    // test that triggers a help entry installs its own opener first.
    TitleBar::setDocumentOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    TitleBar bar;
    QMenu *help = nullptr;
    // The help submenu is recognised by having exactly two entries, and the last match wins. The
    // "lang" folder is empty here; two language files would give the language menu two entries as
    // well and make this search ambiguous.
    for (QAction *a : bar.applicationMenu()->actions())
        if (a->menu() && a->menu()->actions().size() == 2)
            help = a->menu();
    QVERIFY(help);
    help->actions().at(0)->trigger();
    QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(m_folder.path() + document)});
}

// init() has left the "help" folder empty, so the entry must end in a warning and never reach the
// opener.
void TitleBarTest::missingHelpWarns()
{
    int opened = 0;
    TitleBar::setDocumentOpener([&opened](const QUrl &) { return ++opened > 0; });
    TitleBar bar;
    QString title;
    // The answer is prepared before the trigger, because the warning is modal and keeps trigger()
    // from returning until its button is clicked.
    answerModal(TranslationManager::instance()->translate(QStringLiteral("id_help_not_found")), [&title](QWidget *modal) {
        title = modal->windowTitle();
        static_cast<QMessageBox *>(modal)->button(QMessageBox::Ok)->click();
    });
    // Help is taken by position, as the fourth entry of the application menu; inserting an entry
    // before it means changing this index.
    QMenu *help = bar.applicationMenu()->actions().at(3)->menu();
    QVERIFY(help);
    help->actions().at(0)->trigger();
    QCOMPARE(opened, 0);
    // The title is filled only inside the answer, so this also proves that the warning appeared.
    QCOMPARE(title, TranslationManager::instance()->translate(QStringLiteral("id_warning")));
}

// The menu button sits at the right edge of a maximised window: the menu
// and its submenus open inside the screen.
void TitleBarTest::menuStaysOnTheScreen()
{
    // Real texts matter here, since the width of the menus, and with it whether they fit, depends
    // on them.
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    for (const char *name : {"lang_en.xml", "lang_ja.xml", "lang_zh_CN.xml"})
        touch(m_folder.path() + QStringLiteral("/lang/") + QLatin1String(name));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    auto *bar = new TitleBar(&window);
    // A window as wide as the screen puts the menu button at the right edge, where a menu opening
    // to the right would run off the screen.
    window.setGeometry(screen.left(), screen.top(), screen.width(), 32);
    bar->setGeometry(0, 0, screen.width(), 32);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *set = bar->findChild<SetButton *>();
    QVERIFY(set);
    const QPoint click(set->width() - 2, set->height() / 2);
    // QTest::mouseClick sends events without a promise that the real pointer moves, so it is
    // placed on the same point, two pixels inside the button's right edge.
    QCursor::setPos(set->mapToGlobal(click));
    QTest::mouseClick(set, Qt::LeftButton, Qt::NoModifier, click);
    QMenu *menu = bar->applicationMenu();
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QVERIFY2(screen.contains(menu->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                               .arg(menu->x())
                                                               .arg(menu->y())
                                                               .arg(menu->width())
                                                               .arg(menu->height())));
    // Each submenu opens beside its entry, inside the screen too.
    for (QAction *entry : menu->actions()) {
        // Entries without a submenu, hidden entries and empty submenus would open nothing, and the
        // wait below would time out on them.
        if (!entry->menu() || !entry->isVisible() || entry->menu()->isEmpty())
            continue;
        menu->setActiveAction(entry);
        // A submenu may open with a delay after its entry becomes active, hence the repeated check
        // instead of a single one.
        QTRY_VERIFY(entry->menu()->isVisible());
        QVERIFY2(screen.contains(entry->menu()->geometry()), qPrintable(entry->text()));
        entry->menu()->hide();
    }
    menu->hide();
}

void TitleBarTest::loginDisablesTheInterfaceConfiguration()
{
    // Starts from a known style that differs from the one triggered first, so that the trigger is
    // a real change and gives exactly one signal.
    SettingIni::instance()->changeUIStyle(UIStyle::Concise);
    TitleBar bar;
    QSignalSpy changed(&bar, &TitleBar::signalPageEditSettingsChanged);
    const QList<QAction *> styles = bar.uiStyleActions();
    QVERIFY(styles.at(0)->isChecked());

    styles.at(1)->trigger();
    QCOMPARE(SettingIni::instance()->getUIStyle(), UIStyle::Professional);
    QCOMPARE(changed.count(), 1);

    bar.setLoginStatus(true);
    for (QAction *a : styles)
        QVERIFY(!a->isEnabled());
    QCOMPARE(bar.userLabel()->text(), TranslationManager::instance()->translate(QStringLiteral("id_logged_in")));
    // A trigger that still arrives changes nothing.
    QMetaObject::invokeMethod(&bar, "slotChangeUIStyle", Q_ARG(QAction *, styles.at(2)));
    // The slot was called directly because trigger() does nothing on a disabled action; this tests
    // the slot's own refusal, with the style and the signal count still those from before the
    // log-in.
    QCOMPARE(SettingIni::instance()->getUIStyle(), UIStyle::Professional);
    QCOMPARE(changed.count(), 1);

    bar.setLoginStatus(false);
    QVERIFY(styles.at(2)->isEnabled());
    // init() does not reset the interface style, so it is put back for the tests that follow.
    SettingIni::instance()->changeUIStyle(UIStyle::Concise);
}

void TitleBarTest::userAreaNeedsPluginAndOption()
{
    TitleBar bar;
    struct Row
    {
        bool loaded;
        bool option;
        bool shown;
    };
    for (const Row &row : {Row{false, true, false}, Row{true, true, true}, Row{true, false, false},
                           Row{false, false, false}}) {
        bar.setAuditPluginLoaded(row.loaded);
        bar.setAuditButtonVisible(row.option);
        // The bar is never shown, so isVisible() would be false in each row; isHidden() tells
        // whether the button itself was hidden. The third row follows a shown one and so also
        // checks that the area disappears again.
        QCOMPARE(!bar.userButton()->isHidden(), row.shown);
        QCOMPARE(!bar.userLabel()->isHidden(), row.shown);
    }
}

void TitleBarTest::userButtonAndMenu()
{
    TitleBar bar;
    QSignalSpy actions(&bar, &TitleBar::auditActionTriggered);
    // The same button has two meanings: logged out it asks for the log-in, logged in it opens the
    // user settings.
    bar.userButton()->click();
    bar.setLoginStatus(true);
    bar.userButton()->click();
    const QList<QAction *> menu = bar.userMenu()->actions();
    menu.at(0)->trigger(); // switch user
    const QString logoutQuestion = TranslationManager::instance()->translate(QStringLiteral("id_confirm_logout_message"));
    // Each answer serves one question and is prepared before the trigger that raises it.
    answerModal(logoutQuestion, [](QWidget *m) { static_cast<QMessageBox *>(m)->button(QMessageBox::No)->click(); });
    menu.at(2)->trigger(); // log out, answered No
    answerModal(logoutQuestion, [](QWidget *m) { static_cast<QMessageBox *>(m)->button(QMessageBox::Yes)->click(); });
    menu.at(2)->trigger(); // log out, answered Yes
    QStringList names;
    for (const QList<QVariant> &args : actions)
        names << args.at(0).toString();
    // Five user actions give four signals: the log-out answered No leaves no trace.
    QCOMPARE(names, (QStringList{QStringLiteral("showLogin"), QStringLiteral("showUserSettings"),
                                 QStringLiteral("showLogin"), QStringLiteral("logout")}));
}

void TitleBarTest::maximiseGlyphFollowsOnlyItsWindow()
{
    QWidget window;
    auto *bar = new TitleBar(&window);
    QWidget other;
    // A state change reported for another window must leave this bar's glyph alone, even though
    // the call reaches the bar.
    bar->onWindowMaximizedStateChange(&other, true);
    QVERIFY(!bar->maximizeButton()->isMaximized());
    bar->onWindowMaximizedStateChange(&window, true);
    QVERIFY(bar->maximizeButton()->isMaximized());

    // The window's title and icon follow into the bar.
    window.setWindowTitle(QStringLiteral("5.6.1"));
    // The title was set after the bar was built, so a label with this text can only come from
    // following the window. It is found by its text, without relying on an object name.
    QLabel *title = nullptr;
    for (QLabel *label : bar->findChildren<QLabel *>())
        if (label->text() == QLatin1String("5.6.1"))
            title = label;
    QVERIFY(title);
}

void TitleBarTest::buttonsRecolourOnlyForTheLeftButton()
{
    QWidget window;
    auto *close = new CloseButton(QStringLiteral(":/qss/blackIcon/close.svg"), &window);
    auto *minimize = new MinimizeButton(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(close->size(), QSize(46, 32));
    QCOMPARE(close->hoverBackground(), QColor(232, 17, 35, 255));
    QCOMPARE(minimize->backgroundColor(), QColor(0, 0, 0, 0));

    QSignalSpy clicked(close, &QAbstractButton::clicked);
    QTest::mousePress(close, Qt::RightButton);
    // state() is compared with an int because QCOMPARE needs the same type on both sides.
    QCOMPARE(close->state(), int(TitleBarButton::Normal));
    QTest::mouseRelease(close, Qt::RightButton);
    QCOMPARE(clicked.count(), 0);

    QTest::mousePress(close, Qt::LeftButton);
    QCOMPARE(close->state(), int(TitleBarButton::Pressed));
    QCOMPARE(close->backgroundColor(), QColor(241, 112, 122, 255));
    QTest::mouseRelease(close, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    // No release handling: the pressed colours stay until the pointer leaves.
    QCOMPARE(close->state(), int(TitleBarButton::Pressed));
}

void TitleBarTest::glyphsKeepTheirShape_data()
{
    QTest::addColumn<QString>("svg");
    // Selects the button class as well as the checks: true builds a CloseButton and adds the cross
    // and hover checks, false builds a SetButton and stops after size, place and colour.
    QTest::addColumn<bool>("cross");
    QTest::newRow("close, black theme") << ":/qss/blackIcon/close.svg" << true;
    QTest::newRow("close, white theme") << ":/qss/whiteIcon/close.svg" << true;
    QTest::newRow("application menu") << ":/qss/blackIcon/set_black.svg" << false;
}

// The SVG glyph is drawn square and centred at its own size, in the state's
// colour, and only the glyph takes that colour: the close button's cross is
// a cross on the red hover background, not a white disk stretched across it.
void TitleBarTest::glyphsKeepTheirShape()
{
    QFETCH(QString, svg);
    QFETCH(bool, cross);
    QWidget window;
    // The two branches have different pointer types, so one is cast to the common base to give the
    // conditional a type.
    SvgTitleBarButton *button = cross ? static_cast<SvgTitleBarButton *>(new CloseButton(svg, &window))
                                      : new SetButton(svg, &window);
    QVERIFY(!button->document().isNull());
    const QImage normal = painted(button);
    QRect glyph;
    int opaque = 0;
    for (int y = 0; y < normal.height(); ++y)
        for (int x = 0; x < normal.width(); ++x)
            if (qAlpha(normal.pixel(x, y)) > 0) {
                // Starting from a null rectangle, uniting it with each painted pixel yields the
                // bounding box of the glyph.
                glyph |= QRect(x, y, 1, 1);
                // Fainter edge pixels count for the bounding box but not for the colour, where
                // rounding at low alpha would distort the channels too much.
                if (qAlpha(normal.pixel(x, y)) >= 128) {
                    // In the foreground colour (up to the rounding of
                    // partly covered pixels).
                    ++opaque;
                    const QColor c(normal.pixel(x, y));
                    const QColor fg = button->foregroundColor();
                    // The differences of the three channels are summed: 3 in each gives 9 and
                    // passes, 4 in each gives 12 and fails.
                    QVERIFY(qAbs(c.red() - fg.red()) + qAbs(c.green() - fg.green()) + qAbs(c.blue() - fg.blue()) < 12);
                }
            }
    // A close glyph stretched over its button would measure about 46 x 32 and fail here and in the
    // square check below.
    QVERIFY2(glyph.width() >= 8 && glyph.width() <= 22, qPrintable(QStringLiteral("glyph %1 x %2").arg(glyph.width()).arg(glyph.height())));
    QVERIFY2(qAbs(glyph.width() - glyph.height()) <= 1, qPrintable(QStringLiteral("glyph %1 x %2").arg(glyph.width()).arg(glyph.height())));
    // One pixel of tolerance covers integer rounding: a glyph from x 18 to 27 has its centre at
    // 22, while half of a 46 pixel wide button is 23.
    QVERIFY(qAbs(glyph.center().x() - button->width() / 2) <= 1);
    QVERIFY(qAbs(glyph.center().y() - button->height() / 2) <= 1);
    // Without this, a glyph with only faint pixels would pass, as the colour check above would
    // never have run.
    QVERIFY(opaque > 0);
    if (!cross)
        return;
    // A cross: its middle drawn, the middle of its sides not, most of its
    // square empty.
    QVERIFY(qAlpha(normal.pixel(glyph.center())) > 128);
    // The upper middle and the left middle lie between the arms of a cross, whereas a disk would
    // touch its box at both points.
    QCOMPARE(qAlpha(normal.pixel(glyph.center().x(), glyph.top())), 0);
    QCOMPARE(qAlpha(normal.pixel(glyph.left(), glyph.center().y())), 0);
    int drawn = 0;
    for (int y = glyph.top(); y <= glyph.bottom(); ++y)
        for (int x = glyph.left(); x <= glyph.right(); ++x)
            drawn += qAlpha(normal.pixel(x, y)) > 0;
    // A disk fills about 78 percent of its bounding square, a thin cross far less than half.
    QVERIFY2(drawn * 2 < glyph.width() * glyph.height(), qPrintable(QString::number(drawn)));

    // The event is sent directly, so the hover state does not depend on where the pointer is.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(button, &enter);
    QCOMPARE(button->state(), int(TitleBarButton::Hover));
    const QImage hover = painted(button);
    int white = 0;
    int red = 0;
    for (int y = 0; y < hover.height(); ++y)
        for (int x = 0; x < hover.width(); ++x) {
            const QColor c(hover.pixel(x, y));
            // The hover red has green 17 and blue 35, so both exceed 128 only where white covers
            // roughly half of the pixel or more.
            white += c.green() > 128 && c.blue() > 128; // the white cross, partly covered pixels too
            red += c == QColor(232, 17, 35);
        }
    const int area = hover.width() * hover.height();
    // For a button of 46 x 32 the area is 1472: at most 147 pixels may be white, and at least 1178
    // must be the exact red below. Blended edge pixels may count for neither.
    QVERIFY2(white > 0 && white * 10 < area, qPrintable(QString::number(white)));
    QVERIFY2(red * 10 > area * 8, qPrintable(QString::number(red)));
}

QTEST_MAIN(TitleBarTest)
#include "test_gui_title_bar.moc"
