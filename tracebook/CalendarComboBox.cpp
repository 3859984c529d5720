// CalendarComboBox: a new self-deleting calendar popup per opening, in the
// locale of the plug-in's current language.
#include "CalendarComboBox.h"

#include "foundation/TranslationManager.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QTextCharFormat>

namespace {

// Replaces the combo box's list with a calendar window built anew at each opening, so language and
// date bounds are read fresh each time. showPopup sets up the calendar, preselects the day in the
// box and greys the visible month through markOutOfRangeDates, which runs again on each page
// change. A click writes the day into the box, emits dateSelected and closes the calendar.
struct LocaleEntry
{
    const char *code;
    QLocale::Language language;
    QLocale::Country country;
};

const LocaleEntry kLocales[] = {
    {"ar", QLocale::Arabic, QLocale::AnyCountry},      {"bg", QLocale::Bulgarian, QLocale::AnyCountry},
    {"ca", QLocale::Catalan, QLocale::AnyCountry},     {"cs", QLocale::Czech, QLocale::AnyCountry},
    {"da", QLocale::Danish, QLocale::AnyCountry},      {"de", QLocale::German, QLocale::AnyCountry},
    {"en", QLocale::English, QLocale::AnyCountry},     {"es", QLocale::Spanish, QLocale::AnyCountry},
    {"fa", QLocale::Persian, QLocale::AnyCountry},     {"fi", QLocale::Finnish, QLocale::AnyCountry},
    {"fr", QLocale::French, QLocale::AnyCountry},      {"he", QLocale::Hebrew, QLocale::AnyCountry},
    {"hu", QLocale::Hungarian, QLocale::AnyCountry},   {"it", QLocale::Italian, QLocale::AnyCountry},
    {"ja", QLocale::Japanese, QLocale::AnyCountry},    {"ko", QLocale::Korean, QLocale::AnyCountry},
    {"nl", QLocale::Dutch, QLocale::AnyCountry},       {"pl", QLocale::Polish, QLocale::AnyCountry},
    {"pt_BR", QLocale::Portuguese, QLocale::Brazil},   {"ru", QLocale::Russian, QLocale::AnyCountry},
    {"sk", QLocale::Slovak, QLocale::AnyCountry},      {"tr", QLocale::Turkish, QLocale::AnyCountry},
    {"uk", QLocale::Ukrainian, QLocale::AnyCountry},   {"zh_CN", QLocale::Chinese, QLocale::China},
    {"zh_TW", QLocale::Chinese, QLocale::Taiwan},
};

// Used both to write the text and to parse it back at the next opening.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

} // namespace

CalendarComboBox::CalendarComboBox(QWidget *parent) : QComboBox(parent)
{
    for (const LocaleEntry &entry : kLocales)
        m_localeMap.insert(QString::fromLatin1(entry.code), QLocale(entry.language, entry.country));
    // Creates the line edit, so it must precede lineEdit(). It also lets setCurrentText show a
    // date that is not a list item.
    setEditable(true);
    lineEdit()->setReadOnly(true);
    m_maxDate = QDate::currentDate();
}

CalendarComboBox::~CalendarComboBox() = default;

void CalendarComboBox::showPopup()
{
    auto *calendar = new QCalendarWidget(nullptr);
    calendar->setObjectName(QStringLiteral("customCalendar"));
    calendar->setWindowFlags(Qt::Popup);
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    // Clears the special weekend colouring that QCalendarWidget applies by default.
    calendar->setWeekdayTextFormat(Qt::Saturday, QTextCharFormat());
    calendar->setWeekdayTextFormat(Qt::Sunday, QTextCharFormat());
    QTextCharFormat grey;
    grey.setForeground(QBrush(QColor(153, 153, 153, 255)));
    // The format is captured by value because the signal can fire after showPopup has returned.
    connect(calendar, &QCalendarWidget::currentPageChanged, this,
            [this, calendar, grey](int, int) { markOutOfRangeDates(calendar, grey); });

    const QString code = TranslationManager::instance()->currentLanguage();
    // Codes must match exactly: "pt_BR" is found, a bare "pt" gets the system locale.
    calendar->setLocale(m_localeMap.contains(code) ? m_localeMap.value(code) : QLocale::system());
    calendar->setGridVisible(true);
    calendar->setNavigationBarVisible(true);
    calendar->setDateEditEnabled(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);

    // The earlier of today and m_maxDate wins, so a later or invalid m_maxDate still stops at
    // today.
    QDate upper = QDate::currentDate();
    if (m_maxDate.isValid() && m_maxDate < upper)
        upper = m_maxDate;
    calendar->setMaximumDate(upper);
    if (m_minDate.isValid())
        calendar->setMinimumDate(m_minDate);
    calendar->setDateRange(m_minDate.isValid() ? m_minDate : QDate(1900, 1, 1), upper);

    // Empty text gives an invalid date and leaves the calendar's own selection.
    const QDate shown = QDate::fromString(currentText(), kDateFormat);
    if (shown.isValid())
        calendar->setSelectedDate(shown);
    calendar->move(mapToGlobal(QPoint(0, height())));
    connect(calendar, &QCalendarWidget::clicked, this, [this, calendar](const QDate &date) {
        // The text is set before the signal, so receivers already read the new day from the box.
        setCurrentText(date.toString(kDateFormat));
        emit dateSelected(date);
        calendar->close();
    });
    // Needed for the first month, as currentPageChanged fires only when the page changes.
    markOutOfRangeDates(calendar, grey);
    calendar->show();
}

void CalendarComboBox::markOutOfRangeDates(QCalendarWidget *calendar, const QTextCharFormat &grey)
{
    const QDate first(calendar->yearShown(), calendar->monthShown(), 1);
    // Stops once the month changes: for February 2024 the step after the 29th is 1 March.
    for (QDate day = first; day.isValid() && day.month() == first.month(); day = day.addDays(1)) {
        const bool outside = (m_minDate.isValid() && day < m_minDate) || (m_maxDate.isValid() && day > m_maxDate);
        calendar->setDateTextFormat(day, outside ? grey : QTextCharFormat());
    }
}
