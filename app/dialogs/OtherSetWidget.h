// OtherSetWidget: the page of the measurement settings dialog for drawing
// settings that belong to no single tool: decimals, annotation font,
// antialiasing, the delete prompt, pointer and cursor cross, hiding text
// while drawing, the label aliases and the annotation content flags. The
// page only edits; the dialog pulls its whole map on every change.
#pragma once

#include <QMap>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QPushButton;
class QSpinBox;

class OtherSetWidget : public QWidget
{
    Q_OBJECT

public:
    explicit OtherSetWidget(QWidget *parent = nullptr);
    ~OtherSetWidget() override;

    // The 22 values of the page, read from the controls and aliases now.
    QMap<int, QVariant> collectDrawProperties();
    // Shows the map's values (missing keys: their fallbacks) and the
    // aliases; unapplied edits are discarded.
    void loadDrawProperties(const QMap<int, QVariant> &map);
    void loadAliases(const QMap<int, QVariant> &map);
    void retranslateTexts();

    // Label word -> alias as held (the twelve words of the alias dialog).
    QMap<QString, QString> aliases() const;

Q_SIGNALS:
    void signalDrawPropertyChange();

private:
    void setupForm();
    void editLabelAliases();

    QSpinBox *m_floatNum = nullptr;
    QFontComboBox *m_font = nullptr;
    QCheckBox *m_antialiasing = nullptr;
    QCheckBox *m_displayPopup = nullptr;
    QComboBox *m_cursorType = nullptr;
    QComboBox *m_cursorCross = nullptr;
    QCheckBox *m_hideTextOnDrawing = nullptr;
    QPushButton *m_aliasButton = nullptr;
    QCheckBox *m_serialNumber = nullptr;
    QCheckBox *m_dataType = nullptr;
    QCheckBox *m_unit = nullptr;
    QMap<int, QString> m_aliases; // alias number (705 to 716) -> alias
};
