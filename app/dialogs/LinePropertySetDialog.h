// LinePropertySetDialog: modal dialog for the look of one kind of line (its
// colour, pen style and width). It stores nothing itself: the caller hands
// the current values in, calls updateColorButtons, runs it and reads the
// result back after OK. The measurement page hides the style row for the
// calibration line.
#pragma once

#include <QColor>
#include <QDialog>

#include <memory>

class LineStyleCombobox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;

class LinePropertySetDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LinePropertySetDialog(QWidget *parent = nullptr);
    ~LinePropertySetDialog() override;

    void setColor(const QColor &color) { m_color = color; }
    // Entry of the width list to select (the width less 1).
    void setLineWidthIndex(int index) { m_lineWidthIndex = index; }
    void setWidthIndex(int index) { setLineWidthIndex(index); }
    // Shows or hides the style picker together with its label.
    void setStyleVisible(bool visible);
    // Shows the held width, style and colour on the controls.
    void updateColorButtons();

    QColor color() const { return m_color; }
    // The width shown (entry + 1). With no entry selected (a held width
    // beyond the list) the held width is handed back unchanged.
    int lineWidth() const;
    int widthValue() const { return lineWidth(); }
    int lineStyle() const { return m_lineStyle; }

signals:
    // Offered to callers; the dialog itself never emits it.
    void signalImportCal();

private slots:
    void on_lineColor_tBtn_clicked();
    void onLineStylePic_Cbox_IndexChanged(Qt::PenStyle style);
    void on_OK_btn_clicked() { accept(); }
    void on_Cancel_btn_clicked() { reject(); }

private:
    struct Form;
    std::unique_ptr<Form> form;
    QColor m_color;
    int m_lineWidthIndex = 0;
    int m_lineStyle = Qt::SolidLine;
};
