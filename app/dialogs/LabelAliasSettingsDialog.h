// LabelAliasSettingsDialog: one row per measurement label word ("Len",
// "R", "Center", ...) with an edit field for its alias. It keeps and
// stores nothing: the caller primes it, runs it and reads the trimmed
// aliases back after OK. An empty alias leaves the built-in word.
#pragma once

#include <QDialog>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

class QLineEdit;
class QTableWidget;

class LabelAliasSettingsDialog : public QDialog
{
public:
    explicit LabelAliasSettingsDialog(QWidget *parent = nullptr);
    ~LabelAliasSettingsDialog() override;

    // Every row takes its key's value, or "" when the map lacks the key.
    void setAliases(const QMap<QString, QString> &aliases);
    // All twelve keys with their field's text, trimmed.
    QMap<QString, QString> aliases() const;
    static QMap<QString, QString> defaultLabels();
    // Label word -> drawing-group number of its alias, in row order.
    static QList<QPair<QString, int>> aliasKeys();

    QTableWidget *table() const { return m_table; }

private:
    QTableWidget *m_table = nullptr;
    QMap<QString, QLineEdit *> m_aliasEdits;
};
