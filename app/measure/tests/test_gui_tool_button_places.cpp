// Every place that offers the drawing tools as buttons, read from the running
// widgets: the measuring page's tool grid, the floating panel, the settings
// dialog's page list, its general page's tool rows and the common-tool
// choice. Each button is listed in creation order with its object name,
// grid cell, size limits, text, tooltip, the pictures of its icon and what a
// click does (the drawing mode asked for, or the panel or stored name the
// place keeps for it), and the whole listing is compared with
// fixtures/tool-button-places.txt, line by line.
// ORVANT_WRITE_TOOL_BUTTON_PLACES=<file> writes the listing there instead.
#include <QAbstractButton>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QFile>
#include <QGridLayout>
#include <QIcon>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

#include "dialogs/CommonToolSetDialog.h"
#include "dialogs/GeneralSetWidget.h"
#include "dialogs/MeasureFlowPanel.h"
#include "dialogs/MeasureSetDialog.h"
#include "foundation/TranslationManager.h"
#include "measure/MeasureWidget.h"

namespace {

// The icon's pictures in the states the places use; "-" for none.
QString iconText(const QIcon &icon)
{
    if (icon.isNull())
        return QStringLiteral("-");
    QStringList parts;
    const QPair<QIcon::Mode, QIcon::State> states[] = {
        {QIcon::Normal, QIcon::Off}, {QIcon::Disabled, QIcon::Off}, {QIcon::Disabled, QIcon::On}};
    for (const auto &s : states) {
        const QImage image = icon.pixmap(QSize(26, 26), s.first, s.second).toImage().convertToFormat(
            QImage::Format_ARGB32);
        QCryptographicHash hash(QCryptographicHash::Sha1);
        for (int y = 0; y < image.height(); ++y)
            hash.addData(reinterpret_cast<const char *>(image.constScanLine(y)), image.width() * 4);
        parts << QString::fromLatin1(hash.result().toHex().left(12));
    }
    return parts.join(QLatin1Char('/'));
}

// The cell of a widget (or of the cell widget holding it) in a grid.
QString cellOf(QWidget *w)
{
    for (QWidget *cell = w; cell && cell->parentWidget(); cell = cell->parentWidget()) {
        auto *grid = qobject_cast<QGridLayout *>(cell->parentWidget()->layout());
        if (!grid)
            continue;
        const int index = grid->indexOf(cell);
        if (index < 0)
            continue;
        int row, column, rows, columns;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        return QStringLiteral("%1,%2").arg(row).arg(column);
    }
    return QStringLiteral("-");
}

QString sizeText(QSize s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

QString line(const QString &place, QAbstractButton *b, const QString &action)
{
    return QStringList{place,
                       b->objectName(),
                       QString::fromLatin1(b->metaObject()->className()),
                       cellOf(b),
                       sizeText(b->minimumSize()) + QLatin1Char('-') + sizeText(b->maximumSize()),
                       b->isCheckable() ? QStringLiteral("checkable") : QStringLiteral("plain"),
                       b->text(),
                       b->toolTip(),
                       b->property("tipId").toString(),
                       iconText(b->icon()),
                       action}
        .join(QLatin1Char('|'));
}

// The mode a click asks for, "-" when it asks for none.
template <typename Sender, typename Signal>
QString clickedMode(QAbstractButton *b, Sender *sender, Signal signal)
{
    QSignalSpy spy(sender, signal);
    b->click();
    if (spy.isEmpty())
        return QStringLiteral("-");
    return QStringLiteral("mode %1").arg(spy.takeFirst().at(0).toInt());
}

} // namespace

class ToolButtonPlacesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        qRegisterMetaType<DrawType>();
        QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    }
    void everyPlaceListsItsButtons();
};

void ToolButtonPlacesTest::everyPlaceListsItsButtons()
{
    QStringList lines;

    MeasureWidget page;
    page.ensureForm();
    page.show();
    for (const char *grid : {"measureToolPage_widget", "commToolPage_widget", "edgeToolPage_widget"}) {
        auto *holder = page.findChild<QWidget *>(QLatin1String(grid));
        QVERIFY(holder);
        for (QPushButton *b : holder->findChildren<QPushButton *>()) {
            const QString place = QStringLiteral("page:") + QLatin1String(grid);
            const QString mode = qstrcmp(grid, "measureToolPage_widget") == 0
                                     ? clickedMode(b, &page, &MeasureWidget::signalSetDrawMode)
                                     : QStringLiteral("-");
            lines << line(place, b, mode);
        }
    }

    MeasureFlowPanel flow;
    for (QPushButton *b : flow.findChildren<QPushButton *>())
        lines << line(QStringLiteral("flow"), b, clickedMode(b, &flow, &MeasureFlowPanel::signalSetDrawMode));

    MeasureSetDialog settings;
    settings.show();
    for (QToolButton *b : settings.findChildren<QToolButton *>()) {
        if (!b->objectName().endsWith(QLatin1String("tBtn")) && !b->objectName().endsWith(QLatin1String("_btn"))
            && !b->objectName().endsWith(QLatin1String("Set")) && !b->objectName().endsWith(QLatin1String("tbtn")))
            continue;
        if (b->parentWidget()->objectName() != QLatin1String("scrollAreaWidgetContents"))
            continue;
        b->click();
        QWidget *shown = settings.stack()->currentWidget();
        lines << line(QStringLiteral("settings"), b,
                      QStringLiteral("page %1 %2")
                          .arg(settings.stack()->currentIndex())
                          .arg(QString::fromLatin1(shown->metaObject()->className())));
    }

    GeneralSetWidget general;
    auto *generalTools = general.findChild<QWidget *>(QStringLiteral("widget_13"));
    QVERIFY(generalTools);
    for (QAbstractButton *b : generalTools->findChildren<QAbstractButton *>())
        lines << line(QStringLiteral("general"), b, b->property("DrawWidget").toString());

    CommonToolSetDialog common;
    auto *commonTools = common.findChild<QWidget *>(QStringLiteral("widget_13"));
    QVERIFY(commonTools);
    QStringList chosen;
    connect(&common, &CommonToolSetDialog::sendCommonBtn, this, [&chosen](const QStringList &tools) { chosen = tools; });
    for (QAbstractButton *b : commonTools->findChildren<QAbstractButton *>())
        lines << line(QStringLiteral("common"), b, b->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"));
    // The emitted choice keeps the table order whatever the click order.
    common.setCurrentTools({});
    auto boxes = commonTools->findChildren<QCheckBox *>();
    for (int i : {20, 3, 11, 0, 27, 14, 31}) {
        QVERIFY(i < boxes.size());
        boxes.at(i)->click();
    }
    lines << QStringLiteral("common choice|") + chosen.join(QLatin1Char(','));

    const QString writeTo = qEnvironmentVariable("ORVANT_WRITE_TOOL_BUTTON_PLACES");
    if (!writeTo.isEmpty()) {
        QFile out(writeTo);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
        QSKIP("listing written");
    }
    QFile in(QStringLiteral(ORVANT_MEASURE_FIXTURES "/tool-button-places.txt"));
    QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(in.fileName()));
    const QStringList expected = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (int i = 0; i < qMin(lines.size(), expected.size()); ++i)
        QCOMPARE(lines.at(i), expected.at(i));
    QCOMPARE(lines.size(), expected.size());
}

QTEST_MAIN(ToolButtonPlacesTest)
#include "test_gui_tool_button_places.moc"
