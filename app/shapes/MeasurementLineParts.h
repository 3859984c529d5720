// MeasurementLineParts: the parts of a shape's measurement line ("[3] Wid =
// 1.23mm": the key "Wid", the value "1.23mm") that the label's show flags
// and the result table's cells take. Written out by hand: every row of a
// document opened runs them on each of its lines, and regular expressions
// there were a fifth of filling the table. Blanks, digits and word characters are Unicode's, as
// the patterns the functions are named after count them.
#pragma once

#include <QString>

namespace MeasurementLineParts {

// The letters A-Z, a-z after the first "] " that has any: "\] ([A-Za-z]+)".
// A null string when there is none.
QString key(const QString &line);
// The word characters after the first "] " that has any and a "=" after
// them and blanks: "\] (\w+)\s*=". A null string when there is none.
QString wordBeforeEquals(const QString &line);
// The number after the first "=" that has one after blanks, with a
// fraction and the word characters that follow (a unit):
// "=\s*(\d+(\.\d+)?\w*)". A null string when there is none.
QString numberAfterEquals(const QString &line);
// The rest of the line after the first "=" and blanks: "=\s*([^\n]+)".
// A null string when there is none.
QString restAfterEquals(const QString &line);

} // namespace MeasurementLineParts
