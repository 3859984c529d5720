// SpreadsheetBatchWriter: writes the pictures and measurement tables of
// several tabs, one block under the other, into one new workbook. A
// template workbook only gives the positions: "#image_800x600" for the
// picture and the keys "#Nnumber" … "#Center" for the header row and the
// column of each field. Runs in a worker thread; everything it needs of the
// tabs is read beforehand on the GUI thread.
#pragma once

#include <QImage>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class SpreadsheetBatchWriter
{
public:
    struct Row
    {
        bool layer = false;
        QString layerName;
        // Per table column (= field), the parts of its text.
        QVector<QStringList> parts;
    };
    struct Block
    {
        QImage image;
        QVector<Row> rows;
    };

    SpreadsheetBatchWriter(const QMap<QString, int> &columnIndex, const QMap<QString, QString> &headerLabels);

    // Writes the blocks into target (replaced only when the whole workbook
    // was written); "" on success, else what failed.
    QString write(const QString &target, const QString &templatePath, const QVector<Block> &blocks,
                  const std::function<void(int)> &progress);

    int rowOffset() const { return m_sheetRowOffset; }

private:
    QMap<QString, int> m_columnIndex;
    QMap<QString, QString> m_headerLabels;
    int m_sheetRowOffset = 0;
    QMap<QString, QPair<int, int>> m_sheetCells;
};
