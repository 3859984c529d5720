// StatisticsInfo: computes one statistic (total, mean, minimum, maximum,
// standard deviation, sample standard deviation) over a StatisticsData
// record, and keeps which statistics each group (a layer name, "AllItem"
// for the whole table, "AllLayer" for layers without their own choice)
// shows. The results table calls the methods by name.
#pragma once

#include "measure/StatisticsData.h"

#include <QMap>
#include <QObject>
#include <QVariant>

class StatisticsInfo : public QObject
{
    Q_OBJECT

public:
    enum StatisticsKind { Total = 0, Mean, Minimun, Maximun, StandardDeviation, SampleStandardDeviation };

    StatisticsInfo();

    Q_INVOKABLE void getStatisticsTotal(StatisticsData &recvStatisticsData);
    Q_INVOKABLE void getStatisticsMean(StatisticsData &recvStatisticsData);
    Q_INVOKABLE void getStatisticsMinimun(StatisticsData &recvStatisticsData);
    Q_INVOKABLE void getStatisticsMaximun(StatisticsData &recvStatisticsData);
    Q_INVOKABLE void getStatisticsStandardDeviation(StatisticsData &recvStatisticsData);
    Q_INVOKABLE void getStatisticsSampleStandardDeviation(StatisticsData &recvStatisticsData);

    // Computes kind into data through the method table; false for an unknown kind.
    bool compute(int kind, StatisticsData &data);
    QMap<int, QString> methods() const { return m_methods; }

    // The selection: group key -> (kind -> selected), each entry a
    // QMap<int, bool> held in a QVariant.
    QMap<QString, QVariant> selection() const { return m_selection; }
    void setSelection(const QMap<QString, QVariant> &selection) { m_selection = selection; }
    bool hasGroup(const QString &group) const { return m_selection.contains(group); }
    QMap<int, bool> kinds(const QString &group) const { return decode(m_selection.value(group)); }
    void setKinds(const QString &group, const QMap<int, bool> &kinds);
    // 1-based rank of kind among the kinds selected for group; -1 when not selected.
    int selectedKindPosition(const QString &group, int kind) const;

    // A selection entry as kinds: a QMap<int, bool>, or a map of kind numbers
    // as texts to booleans; anything else is empty.
    static QMap<int, bool> decode(const QVariant &entry);
    // The selection in the per-entry form of the settings and of the
    // result-sheet dialog, and back.
    static QMap<QString, QVariant> toSelection(const QMap<QString, QMap<int, bool>> &entries);
    static QMap<QString, QMap<int, bool>> fromSelection(const QMap<QString, QVariant> &selection);

private:
    QMap<int, QString> m_methods;
    QMap<QString, QVariant> m_selection;
};
