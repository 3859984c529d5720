// StatisticsInfo: the six statistics and the selection look-ups.
#include "measure/StatisticsInfo.h"

#include <algorithm>
#include <cmath>

// Computes a chosen statistic over the numbers of a StatisticsData record and converts the
// per-group selection between its typed and QVariant forms. compute turns a kind number into a
// method name through the table filled here and calls that method on the record, which carries the
// input in and the result out. The selection is independent of the arithmetic; kinds and
// fromSelection read its entries through decode, so both stored shapes are accepted.
StatisticsInfo::StatisticsInfo() : QObject(nullptr)
{
    qRegisterMetaType<StatisticsData>("StatisticsData");
    // Each name must match its invokable method letter for letter, odd spellings included: a
    // mismatch still compiles and shows only as a false return from invokeMethod.
    m_methods = {
        {Total, "getStatisticsTotal"},
        {Mean, "getStatisticsMean"},
        {Minimun, "getStatisticsMinimun"},
        {Maximun, "getStatisticsMaximun"},
        {StandardDeviation, "getStatisticsStandardDeviation"},
        {SampleStandardDeviation, "getStatisticsSampleStandardDeviation"},
    };
}

bool StatisticsInfo::compute(int kind, StatisticsData &data)
{
    const QString method = m_methods.value(kind);
    if (method.isEmpty())
        return false;
    // A direct connection runs the method before this call returns, so the reference stays valid
    // and data is filled on return. The argument type needs its & too, because Qt matches the
    // whole signature.
    return QMetaObject::invokeMethod(this, method.toLatin1().constData(), Qt::DirectConnection,
                                     Q_ARG(StatisticsData &, data));
}

void StatisticsInfo::getStatisticsTotal(StatisticsData &recvStatisticsData)
{
    // A count: no unit, no decimals.
    recvStatisticsData.result = recvStatisticsData.values.size();
    recvStatisticsData.precision = 0;
    recvStatisticsData.unit.clear();
}

void StatisticsInfo::getStatisticsMean(StatisticsData &recvStatisticsData)
{
    const QList<double> &v = recvStatisticsData.values;
    // Without values the result keeps what the caller put there, 0.0 in a fresh record, and 0.0 /
    // 0 is never computed.
    if (v.isEmpty())
        return;
    double sum = 0.0;
    for (double x : v)
        sum += x;
    recvStatisticsData.result = sum / v.size();
}

void StatisticsInfo::getStatisticsMinimun(StatisticsData &recvStatisticsData)
{
    const QList<double> &v = recvStatisticsData.values;
    if (!v.isEmpty())
        recvStatisticsData.result = *std::min_element(v.cbegin(), v.cend());
}

void StatisticsInfo::getStatisticsMaximun(StatisticsData &recvStatisticsData)
{
    const QList<double> &v = recvStatisticsData.values;
    if (!v.isEmpty())
        recvStatisticsData.result = *std::max_element(v.cbegin(), v.cend());
}

namespace {
// Sums the squared distances from the mean in two passes. The list must not be empty, as the mean
// divides by its size. For 1, 2, 3, 4 the mean is 2.5 and the sum 5.
double squaredDeviations(const QList<double> &v)
{
    double sum = 0.0;
    for (double x : v)
        sum += x;
    const double mean = sum / v.size();
    double squares = 0.0;
    for (double x : v)
        squares += std::pow(x - mean, 2.0);
    return squares;
}
}

void StatisticsInfo::getStatisticsStandardDeviation(StatisticsData &recvStatisticsData)
{
    const QList<double> &v = recvStatisticsData.values;
    if (v.isEmpty())
        return;
    recvStatisticsData.result = std::sqrt(squaredDeviations(v) / v.size());
}

void StatisticsInfo::getStatisticsSampleStandardDeviation(StatisticsData &recvStatisticsData)
{
    const QList<double> &v = recvStatisticsData.values;
    // Dividing by n - 1 gives sqrt(5 / 3), about 1.29, for 1, 2, 3, 4, where the method above
    // gives sqrt(5 / 4), about 1.12. Fewer than two values give 0.0, since one value would divide
    // by zero.
    recvStatisticsData.result = v.size() < 2 ? 0.0 : std::sqrt(squaredDeviations(v) / (v.size() - 1));
}

QMap<int, bool> StatisticsInfo::decode(const QVariant &entry)
{
    if (entry.canConvert<QMap<int, bool>>() && entry.userType() == qMetaTypeId<QMap<int, bool>>())
        return entry.value<QMap<int, bool>>();
    QMap<int, bool> kinds;
    if (entry.type() == QVariant::Map) {
        const QVariantMap map = entry.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            bool ok = false;
            const int kind = it.key().toInt(&ok);
            // A key that is no number is skipped; toInt returns 0 for it, which would otherwise
            // select Total.
            if (ok)
                kinds.insert(kind, it.value().toBool());
        }
    }
    return kinds;
}

QMap<QString, QVariant> StatisticsInfo::toSelection(const QMap<QString, QMap<int, bool>> &entries)
{
    QMap<QString, QVariant> selection;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        selection.insert(it.key(), QVariant::fromValue(it.value()));
    return selection;
}

QMap<QString, QMap<int, bool>> StatisticsInfo::fromSelection(const QMap<QString, QVariant> &selection)
{
    QMap<QString, QMap<int, bool>> entries;
    for (auto it = selection.cbegin(); it != selection.cend(); ++it)
        entries.insert(it.key(), decode(it.value()));
    return entries;
}

void StatisticsInfo::setKinds(const QString &group, const QMap<int, bool> &kinds)
{
    m_selection.insert(group, QVariant::fromValue(kinds));
}

// Relies on QMap's ascending key order. With Total and Maximun true and Mean false, Maximun gets
// position 2, because the false entry is not counted.
int StatisticsInfo::selectedKindPosition(const QString &group, int kind) const
{
    const QMap<int, bool> selected = kinds(group);
    if (!selected.value(kind, false))
        return -1;
    int position = 0;
    for (auto it = selected.cbegin(); it != selected.cend() && it.key() <= kind; ++it) {
        if (it.value())
            ++position;
    }
    return position;
}

#include "moc_StatisticsInfo.cpp"
