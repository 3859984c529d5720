// The box, prefix and sample helpers of the capture settings dialogs.
#include "files/CaptureSettingsWidgets.h"

#include "foundation/RegularExpressionValidator.h"
#include "foundation/TranslationManager.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolTip>

namespace CaptureSettingsWidgets {

namespace {

// The translation is looked up at the time of the call, so a filled box keeps its old language
// until retranslate runs.
QString textOf(const Item &item)
{
    return item.translated ? translated(item.textId) : QString::fromUtf8(item.textId);
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    bool aNumber = false;
    bool bNumber = false;
    const double x = a.toDouble(&aNumber);
    const double y = b.toDouble(&bNumber);
    // qFuzzyCompare is relative and useless near zero, where 0 and 1e-15 would differ; adding 1 to
    // both sides avoids that. A stored text "4" matches the number 4 here.
    if (aNumber && bNumber)
        return qFuzzyCompare(x + 1.0, y + 1.0);
    return a.toString() == b.toString();
}

const std::initializer_list<Item> kDigits = {{"id_4Digits", 4}, {"id_5Digits", 5}, {"id_6Digits", 6}};

} // namespace

void fill(QComboBox *box, std::initializer_list<Item> items)
{
    for (const Item &item : items)
        box->addItem(textOf(item), item.data);
}

// Changes texts in place, so the selection and the data stay. The items must come in the order
// they were filled in, since they are matched by position.
void retranslate(QComboBox *box, std::initializer_list<Item> items)
{
    if (box->count() != int(items.size()))
        return;
    int i = 0;
    for (const Item &item : items)
        box->setItemText(i++, textOf(item));
}

int indexOfData(const QComboBox *box, const QVariant &value)
{
    // An invalid value reads as an empty text and would otherwise match an item without data.
    if (!value.isValid())
        return -1;
    for (int i = 0; i < box->count(); ++i)
        if (sameValue(box->itemData(i), value))
            return i;
    return -1;
}

// The fallback is used as given; -1 leaves the box with nothing selected.
void selectData(QComboBox *box, const QVariant &value, int fallback)
{
    const int index = indexOfData(box, value);
    box->setCurrentIndex(index >= 0 ? index : fallback);
}

void fillDigits(QComboBox *box)
{
    fill(box, kDigits);
}

void retranslateDigits(QComboBox *box)
{
    retranslate(box, kDigits);
}

// Call it once per edit: the validator belongs to the edit and lives as long as it does. The
// pattern needs at least one character, so an empty prefix is not acceptable either.
void attachPrefixValidator(QLineEdit *edit, std::function<void()> onError)
{
    auto *validator = new RegularExpressionValidator(
        QRegularExpression(QStringLiteral("^[^\\\\\\/:*?\"<>| ]+$")), edit);
    QObject::connect(validator, &RegularExpressionValidator::inputError, edit, std::move(onError));
    edit->setValidator(validator);
}

void showPrefixError(QLineEdit *edit)
{
    QToolTip::showText(edit->mapToGlobal(edit->rect().bottomLeft()), translated("id_input_error_unsupported_chars"),
                       edit, QRect(), 3000);
}

void updatePrefixToolTip(QLineEdit *edit)
{
    const bool wider = QFontMetrics(edit->font()).horizontalAdvance(edit->text()) > edit->width();
    edit->setToolTip(wider ? edit->text() : QString());
}

// 4 gives "0001"; a count of 1 or less gives "1", as padding never shortens the text.
QString sampleIndex(int digits)
{
    return QStringLiteral("1").rightJustified(digits, QLatin1Char('0'));
}

} // namespace CaptureSettingsWidgets
