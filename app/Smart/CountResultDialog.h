// Lists the objects of one count (number, centre, optional radius or axes,
// perimeter, area) with an average and a total row, filling the table in
// pages as the user scrolls, and exports the same data as a CSV file.
#pragma once

#include "Smart/automaticcounter/AutomaticCounter.h"

#include <QDialog>

#include <vector>

class QPushButton;
class QStandardItemModel;
class QTableView;
class QVBoxLayout;

class CountResultDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CountResultDialog(QWidget *parent = nullptr);

    void fillResults(int shapeMode, const std::vector<AutomaticCounter::ContourInfo> &results);

    QTableView *tableView() const { return m_tableView; }
    QStandardItemModel *model() const { return m_model; }
    int pageSize() const { return m_pageSize; }

    // The CSV text of the current results (also the file's content).
    QString csvText() const;
    // Writes the CSV atomically; false (target untouched) on any error.
    bool writeCsv(const QString &fileName, QString *error = nullptr) const;

public slots:
    void OnVertivalBarValueChanged(int value);
    void on_export_btn_clicked();

private:
    struct Form
    {
        QVBoxLayout *verticalLayout = nullptr;
        QTableView *contourInfos_tableView = nullptr;
        QPushButton *export_btn = nullptr;
    };
    void setupForm();
    void fillRow(int row);
    void applyShapeMode();

    Form m_form;
    QTableView *m_tableView = nullptr;
    QStandardItemModel *m_model = nullptr;
    int m_shapeMode = 0;
    int m_pageSize = 50;
    std::vector<AutomaticCounter::ContourInfo> m_results;
};
