// CheckBoxHeader offscreen: the box follows section 0 (text, place, width,
// hidden column, missing model), user clicks report checked/unchecked, and
// the owner's setCheckState never reports back.
#include "foundation/CheckBoxHeader.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleOptionButton>
#include <QTableView>
#include <QtTest>


namespace {

// Drives a CheckBoxHeader inside a shown table view and compares its check box with the header's
// own section geometry and with the signals it sends. A test builds a Fixture, changes the model,
// the header or the box, and then checks the result, waiting with the QTRY macros where the box
// may follow later. Real mouse clicks stand for the user and setCheckState() for the owner,
// because only the clicks may be reported.
struct Fixture
{
    // The view has to be shown and exposed before a test starts: a child widget counts as visible
    // only while its window is shown.
    explicit Fixture(int columns, const QStringList &labels = {})
        : model(3, columns)
    {
        if (!labels.isEmpty())
            model.setHorizontalHeaderLabels(labels);
        view.setModel(&model);
        header = new CheckBoxHeader(Qt::Horizontal, &view);
        view.setHorizontalHeader(header);
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        box = header->findChild<QCheckBox *>();
        QVERIFY(box);
    }
    // Declared before the view so that it is destroyed after it. The two pointers below are not
    // owned here; Qt's parent chain deletes those objects with the view.
    QStandardItemModel model;
    QTableView view;
    CheckBoxHeader *header = nullptr;
    QCheckBox *box = nullptr;
};

// The box is stretched to the section's width, so its centre can lie beyond the indicator and
// text. The style is asked where the indicator is, and the click goes there.
void clickBox(QCheckBox *box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, indicator.center());
}

} // namespace

class TestCheckBoxHeader : public QObject
{
    Q_OBJECT

private slots:
    // Lets QSignalSpy keep the signal's argument as a QVariant.
    void initTestCase() { qRegisterMetaType<Qt::CheckState>(); }

    void boxFollowsSectionZero()
    {
        Fixture f(3, {QStringLiteral("Selected"), QStringLiteral("Name"), QStringLiteral("X")});
        QTRY_VERIFY(f.box->isVisible());
        QCOMPARE(f.box->text(), QStringLiteral("Selected"));
        // Two pixels stay free on either side: a section at 0 that is 100 wide gives a box at x 2
        // with width 96.
        const QRect expected(f.header->sectionViewportPosition(0) + 2, 0, f.header->sectionSize(0) - 4,
                             f.header->height());
        QCOMPARE(f.box->geometry(), expected);

        // A label change reaches the box; moving section 0 moves the box.
        f.model.setHorizontalHeaderItem(0, new QStandardItem(QStringLiteral("All")));
        QCOMPARE(f.box->text(), QStringLiteral("All"));
        // Moves the section visually only; it keeps logical index 0, so the box must travel with
        // it.
        f.header->moveSection(0, 2);
        QTRY_COMPARE(f.box->x(), f.header->sectionViewportPosition(0) + 2);
        QVERIFY(f.box->x() > f.header->sectionViewportPosition(1));

        // Hiding the first column hides the box; showing it places it again.
        f.view.setColumnHidden(0, true);
        QVERIFY(!f.box->isVisible());
        // Moved while hidden, so the box has to take the new position when the column returns.
        f.header->moveSection(2, 0);
        f.view.setColumnHidden(0, false);
        QTRY_VERIFY(f.box->isVisible());
        QCOMPARE(f.box->x(), f.header->sectionViewportPosition(0) + 2);
    }

    void narrowSectionWidens()
    {
        Fixture f(2, {QStringLiteral("A rather long caption"), QStringLiteral("Name")});
        f.view.setColumnWidth(0, 10);
        // Ten pixels cannot hold the caption, so the section grows. With a size hint of 150 it
        // becomes 162, and the box gets 158.
        QCOMPARE(f.header->sectionSize(0), f.box->sizeHint().width() + 12);
        QCOMPARE(f.box->width(), f.header->sectionSize(0) - 4);
    }

    void boxWithoutTextOrSections()
    {
        Fixture unlabelled(2);
        unlabelled.model.setHorizontalHeaderItem(0, new QStandardItem);
        QTRY_VERIFY(unlabelled.box->isVisible());
        QCOMPARE(unlabelled.box->text(), QString());

        QTableView bare;
        auto *header = new CheckBoxHeader(Qt::Horizontal, &bare);
        bare.setHorizontalHeader(header);
        bare.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bare));
        QVERIFY(!header->findChild<QCheckBox *>()->isVisible());

        // Three rows but no columns, so there is no section 0 to place the box on, even when the
        // update is called directly.
        QStandardItemModel empty(3, 0);
        bare.setModel(&empty);
        header->updateBoxGeometry();
        QVERIFY(!header->findChild<QCheckBox *>()->isVisible());

        // This header does have sections, one for each model row, yet a vertical header keeps its
        // box hidden.
        CheckBoxHeader vertical(Qt::Vertical);
        vertical.setModel(&unlabelled.model);
        vertical.show();
        QVERIFY(!vertical.findChild<QCheckBox *>()->isVisible());
    }

    void clicksAndOwnerState()
    {
        Fixture f(2, {QStringLiteral("Selected"), QStringLiteral("Name")});
        QTRY_VERIFY(f.box->isVisible());
        QSignalSpy spy(f.header, &CheckBoxHeader::checkStateChanged);

        f.header->setCheckState(Qt::Checked);
        QCOMPARE(f.box->checkState(), Qt::Checked);
        f.header->setCheckState(Qt::Unchecked);
        QCOMPARE(f.box->checkState(), Qt::Unchecked);
        QCOMPARE(spy.count(), 0);

        clickBox(f.box);
        QCOMPARE(spy.count(), 1);
        // takeFirst() also empties the spy, so later counts start from zero.
        QCOMPARE(spy.takeFirst().at(0).value<Qt::CheckState>(), Qt::Checked);
        QCOMPARE(f.header->checkState(), Qt::Checked);

        // After the owner shows the third state, clicks run partial ->
        // checked -> unchecked -> partial; partial reports as unchecked, so
        // the last click reports nothing.
        f.header->setCheckState(Qt::PartiallyChecked);
        QCOMPARE(f.box->checkState(), Qt::PartiallyChecked);
        const Qt::CheckState expected[] = {Qt::Checked, Qt::Unchecked};
        for (Qt::CheckState state : expected) {
            clickBox(f.box);
            QCOMPARE(spy.count(), 1);
            QCOMPARE(spy.takeFirst().at(0).value<Qt::CheckState>(), state);
        }
        clickBox(f.box);
        QCOMPARE(f.box->checkState(), Qt::PartiallyChecked);
        QCOMPARE(spy.count(), 0);
        // The header's state has two values: the box shows partial while the header answers
        // unchecked.
        QCOMPARE(f.header->checkState(), Qt::Unchecked);
    }
};

QTEST_MAIN(TestCheckBoxHeader)
#include "test_check_box_header.moc"
