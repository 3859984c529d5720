// A combo box whose popup is a month calendar: the user picks one day and
// the box shows it as "yyyy-MM-dd" (or stays empty). Days outside the
// bounds m_minDate..m_maxDate cannot be picked and are drawn in grey.
#pragma once

#include <QComboBox>
#include <QDate>
#include <QLocale>
#include <QMap>

class QCalendarWidget;
class QTextCharFormat;

class CalendarComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit CalendarComboBox(QWidget *parent = nullptr);
    ~CalendarComboBox() override;

    void showPopup() override;

    // Set by the owner; no signal, no change of the text.
    QDate m_minDate;
    QDate m_maxDate;

signals:
    void dateSelected(const QDate &date);

private:
    void markOutOfRangeDates(QCalendarWidget *calendar, const QTextCharFormat &grey);

    QMap<QString, QLocale> m_localeMap;
};
