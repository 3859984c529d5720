// CommonToolSetDialog: which measuring tools the measurement page's
// common-tools bar repeats. All 32 tools are listed as icon and check box;
// at most seven can be checked (the others are disabled then). Every click
// reports the whole choice, as tool stems in table order ("drawLine"), so
// the bar follows while the dialog is open; the caller stores the choice.
#pragma once

#include <QDialog>
#include <QList>
#include <QMap>
#include <QStringList>

class QCheckBox;
class QPushButton;

class CommonToolSetDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int MaxTools = 7;

    explicit CommonToolSetDialog(QWidget *parent = nullptr);
    ~CommonToolSetDialog() override;

    // Loads the current choice from the caller's bar (button -> stem, ""
    // for a button without a tool); only the values count. Emits nothing.
    void setCommonToolMap(const QMap<QPushButton *, QString> &tools);
    // The same from a map keyed by the bar buttons' object names.
    void setCurrentTools(const QMap<QString, QString> &tools);
    // The checked stems in table order.
    QStringList checkedTools() const { return m_commonTools; }

    // The part of an object name before the first "_".
    static QString stemOf(const QString &objectName);

Q_SIGNALS:
    void sendCommonBtn(QStringList tools);

private Q_SLOTS:
    void slotAllCheckBoxClicked(bool checked);

private:
    void setupForm();
    void loadStems(const QStringList &stems);
    void updateSelection();
    void initTexts();
    void applyThemeIcon(QPushButton *button);

    QList<QCheckBox *> m_boxes; // table order
    QStringList m_commonTools;
};
