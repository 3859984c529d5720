// CCImageManager: the "Source Images" dialog in which the user ticks which
// of the offered images become colour-compositing sources. A check box in
// the table header ticks or unticks every row; OK hands the ticked names
// back in row order.
#pragma once

#include <QDialog>
#include <QStringList>

class CheckBoxHeader;
class QAbstractButton;
class QDialogButtonBox;
class QStandardItem;
class QStandardItemModel;
class QTableView;
class QVBoxLayout;

class CCImageManager : public QDialog
{
    Q_OBJECT

public:
    explicit CCImageManager(QWidget *parent = nullptr);

    // Replaces the rows with one ticked row per name, in list order.
    void setImageNames(const QStringList &names);

    QStandardItemModel *model() const { return m_model; }
    CheckBoxHeader *header() const { return m_header; }
    QTableView *tableView() const { return m_form.imgName_tableView; }
    QDialogButtonBox *buttonBox() const { return m_form.buttonBox; }

Q_SIGNALS:
    void sendShouldAddImageNames(QStringList names);

public Q_SLOTS:
    void onHeaderCheckStateChanged(Qt::CheckState state);
    void onModelItemChanged(QStandardItem *item);
    void on_buttonBox_clicked(QAbstractButton *button);

private:
    struct Form
    {
        QVBoxLayout *verticalLayout = nullptr;
        QTableView *imgName_tableView = nullptr;
        QDialogButtonBox *buttonBox = nullptr;
    };
    void setupForm();
    void setTexts();
    void setHeaderLabels();

    Form m_form;
    QStandardItemModel *m_model = nullptr;
    CheckBoxHeader *m_header = nullptr;
    bool m_updatingChecks = false;
};
