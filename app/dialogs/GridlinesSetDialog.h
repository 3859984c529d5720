// GridlinesSetDialog: modal dialog for the grid laid over the image (pen
// colour, style and width, line counts, spacings) with a live preview. It
// stores nothing itself: the caller primes it with the setters, calls
// updateColorButtons, runs it and reads the getters after OK.
#pragma once

#include <QColor>
#include <QDialog>
#include <QString>

#include <memory>

class PaintWidget;

class GridlinesSetDialog : public QDialog
{
    Q_OBJECT

public:
    explicit GridlinesSetDialog(QWidget *parent = nullptr);
    ~GridlinesSetDialog() override;

    void setColor(const QColor &color);
    // Entry of the width list (width minus 1); shown at updateColorButtons.
    void setLineWidthIndex(int index);
    void setLineStyle(int style);
    void setHLineCount(int count);
    void setVLineCount(int count);
    void setHSpacing(int spacing);
    void setVSpacing(int spacing);
    // Suffix of both spacing boxes (" pix" until set).
    void setSpacingSuffix(const QString &suffix);
    // Brings the form in line with the held values.
    void updateColorButtons();

    QColor color() const { return m_color; }
    int lineWidth() const;
    int lineStyle() const { return m_lineStyle; }
    int hLineCount() const;
    int vLineCount() const;
    int hSpacing() const;
    int vSpacing() const;
    QString spacingSuffix() const;
    PaintWidget *preview() const;

private slots:
    void on_gridlinesColor_tBtn_clicked();
    void onLineStylePic_Cbox_IndexChanged(Qt::PenStyle style);
    void on_gridlinesLineWidth_comboBox_currentIndexChanged(const QString &arg1);
    void on_gridlinesHLine_comboBox_currentIndexChanged(const QString &arg1);
    void on_gridlinesVLine_comboBox_currentIndexChanged(const QString &arg1);
    void on_hSpac_spinBox_valueChanged(const QString &value);
    void on_vSpac_spinBox_valueChanged(const QString &value);
    void on_OK_btn_clicked() { accept(); }
    void on_Cancel_btn_clicked() { reject(); }

private:
    struct Form;
    std::unique_ptr<Form> form;
    QColor m_color;
    int m_lineWidth = 1;
    int m_lineStyle = Qt::SolidLine;
    int m_hLineCount = 2;
    int m_vLineCount = 2;
    int m_hSpacing = 0;
    int m_vSpacing = 0;
};
