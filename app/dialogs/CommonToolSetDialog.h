// CommonToolSetDialog: the choice of the measurement page's common tools,
// one check box per measuring tool, named after the tool's button stem and
// "_" ("drawRect_"). Every click on a tool box sends the stems of all
// checked boxes in the dialog's order; at most seven can be checked (the
// others are disabled then).
#pragma once

#include <QDialog>
#include <QList>
#include <QMap>
#include <QStringList>

class QCheckBox;

class CommonToolSetDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int MaxTools = 7;

    explicit CommonToolSetDialog(QWidget *parent = nullptr);

    // Checks the boxes of the tools in use (map: common button -> tool
    // name; empty names stand for no tool).
    void setCurrentTools(const QMap<QString, QString> &tools);
    QStringList checkedTools() const;

Q_SIGNALS:
    void sendCommonBtn(QStringList tools);

private:
    void updateLimit();

    QList<QCheckBox *> m_boxes;
};
