// The colour-composite source list offscreen: CCImageModel's data, roles,
// flags, headers, every setData case, markers, insert bounds and the empty
// rows of insertRows (all under QAbstractItemModelTester); CCImageManager's
// header box and rows following each other, OK and Cancel, and the empty list.
#include "Smart/CCImageManager.h"
#include "Smart/CCImageModel.h"

#include "foundation/TranslationManager.h"
#include "foundation/CheckBoxHeader.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QColor>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

#include <functional>

using Info = std::shared_ptr<CCProcessInfo>;

namespace {

// Kept as int because the alignment roles are read back with toInt().
const int Align = int(Qt::AlignLeft | Qt::AlignVCenter);

// Three rows that cover the cases: a ticked plain image, a ticked background, and an unticked live
// source that carries the selected marker. The records are shared pointers, so a test can change
// or inspect a record through the fixture while the model holds it too.
struct ModelFixture
{
    ModelFixture()
        : tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest)
    {
        plain = std::make_shared<CCProcessInfo>(true, false, 10, 20, 30, false, 50, 50, 50, 0, 0,
                                                QStringLiteral("a.png"), false);
        background = std::make_shared<CCProcessInfo>(true, true, 0, 255, 0, false, 50, 50, 50, 0, 0,
                                                     QStringLiteral("b.png"), false);
        live = std::make_shared<CCProcessInfo>(false, false, 255, 0, 0, true, 50, 50, 50, 0, 0,
                                               QStringLiteral("OrvantTmpColorCompositeFrame1"), true);
        model.insertItem(0, plain);
        model.insertItem(1, background);
        model.insertItem(2, live);
    }
    // The model must be declared before the tester. Members are built in this order and destroyed
    // in reverse, so the tester's model exists for the tester's whole life.
    CCImageModel model;
    QAbstractItemModelTester tester;
    Info plain, background, live;
};

} // namespace

class TestCCSourceList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QSignalSpy needs the argument type registered to record it. managerChecks spies on the
        // header's check-state signal, so this has to run before that spy is made.
        qRegisterMetaType<Qt::CheckState>();
        QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    }

    void modelData()
    {
        ModelFixture f;
        const CCImageModel &m = f.model;
        QCOMPARE(m.rowCount(), 3);
        QCOMPARE(m.columnCount(), 4);
        QCOMPARE(m.rowCount(m.index(0, 0)), 0); // cells have no children

        // QVariant() marks a role the cell does not answer. The colour cell shows text only for
        // the background row, and the last column shows "*" for the live source instead of the
        // translated yes.
        const struct
        {
            int row, column, role;
            QVariant expected;
        } cells[] = {
            {0, 0, Qt::DisplayRole, QString()},
            {0, 0, Qt::CheckStateRole, int(Qt::Checked)},
            {2, 0, Qt::CheckStateRole, int(Qt::Unchecked)},
            {0, 1, Qt::DisplayRole, QString()},
            {1, 1, Qt::DisplayRole, translated("id_background")},
            {0, 2, Qt::DisplayRole, QStringLiteral("a.png")},
            {2, 2, Qt::DisplayRole, QStringLiteral("OrvantTmpColorCompositeFrame1")},
            {0, 3, Qt::DisplayRole, translated("id_yes")},
            {2, 3, Qt::DisplayRole, QStringLiteral("*")},
            {1, 2, Qt::CheckStateRole, QVariant()},
            {0, 1, Qt::EditRole, QVariant()},
            {0, 2, Qt::DecorationRole, QVariant()},
        };
        for (const auto &c : cells) {
            const QVariant got = m.data(m.index(c.row, c.column), c.role);
            // The message names row, column and role, which a plain QCOMPARE inside the loop would
            // not tell.
            QVERIFY2(got == c.expected, qPrintable(QStringLiteral("cell %1,%2 role %3: %4")
                                                       .arg(c.row).arg(c.column).arg(c.role).arg(got.toString())));
        }
        for (int column = 0; column < 4; ++column)
            QCOMPARE(m.data(m.index(1, column), Qt::TextAlignmentRole).toInt(), Align);
        QVERIFY(!m.data(QModelIndex(), Qt::DisplayRole).isValid());

        const char *headers[] = {"id_enable", "id_dye", "id_name", "id_image"};
        for (int s = 0; s < 4; ++s)
            QCOMPARE(m.headerData(s, Qt::Horizontal, Qt::DisplayRole).toString(), translated(headers[s]));
        // Section 4 is one past the last column. Captions exist only for the horizontal header and
        // the display role, while the alignment below is answered for a vertical section too.
        QVERIFY(!m.headerData(4, Qt::Horizontal, Qt::DisplayRole).isValid());
        QVERIFY(!m.headerData(0, Qt::Vertical, Qt::DisplayRole).isValid());
        QVERIFY(!m.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
        QCOMPARE(m.headerData(7, Qt::Vertical, Qt::TextAlignmentRole).toInt(), Align);

        const Qt::ItemFlags base = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        QCOMPARE(m.flags(m.index(0, 0)), base | Qt::ItemIsUserCheckable);
        for (int column = 1; column < 4; ++column)
            QCOMPARE(m.flags(m.index(0, column)), base);
        QCOMPARE(m.flags(QModelIndex()), Qt::ItemFlags());

        // The index returned points to column 1 of the marked row, not column 0. Row 2 holds the
        // live source.
        QCOMPARE(m.selectedIndex(), m.index(2, 1));
        QVERIFY(m.hasBackground());
        // Another column of the same row leads to the same record. Comparing shared pointers tests
        // that it is the same object, not an equal copy.
        QCOMPARE(m.processInfo(m.index(1, 3)), f.background);
        QVERIFY(!m.processInfo(QModelIndex()));
    }

    void modelSetData()
    {
        ModelFixture f;
        CCImageModel &m = f.model;
        QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
        // Two record signals are watched apart from the model's dataChanged: processInfoChanged is
        // expected for a tick or colour edit that takes effect, rgbChanged for colour edits.
        QSignalSpy recompose(f.plain.get(), &CCProcessInfo::processInfoChanged);
        QSignalSpy rgb(f.plain.get(), &CCProcessInfo::rgbChanged);

        const auto colour = [&] {
            // getRGB fills its three arguments. Starting at -1 gives an invalid colour if it does
            // not, and no case expects that.
            int r = -1, g = -1, b = -1;
            f.plain->getRGB(r, g, b);
            return QColor(r, g, b);
        };
        // The cases run in order on row 0, and each starts from what the previous one left.
        // "untick again" needs the row unticked, and "display role" expects the black set by
        // "unconvertible colour". Being accepted is not the same as recomposing: the repeated
        // untick returns true and emits dataChanged, but the record stays silent because its state
        // does not change.
        const struct
        {
            const char *name;
            int column, role;
            QVariant value;
            bool accepted;
            int recomposes;
            std::function<bool()> effect;
        } cases[] = {
            {"untick", 0, Qt::CheckStateRole, int(Qt::Unchecked), true, 1, [&] { return !f.plain->isEnable(); }},
            {"untick again", 0, Qt::CheckStateRole, int(Qt::Unchecked), true, 0, [&] { return !f.plain->isEnable(); }},
            {"tick", 0, Qt::CheckStateRole, int(Qt::Checked), true, 1, [&] { return f.plain->isEnable(); }},
            {"edit enable column", 0, Qt::EditRole, true, false, 0, [] { return true; }},
            {"colour", 1, Qt::EditRole, QColor(1, 2, 3), true, 1, [&] { return colour() == QColor(1, 2, 3); }},
            {"colour as text", 1, Qt::EditRole, QStringLiteral("#ff8000"), true, 1,
             [&] { return colour() == QColor(255, 128, 0); }},
            {"colour by check role", 1, Qt::CheckStateRole, QColor(4, 5, 6), true, 1,
             [&] { return colour() == QColor(4, 5, 6); }},
            {"unconvertible colour", 1, Qt::EditRole, QPointF(1, 2), true, 1, [&] { return colour() == QColor(0, 0, 0); }},
            {"name", 2, Qt::EditRole, QStringLiteral("x"), false, 0,
             [&] { return f.plain->getName() == QStringLiteral("a.png"); }},
            {"live marker", 3, Qt::EditRole, true, true, 0, [&] { return f.plain->isSelected(); }},
            {"live marker off", 3, Qt::CheckStateRole, false, true, 0, [&] { return !f.plain->isSelected(); }},
            {"display role", 1, Qt::DisplayRole, QColor(9, 9, 9), false, 0, [&] { return colour() == QColor(0, 0, 0); }},
        };
        for (const auto &c : cases) {
            // Only these two spies start afresh for each case. The rgb spy keeps counting over the
            // whole table.
            changed.clear();
            recompose.clear();
            const QModelIndex index = m.index(0, c.column);
            QVERIFY2(m.setData(index, c.value, c.role) == c.accepted, c.name);
            QVERIFY2(changed.count() == (c.accepted ? 1 : 0), c.name);
            if (c.accepted) {
                QCOMPARE(changed.at(0).at(0).value<QModelIndex>(), index);
                QCOMPARE(changed.at(0).at(1).value<QModelIndex>(), index);
                // An empty role list in dataChanged tells views that any role may have changed.
                QVERIFY2(changed.at(0).at(2).value<QVector<int>>().isEmpty(), c.name);
            }
            QVERIFY2(recompose.count() == c.recomposes, c.name);
            QVERIFY2(c.effect(), c.name);
        }
        // Four edits reach the colour: the QColor, the text "#ff8000", which converts to (255,
        // 128, 0), the one by check role, and the QPointF, which becomes an invalid colour with
        // channels 0, 0, 0.
        QCOMPARE(rgb.count(), 4);
        QVERIFY(!m.setData(QModelIndex(), true, Qt::EditRole));
        // Row 5 does not exist, so index() returns an invalid index and the edit is refused like
        // the one above.
        QVERIFY(!m.setData(m.index(5, 1), QColor(1, 1, 1), Qt::EditRole));
        QCOMPARE(m.data(m.index(0, 3)).toString(), translated("id_yes"));
    }

    void modelRowsAndEmptyRows()
    {
        ModelFixture f;
        CCImageModel &m = f.model;
        // Valid insert positions run from 0 to the row count, here 3, so -1 and 4 are refused and
        // 3 appends. The same record then stands in rows 0 and 3.
        QVERIFY(!m.insertItem(-1, f.plain));
        QVERIFY(!m.insertItem(4, f.plain));
        QVERIFY(m.insertItem(3, f.plain)); // at the row count: appends
        QCOMPARE(m.rowCount(), 4);
        QCOMPARE(m.processInfo(m.index(3, 0)), f.plain);

        // Rows without a record read as empty and refuse edits.
        QVERIFY(!m.insertRows(-1, 1));
        QVERIFY(!m.insertRows(0, 0));
        QVERIFY(!m.insertRows(5, 1));
        // Two empty rows go in front, moving plain to 2, background to 3, live to 4 and the second
        // plain to 5.
        QVERIFY(m.insertRows(0, 2));
        QCOMPARE(m.rowCount(), 6);
        for (int column = 0; column < 4; ++column) {
            QVERIFY(!m.data(m.index(0, column), Qt::DisplayRole).isValid());
            QVERIFY(!m.data(m.index(1, column), Qt::CheckStateRole).isValid());
            QVERIFY(!m.setData(m.index(0, column), QColor(1, 2, 3), Qt::EditRole));
            QVERIFY(!m.setData(m.index(0, column), int(Qt::Checked), Qt::CheckStateRole));
        }
        QVERIFY(!m.processInfo(m.index(1, 0)));
        // The search has to step over rows 0 and 1, which have no record, before it reaches the
        // live source.
        QCOMPARE(m.selectedIndex(), m.index(4, 1));
        QVERIFY(m.hasBackground());

        QVERIFY(!m.removeRows(-1, 1));
        QVERIFY(!m.removeRows(0, 0));
        // Rows 0 to 5 exist, so removing two from row 5 would run past the end. The request is
        // refused as a whole, not cut short to one row.
        QVERIFY(!m.removeRows(5, 2));
        QVERIFY(m.removeRows(3, 2)); // the background and the live source
        QCOMPARE(m.rowCount(), 4);
        QVERIFY(!m.hasBackground());
        QVERIFY(!m.selectedIndex().isValid());
        // Now an empty row is last as well. With neither a background nor a marked record left,
        // both searches run through the whole list, empty rows included, and find nothing.
        QVERIFY(m.insertRows(4, 1));
        QVERIFY(!m.hasBackground());
        QVERIFY(!m.selectedIndex().isValid());
    }

    void managerForm()
    {
        CCImageManager d;
        QCOMPARE(d.objectName(), QStringLiteral("CCImageManager"));
        QCOMPARE(d.windowTitle(), translated("id_sourceImg"));
        QVERIFY(!(d.windowFlags() & Qt::WindowContextHelpButtonHint));
        QCOMPARE(d.tableView()->objectName(), QStringLiteral("imgName_tableView"));
        QCOMPARE(d.buttonBox()->objectName(), QStringLiteral("buttonBox"));
        QCOMPARE(d.buttonBox()->button(QDialogButtonBox::Ok)->text(), translated("id_ok"));
        QCOMPARE(d.buttonBox()->button(QDialogButtonBox::Cancel)->text(), translated("id_cancel"));
        QCOMPARE(d.model()->headerData(0, Qt::Horizontal).toString(), translated("id_selected"));
        QCOMPARE(d.model()->headerData(1, Qt::Horizontal).toString(), translated("id_name"));
        // The cast gives both sides the type QHeaderView *, which QCOMPARE needs.
        QCOMPARE(d.tableView()->horizontalHeader(), static_cast<QHeaderView *>(d.header()));
        // Edit triggers concern opening an editor, so names stay fixed while the check boxes can
        // still be ticked.
        QCOMPARE(d.tableView()->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(d.tableView()->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(d.tableView()->selectionMode(), QAbstractItemView::SingleSelection);
        QVERIFY(d.tableView()->verticalHeader()->isHidden());
        QVERIFY(d.header()->stretchLastSection());
        QCOMPARE(d.header()->defaultAlignment(), Qt::AlignLeft | Qt::AlignVCenter);
        QCOMPARE(d.header()->findChild<QCheckBox *>()->text(), translated("id_selected"));
    }

    void managerChecks()
    {
        CCImageManager d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QStandardItemModel *m = d.model();
        // Counts only changes the box announces itself. Filling the list and following the rows
        // must leave it at 0.
        QSignalSpy headerSpy(d.header(), &CheckBoxHeader::checkStateChanged);
        d.setImageNames({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        QCOMPARE(m->rowCount(), 3);
        QCOMPARE(d.header()->checkState(), Qt::Checked);
        QCOMPARE(headerSpy.count(), 0);
        for (int row = 0; row < 3; ++row) {
            QVERIFY(m->item(row, 0)->isCheckable());
            QCOMPARE(m->item(row, 0)->checkState(), Qt::Checked);
        }
        QCOMPARE(m->item(2, 1)->text(), QStringLiteral("c"));

        // Rows drive the header box.
        m->item(1, 0)->setCheckState(Qt::Unchecked);
        // One unticked row of three is enough to untick the box; there is no partly checked state
        // in between.
        QCOMPARE(d.header()->checkState(), Qt::Unchecked);
        m->item(1, 0)->setCheckState(Qt::Checked);
        QCOMPARE(d.header()->checkState(), Qt::Checked);
        // The box follows the rows without a signal. If it emitted one, unticking row 1 would be
        // pushed back to the rows and untick the other two as well.
        QCOMPARE(headerSpy.count(), 0);

        // The header box drives the rows, and the rows' changes do not feed
        // back into the box while it pushes.
        QList<Qt::CheckState> seen;
        // Records the box's state at the moment of each row change, so a brief flip during the
        // push is caught even if the final state is right.
        connect(m, &QStandardItemModel::itemChanged, this, [&] { seen << d.header()->checkState(); });
        QCheckBox *box = d.header()->findChild<QCheckBox *>();
        box->click();
        QCOMPARE(headerSpy.count(), 1);
        QCOMPARE(seen, QList<Qt::CheckState>({Qt::Unchecked, Qt::Unchecked, Qt::Unchecked}));
        for (int row = 0; row < 3; ++row)
            QCOMPARE(m->item(row, 0)->checkState(), Qt::Unchecked);
        seen.clear();
        box->click();
        // This direction is the telling one. After the first row is ticked the other two are still
        // unticked, so a box that followed the rows now would read Unchecked in the first entry.
        // Three entries also show that each row changed once.
        QCOMPARE(seen, QList<Qt::CheckState>({Qt::Checked, Qt::Checked, Qt::Checked}));

        // OK hands over the ticked names in row order.
        m->item(1, 0)->setCheckState(Qt::Unchecked);
        QSignalSpy names(&d, &CCImageManager::sendShouldAddImageNames);
        d.buttonBox()->button(QDialogButtonBox::Ok)->click();
        // One signal carries the whole list, not one signal per name.
        QCOMPARE(names.count(), 1);
        QCOMPARE(names.at(0).at(0).toStringList(), QStringList({QStringLiteral("a"), QStringLiteral("c")}));
        QCOMPARE(d.result(), int(QDialog::Accepted));

        // Cancel emits nothing.
        d.show();
        // Cleared so that the count below belongs to Cancel alone. OK has closed the dialog, which
        // is why it is shown again above.
        names.clear();
        d.buttonBox()->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(names.count(), 0);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(!d.isVisible());

        // An empty list: no rows, the box unticked, OK hands over nothing.
        d.setImageNames({});
        // The model pointer was taken before the first list was set and is still valid:
        // setImageNames refills the same model.
        QCOMPARE(m->rowCount(), 0);
        // "No row is unticked" also holds for an empty list, so the box needs its own rule here
        // and must not read Checked.
        QCOMPARE(d.header()->checkState(), Qt::Unchecked);
        d.buttonBox()->button(QDialogButtonBox::Ok)->click();
        // OK still emits with nothing ticked, so a receiver gets an empty list and must be ready
        // for it.
        QCOMPARE(names.count(), 1);
        QVERIFY(names.at(0).at(0).toStringList().isEmpty());
    }
};

QTEST_MAIN(TestCCSourceList)
#include "test_cc_source_list.moc"
