// OfficeShapeInfo: what the report export reads of a picture or shape of an
// office file: its kind, marker texts and box in points.
#pragma once

#include <QString>

struct OfficeShapeInfo
{
    // The office kinds: 13 picture, 11 linked picture, 3 chart, 17 text box,
    // 1 other drawn shape.
    int type = 0;
    QString alternativeText;
    QString title;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    // 1-based row of the cell under the top-left corner (spreadsheets).
    int topLeftRow = 0;
};
