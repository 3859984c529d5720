// CsvText: the form of every CSV file the program writes. UTF-8 with a
// byte-order mark, which the common spreadsheet programs (LibreOffice
// included) take as UTF-8 on every system, Chinese texts and the degree
// sign included; fields quoted as RFC 4180 asks.
#pragma once

#include <QByteArray>
#include <QString>

namespace CsvText {

// A field holding a comma, a double quote or a line break, in double
// quotes with its quotes doubled; any other field as it is.
QString field(const QString &text);
// The file's bytes for the text: the byte-order mark, then UTF-8.
QByteArray fileBytes(const QString &text);

} // namespace CsvText
