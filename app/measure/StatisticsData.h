// StatisticsData: one statistic's input and result: the numbers of a column,
// the unit and decimals of the result text, and the computed value.
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

struct StatisticsData
{
    QString unit;
    int precision = 2;
    QList<double> values;
    double result = 0.0;
};

Q_DECLARE_METATYPE(StatisticsData)
