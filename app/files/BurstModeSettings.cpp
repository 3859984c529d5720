// BurstModeSettings: the form, its loading from the "burst_mode" group and
// the handlers that store each change at once.
#include "files/BurstModeSettings.h"

#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <QtDebug>

#include <algorithm>
#include <limits>

namespace {

// The object name is what connectSlotsByName matches with the on_<name>_<signal> slots, so a name
// changed here and not in the slot leaves that field without its handler.
template <typename T> T *make(QWidget *parent, const char *name)
{
    auto *w = new T(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

// QIntValidator lets a typed 0 stand as a number on its way into the range,
// and a series refuses to start with it. Leading zeros are dropped instead
// (a digit typed after the 0 the field shows replaces it), and a field of
// zeros alone is kept out.
class CountValidator : public QIntValidator
{
public:
    using QIntValidator::QIntValidator;
    // Edits input and pos in place, and the line edit takes over the changed text. With "0" in the
    // field and 5 typed after it, "05" at position 2 becomes "5" at position 1.
    State validate(QString &input, int &pos) const override
    {
        int zeros = 0;
        while (zeros < input.size() && input.at(zeros) == QLatin1Char('0'))
            ++zeros;
        // An empty input has no zeros, so it passes on to QIntValidator, which accepts it as
        // unfinished; the user can therefore clear the field.
        if (zeros > 0 && zeros == input.size())
            return Invalid;
        input.remove(0, zeros);
        // A cursor that stood among the dropped zeros would go negative: in "007" at position 1,
        // two zeros go and the position becomes 0.
        pos = std::max(0, pos - zeros);
        return QIntValidator::validate(input, pos);
    }
};

} // namespace

// Plain pointers are enough here: each widget is a child of the dialog, which deletes it, and the
// layout goes the same way.
struct BurstModeSettings::Form
{
    QGridLayout *gridLayout = nullptr;
    QLabel *label = nullptr;
    QLineEdit *burstModeNumber_lineEdit = nullptr;
    QLabel *label_2 = nullptr;
    QLineEdit *burstModeInterval_s_lineEdit = nullptr;
    QLabel *label_4 = nullptr;
    QLabel *label_3 = nullptr;
    QCheckBox *enableTiming_checkBox = nullptr;
    QTimeEdit *remainingTime_timeEdit = nullptr;

    // Must run before connectSlotsByName, which finds only children that already exist and have
    // their names.
    void setupUi(QDialog *d)
    {
        d->setObjectName(QStringLiteral("BurstModeSettings"));
        d->resize(285, 100);
        gridLayout = new QGridLayout(d);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        label = make<QLabel>(d, "label");
        burstModeNumber_lineEdit = make<QLineEdit>(d, "burstModeNumber_lineEdit");
        label_2 = make<QLabel>(d, "label_2");
        burstModeInterval_s_lineEdit = make<QLineEdit>(d, "burstModeInterval_s_lineEdit");
        label_4 = make<QLabel>(d, "label_4");
        label_3 = make<QLabel>(d, "label_3");
        enableTiming_checkBox = make<QCheckBox>(d, "enableTiming_checkBox");
        remainingTime_timeEdit = make<QTimeEdit>(d, "remainingTime_timeEdit");
        remainingTime_timeEdit->setDisplayFormat(QStringLiteral("hh:mm:ss"));
        // The edits of the first two rows span columns 1 and 2, which the third row splits between
        // the check box and the time; column 3 holds the unit of the interval alone.
        gridLayout->addWidget(label, 0, 0);
        gridLayout->addWidget(burstModeNumber_lineEdit, 0, 1, 1, 2);
        gridLayout->addWidget(label_2, 1, 0);
        gridLayout->addWidget(burstModeInterval_s_lineEdit, 1, 1, 1, 2);
        gridLayout->addWidget(label_4, 1, 3);
        gridLayout->addWidget(label_3, 2, 0);
        gridLayout->addWidget(enableTiming_checkBox, 2, 1);
        gridLayout->addWidget(remainingTime_timeEdit, 2, 2);
    }

    void retranslateUi(QDialog *d)
    {
        d->setWindowTitle(QStringLiteral("Time Lapse Settings"));
    }
};

BurstModeSettings::BurstModeSettings(QWidget *parent)
    : QDialog(parent)
    , form(std::make_unique<Form>())
{
    Form &f = *form;
    f.setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    QMetaObject::connectSlotsByName(this);

    // Read before the fields are filled: the slots are connected by now, so each setText below can
    // reach storeNumber, which finds the same number in this copy and stores nothing.
    m_burstModeProperties = SettingIni::instance()->getBurstModeProperties();
    // Whole numbers from 1; ten times the limit still fits an int.
    auto *validator = new CountValidator(1, std::numeric_limits<int>::max() / 10, this);
    // One validator serves both fields, as it keeps no state between calls; the dialog is its
    // parent and deletes it.
    f.burstModeNumber_lineEdit->setValidator(validator);
    f.burstModeInterval_s_lineEdit->setValidator(validator);
    f.burstModeNumber_lineEdit->setText(
        QString::number(m_burstModeProperties.value(int(BurstModeProperty::Number)).toInt()));
    f.burstModeInterval_s_lineEdit->setText(
        QString::number(m_burstModeProperties.value(int(BurstModeProperty::Interval)).toInt()));
    f.enableTiming_checkBox->setChecked(m_burstModeProperties.value(int(BurstModeProperty::EnableTiming)).toBool());
    // Set by hand because setChecked signals only a change: for a stored "off" the box stays
    // unchecked, its handler does not run and the time would stay editable.
    f.remainingTime_timeEdit->setEnabled(f.enableTiming_checkBox->isChecked());
    f.remainingTime_timeEdit->setTime(m_burstModeProperties.value(int(BurstModeProperty::RemainingTime)).toTime());
    retranslateTexts();
}

// Defined here, where Form is complete; the unique_ptr could not delete it from the header, which
// only declares the type.
BurstModeSettings::~BurstModeSettings() = default;

// Sets texts only, so it can be called again whenever the language changes, without touching the
// values or storing a setting. Its window title replaces the fixed one from retranslateUi.
void BurstModeSettings::retranslateTexts()
{
    Form &f = *form;
    f.retranslateUi(this);
    setWindowTitle(translated("id_time_lapse_settings"));
    f.label->setText(translated("id_number"));
    f.label_2->setText(translated("id_photo_interval"));
    f.label_4->setText(translated("id_second"));
    f.label_3->setText(translated("id_timing"));
}

// Runs on each edit, not at the end of typing: entering 12 stores 1, then 12. Text that is no
// number, such as a cleared field, counts as 0.
void BurstModeSettings::storeNumber(BurstModeProperty property, const QString &text, const char *logText)
{
    bool ok = false;
    int n = text.toInt(&ok, 10);
    if (!ok)
        n = 0;
    // A missing entry also reads as 0, so a 0 is not written for a setting that has no value yet.
    if (m_burstModeProperties.value(int(property)).toInt() == n)
        return;
    qDebug().noquote().nospace() << logText << n;
    // The copy changes together with the setting; if it lagged behind, typing the earlier number
    // again would look like no change and would not be stored.
    m_burstModeProperties.insert(int(property), n);
    SettingIni::instance()->setBurstModeProperty(property, n);
}

void BurstModeSettings::on_burstModeNumber_lineEdit_textChanged(const QString &text)
{
    storeNumber(BurstModeProperty::Number, text, "on_burstModeNumber_lineEdit_textChanged: ");
}

void BurstModeSettings::on_burstModeInterval_s_lineEdit_textChanged(const QString &text)
{
    storeNumber(BurstModeProperty::Interval, text, "on_burstModeInterval_s_lineEdit_textChanged: ");
}

// Unticking only disables the time field; the stored time stays and applies again once the box is
// ticked. The copy is not updated, since after loading only storeNumber reads it, for the two
// numbers.
void BurstModeSettings::on_enableTiming_checkBox_stateChanged(int state)
{
    form->remainingTime_timeEdit->setEnabled(state == Qt::Checked);
    SettingIni::instance()->setBurstModeProperty(BurstModeProperty::EnableTiming, state == Qt::Checked);
}

void BurstModeSettings::on_remainingTime_timeEdit_timeChanged(const QTime &time)
{
    SettingIni::instance()->setBurstModeProperty(BurstModeProperty::RemainingTime, time);
}

#include "moc_BurstModeSettings.cpp"
