// DrawSetWidget: the label rule of the previews, the retranslation of the
// control captions and the path builders of the per-tool previews.
#include "dialogs/DrawSetWidget.h"

#include "foundation/DisplayNames.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QRegularExpression>
#include <QtMath>

namespace {

using Info = DrawGraphicsInfo;

struct LabelName
{
    const char *name;
    int option;
};

// Quantity names of label lines and the options that keep their lines, in
// the order the rule treats them.
const LabelName LabelNames[] = {
    {"R", Info::ShowRadius},         {"D", Info::ShowDiameter},  {"CLen", Info::ShowPerimeter},
    {"Radian", Info::ShowRadian},    {"Dis", Info::ShowDistance}, {"Len", Info::ShowLength},
    {"Area", Info::ShowArea},        {"Wid", Info::ShowWidth},   {"Hei", Info::ShowHeight},
    {"Eccentricity", Info::ShowEccentricity}, {"Center", Info::ShowCenter}, {"Angle", Info::ShowAngle},
};

// A source text in the current language; a colon stays after the text.
QString translatedCaption(QString s)
{
    if (s.isEmpty())
        return s;
    QString suffix;
    if (s.contains(QLatin1Char(':'))) {
        s.remove(QLatin1Char(':'));
        suffix = QStringLiteral(":");
    }
    translateDisplayName(s);
    return s + suffix;
}

} // namespace

void DrawSetWidget::removeLabelLines(QStringList &lines, const QString &name)
{
    const QStringList copy = lines;
    for (const QString &line : copy) {
        const int b = line.indexOf(QLatin1Char(']'));
        const int e = line.indexOf(QLatin1Char('='), b);
        const int length = e - b - 1;
        const QString lineName = line.mid(b + 1, length < 0 ? -1 : length).trimmed();
        if (lineName.isEmpty())
            break;
        if (lineName == name || lineName.left(lineName.size() - 1) == name)
            lines.removeOne(line);
    }
}

void DrawSetWidget::applyLabelOptions(QString &text) const
{
    QStringList lines = text.split(QLatin1Char('\n'));
    text.clear();
    for (const LabelName &row : LabelNames) {
        if (!m_info.valueAt(row.option).toBool())
            removeLabelLines(lines, QLatin1String(row.name));
    }
    if (lines.isEmpty())
        return;
    static const QRegularExpression numbered(QStringLiteral("\\[(\\d+)\\][^=]*=\\s*(.*)"));
    static const QRegularExpression named(QStringLiteral("[^=\\s]+\\s*=\\s*(.*)"));
    static const QRegularExpression trailingDigits(QStringLiteral("\\d+$"));
    for (const QString &source : qAsConst(lines)) {
        QString line = source;
        const QRegularExpressionMatch m = numbered.match(source);
        if (m.hasMatch()) {
            const QString n = m.captured(1);
            if (!m_info.showDataType.value)
                line = QStringLiteral("[%1] %2").arg(n, m.captured(2));
            if (!m_info.showSeriaNumber.value)
                line.remove(QStringLiteral("[%1]").arg(n));
        } else {
            const QRegularExpressionMatch v = named.match(source);
            if (v.hasMatch())
                line = v.captured(1);
        }
        QString name;
        const int b = source.indexOf(QLatin1Char(']'));
        const int e = b < 0 ? -1 : source.indexOf(QLatin1Char('='), b);
        if (b >= 0 && e >= 0)
            name = source.mid(b + 1, e - b - 1).trimmed().remove(trailingDigits);
        text += line + QLatin1Char('\n');
        if (!name.isEmpty()) {
            QString translated = name;
            translateDisplayName(translated);
            text.replace(name, translated);
        }
    }
    text.chop(1);
}

void DrawSetWidget::retranslateTexts()
{
    for (auto it = m_controlTexts.cbegin(); it != m_controlTexts.cend(); ++it) {
        const QStringList &texts = it.value();
        if (texts.isEmpty())
            continue;
        QWidget *control = it.key();
        if (auto *l = qobject_cast<QLabel *>(control)) {
            l->setText(translatedCaption(texts.first()));
        } else if (auto *b = qobject_cast<QAbstractButton *>(control)) {
            b->setText(translatedCaption(texts.first()));
        } else if (auto *c = qobject_cast<QComboBox *>(control)) {
            for (int i = 0; i < c->count() && i < texts.size(); ++i)
                c->setItemText(i, translatedCaption(texts.at(i)));
        }
    }
}

QPainterPath DrawSetWidget::endTicksPath(const QPointF &a, const QPointF &b)
{
    QPainterPath path;
    const QPointF d = b - a;
    const qreal length = std::hypot(d.x(), d.y());
    if (length <= 0)
        return path;
    const QPointF n(d.y() / length, -d.x() / length);
    path.moveTo(a + 7 * n);
    path.lineTo(a - 7 * n);
    path.moveTo(b + 7 * n);
    path.lineTo(b - 7 * n);
    return path;
}

QPainterPath DrawSetWidget::previewArrowPath(const QPointF &from, const QPointF &tip, bool closed)
{
    const qreal theta = std::atan2(tip.y() - from.y(), from.x() - tip.x());
    const QPointF a = tip + 10 * QPointF(std::sin(theta + M_PI / 3), std::cos(theta + M_PI / 3));
    const QPointF b = tip + 10 * QPointF(std::sin(theta + 2 * M_PI / 3), std::cos(theta + 2 * M_PI / 3));
    QPolygonF head;
    head << a << tip << b;
    if (closed)
        head << a;
    QPainterPath path;
    path.addPolygon(head);
    return path;
}

QPainterPath DrawSetWidget::crossMarkPath(const QPointF &c)
{
    QPainterPath path;
    path.moveTo(c.x() - 7, c.y() + 7);
    path.lineTo(c.x() + 7, c.y() - 7);
    path.moveTo(c.x() - 7, c.y() - 7);
    path.lineTo(c.x() + 7, c.y() + 7);
    return path;
}

int DrawSetWidget::widestLineWidth(const QString &text, const QFontMetrics &metrics)
{
    if (text.isEmpty())
        return 0;
    int widest = 0;
    for (const QString &part : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(part));
    return widest;
}
