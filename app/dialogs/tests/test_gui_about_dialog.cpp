// The about box and its licence list: texts, the missing-logo fallback, and
// the licence list's entries (among them the icon theme).
#include "dialogs/AboutDialog.h"
#include "dialogs/LicenseDialog.h"
#include "foundation/TranslationManager.h"
#include "testsupport/ModalAnswers.h"

#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>

class AboutDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Orvant"));
        QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    }
    void aboutBoxTexts();
    void licenceEntries_data();
    void licenceEntries();
    void everyEntryEndsWithARule();
    void licenceButtonOpensTheList();
};

void AboutDialogTest::aboutBoxTexts()
{
    AboutDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("About Orvant"));
    QCOMPARE(dialog.iconLabel()->text(), QStringLiteral("Logo")); // no logo file beside the test
    QCOMPARE(dialog.versionLabel()->text(), QStringLiteral("x64, 5.6.1"));
    QCOMPARE(dialog.licenseButton()->text(), QStringLiteral("Open Source Licenses"));
}

void AboutDialogTest::licenceEntries_data()
{
    QTest::addColumn<QString>("fragment");
    QTest::newRow("Qt") << "<h3>Qt</h3><p><a href=\"https://www.qt.io/\">https://www.qt.io/</a></p><p>Licensed under LGPLv3</p>";
    QTest::newRow("QCustomPlot") << "<h3>QCustomPlot</h3>";
    QTest::newRow("QCustomPlot kind") << "<p>Licensed under GPLv3</p>";
    QTest::newRow("FreeType kind") << "<p>Licensed under FreeType License (FTL) or GPLv2</p>";
    QTest::newRow("icon theme") << "<h3>Breeze Icons</h3>";
    QTest::newRow("icon theme kind") << "<p>Licensed under LGPLv3+</p>";
    QTest::newRow("tiny-AES-c: no copyright paragraph")
        << "<p>Licensed under Unlicense (Public Domain)</p><pre>This is free";
    QTest::newRow("line breaks of a copyright") << "all rights reserved.<br>Copyright (C) 2015";
}

void AboutDialogTest::licenceEntries()
{
    QFETCH(QString, fragment);
    QVERIFY2(LicenseDialog::entriesHtml().contains(fragment), qPrintable(fragment));
}

void AboutDialogTest::everyEntryEndsWithARule()
{
    const QString html = LicenseDialog::entriesHtml();
    QCOMPARE(html.count(QStringLiteral("<h3>")), 14);
    QCOMPARE(html.count(QStringLiteral("<hr>")), 14);
    QVERIFY(html.endsWith(QStringLiteral("<hr>")));
    QVERIFY(html.indexOf(QStringLiteral("<h3>Qt</h3>")) < html.indexOf(QStringLiteral("<h3>QtXlsx</h3>")));
}

void AboutDialogTest::licenceButtonOpensTheList()
{
    AboutDialog dialog;
    dialog.show();
    QString title;
    QString content;
    answerModal(QStringLiteral("Open Source Licenses"), [&](QWidget *w) {
        title = w->windowTitle();
        if (auto *list = qobject_cast<LicenseDialog *>(w)) {
            content = list->browser()->toPlainText();
            list->accept();
        }
    });
    dialog.licenseButton()->click();
    QCOMPARE(title, QStringLiteral("Open Source Licenses"));
    QVERIFY(content.contains(QStringLiteral("Breeze Icons")));
}

QTEST_MAIN(AboutDialogTest)
#include "test_gui_about_dialog.moc"
