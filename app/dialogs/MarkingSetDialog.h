// MarkingSetDialog: modal dialog for the pens of the four marking tools
// (rectangle, circle, arrow, free line), one page each. It reads the
// drawing settings when built and, on OK, stores all four pens itself.
#pragma once

#include <QColor>
#include <QDialog>
#include <QMap>

#include <memory>

class MarkingSetDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MarkingSetDialog(QWidget *parent = nullptr);
    ~MarkingSetDialog() override;

private slots:
    void on_rectSet_btn_clicked() { showPage(0); }
    void on_circleSet_btn_clicked() { showPage(1); }
    void on_arrowSet_btn_clicked() { showPage(2); }
    void on_anyLineSet_btn_clicked() { showPage(3); }
    void on_rectColor_tBtn_clicked() { chooseColor(0); }
    void on_circleColor_tBtn_clicked() { chooseColor(1); }
    void on_arrowColor_tBtn_clicked() { chooseColor(2); }
    void on_anyLineColor_tBtn_clicked() { chooseColor(3); }
    void on_OK_btn_clicked();
    void on_Cancel_btn_clicked() { reject(); }

private:
    struct Form;
    void showPage(int page);
    void chooseColor(int page);

    std::unique_ptr<Form> form;
    // Colour chosen so far, by the colour key of its tool.
    QMap<int, QColor> m_colors;
};
