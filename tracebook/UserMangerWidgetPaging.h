// Helpers the two log pages of the user-manager window share: read-only
// cells, date filters from the pickers' texts and the paging rules.
#pragma once

#include <QDateTime>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardItem>
#include <QString>

namespace LogPaging {

inline QStandardItem *cell(const QString &text)
{
    auto *item = new QStandardItem(text);
    item->setEditable(false);
    return item;
}

// A picker's text as a bound: that day at the given time, or invalid (no bound).
inline QDateTime dateBound(const QString &text, const QTime &time)
{
    const QString trimmed = text.trimmed();
    const QDate date = trimmed.isEmpty() ? QDate() : QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? QDateTime(date, time) : QDateTime();
}

// Pages for count rows (0 rows give 0 pages).
inline int pageCount(int count, int pageSize)
{
    return (count - 1 + pageSize) / pageSize;
}

// The page shown after a reload: the last one when past it, 1 for one or no page.
inline int clampPage(int current, int pages)
{
    return current >= pages ? (pages < 2 ? 1 : pages) : current;
}

// Moves to page when it exists and differs from current; true when moved.
inline bool moveTo(int &current, int pages, int page)
{
    if (page < 1 || page > pages || page == current)
        return false;
    current = page;
    return true;
}

inline void showPageInfo(QLabel *countLabel, QLabel *pageLabel, QSpinBox *spin, int current, int pages, int pageSize,
                         int total)
{
    countLabel->setText(QStringLiteral("(%1 / %2)").arg((current - 1) * pageSize + 1).arg(total));
    pageLabel->setText(QStringLiteral("/ %1").arg(pages));
    const QSignalBlocker block(spin); // setting the value is no page change
    spin->setMaximum(qMax(1, pages));
    spin->setValue(current);
}

} // namespace LogPaging
