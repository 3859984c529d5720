// DataDisplayDialog: the result-sheet dialog of a view. The operator chooses
// which value columns the result sheet shows and which statistics rows are
// added for all items, all layers or one layer. It edits only what the view
// hands in and hands the edited maps back after OK.
#pragma once

#include <QDialog>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;

class DataDisplayDialog : public QDialog
{
    Q_OBJECT

public:
    explicit DataDisplayDialog(QWidget *parent = nullptr);

    void setLayerChoiceEnabled(bool enabled) { m_layerChoiceEnabled = enabled; }
    void setSheetProperties(const QMap<int, QVariant> &map);
    void setLayerStatistics(const QMap<QString, QMap<int, bool>> &statistics) { m_layerStatistics = statistics; }
    void setLayerChoices(const QStringList &layerNames);
    QMap<int, QVariant> sheetProperties() const { return m_sheetProperties; }
    QMap<QString, QMap<int, bool>> layerStatistics() const { return m_layerStatistics; }
    // True for a layer name that equals an all-entry's key.
    static bool isAllEntryKey(const QString &name);

public Q_SLOTS:
    void on_OK_btn_clicked();
    void on_Cancel_btn_clicked();
    void on_layer_comBobox_currentIndexChanged(int index);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setupForm();
    void retranslateTexts();
    QList<QCheckBox *> boxesIn(QGroupBox *group) const;

    QGroupBox *m_columnGroup = nullptr;
    QGroupBox *m_statisticsGroup = nullptr;
    QComboBox *m_layerBox = nullptr;
    QMap<QString, int> m_sheetTypeKeys;
    QMap<int, QVariant> m_sheetProperties;
    QMap<QString, QMap<int, bool>> m_layerStatistics;
    // Choices of layers named like an all-entry ("AllItem", "AllLayer"):
    // kept apart so they never overwrite the all-entries' choices.
    QMap<QString, QMap<int, bool>> m_apartLayerStatistics;
    QString m_currentLayer;
    bool m_layerChoiceEnabled = true;
    const int m_allLayerIndex = 1;
    const int m_allItemIndex = 0;
};
