// PreferencesPage: one page of the preferences dialog. A page builds its
// controls inside the common frame (a frameless scroll area around a column
// of group boxes), loads them from the settings store, writes back the
// controls the user edited (those carrying the "changed" mark) and names
// the controls whose change signals mark it as edited.
#pragma once

#include <QList>
#include <QWidget>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QVBoxLayout;

class PreferencesPage : public QWidget
{
    Q_OBJECT

public:
    // The controls the dialog watches, by the signal that marks them.
    struct Watched
    {
        QList<QComboBox *> combos;       // currentIndexChanged(int)
        QList<QAbstractButton *> toggled; // toggled(bool)
        QList<QAbstractButton *> clicked; // clicked(bool)
        QList<QLineEdit *> edits;         // textChanged
    };

    // The names of the page widget and of its frame's parts; a spacer height
    // of 0 ends the column without a spacer.
    struct FrameNames
    {
        const char *page;
        const char *pageLayout;
        const char *scrollArea;
        const char *contents;
        const char *contentsLayout;
        int spacerHeight;
    };

    PreferencesPage(const FrameNames &names, QWidget *parent = nullptr);

    virtual void load() = 0;
    // Writes the edited controls; true when what was written takes effect
    // only at the next start.
    virtual bool save() = 0;
    virtual void retranslateTexts() = 0;
    virtual Watched watched() const = 0;

    // Whether a control carries the edit mark (a missing mark reads false).
    static bool isMarked(const QObject *control);

protected:
    // The column of group boxes; call closeColumn() after the last one.
    QVBoxLayout *column() const { return m_column; }
    void closeColumn();

private:
    QVBoxLayout *m_column = nullptr;
    int m_spacerHeight = 0;
};
