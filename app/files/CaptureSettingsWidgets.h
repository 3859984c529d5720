// Small helpers the photo, recording and time-lapse settings dialogs share:
// the items of their boxes, the lookup of a stored value among them, the
// file-name prefix rule with its rejection tooltip, and the sample-name
// pieces.
#pragma once

#include <QString>
#include <QVariant>

#include <functional>

class QComboBox;
class QLineEdit;

namespace CaptureSettingsWidgets {

struct Item
{
    const char *textId; // a translation id, or the text itself when untranslated
    QVariant data;
    bool translated = true;
};

// Fills box with items (their texts resolved now).
void fill(QComboBox *box, std::initializer_list<Item> items);
// Re-applies the texts of items to box when it holds exactly as many.
void retranslate(QComboBox *box, std::initializer_list<Item> items);
// The index of the first item whose data equals value (as a number when
// both read as numbers, else as a text); -1 when none does.
int indexOfData(const QComboBox *box, const QVariant &value);
// Selects the item whose data equals value, else the item at fallback.
void selectData(QComboBox *box, const QVariant &value, int fallback = 0);

// The digit-count items shared by the photo and recording settings.
void fillDigits(QComboBox *box);
void retranslateDigits(QComboBox *box);

// Gives edit the file-name prefix validator: no \ / : * ? " < > | or blank.
// A rejected keystroke calls onError.
void attachPrefixValidator(QLineEdit *edit, std::function<void()> onError);
// The rejection tooltip at the box's bottom-left corner for 3 seconds.
void showPrefixError(QLineEdit *edit);
// The full text as tooltip while it is wider than the box.
void updatePrefixToolTip(QLineEdit *edit);

// "1" left-padded with zeros to digits (the sample of an auto index).
QString sampleIndex(int digits);

} // namespace CaptureSettingsWidgets
