// ComboItem: the row widget of a calibration combo box entry: the entry text
// and a delete button at the right end, shown while the pointer is over the
// row.
#pragma once

#include <QWidget>

class QPushButton;

class ComboItem : public QWidget
{
    Q_OBJECT

public:
    ComboItem(const QString &text, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    QPushButton *deleteButton() const { return m_deleteButton; }

Q_SIGNALS:
    void deleteBtnClicked();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_text;
    QPushButton *m_deleteButton = nullptr;
};
