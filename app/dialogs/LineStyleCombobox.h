// LineStyleCombobox: picks a pen style. The closed box shows a sample of the
// current style; its popup lists one sample per offered style, and a click
// on a sample chooses it. No text is shown.
#pragma once

#include <QComboBox>

class QListWidget;
class QPenWidget;

class LineStyleCombobox : public QComboBox
{
    Q_OBJECT

public:
    explicit LineStyleCombobox(QWidget *parent = nullptr);

    void addPenStyle(const Qt::PenStyle &style);
    void addPenStyles(const QList<Qt::PenStyle> &styles);
    int penStyle() const { return m_penStyle; }
    // Shows style as current and emits SelectedItemChanged, also when unchanged.
    void setPenStyle(int style);
    void setCurrentStyle(int style) { setPenStyle(style); }
    QPenWidget *face() const { return m_face; }
    QListWidget *list() const { return m_list; }

    // Makes the entry of the current style the current index (entry 0 when
    // none carries it), then opens the popup.
    void showPopup() override;

signals:
    void SelectedItemChanged(Qt::PenStyle style);

private slots:
    void onClickPenWidget(const Qt::PenStyle &index);

private:
    QPenWidget *m_face;
    QListWidget *m_list;
    int m_penStyle = Qt::SolidLine;
};
