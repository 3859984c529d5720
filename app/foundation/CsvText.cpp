// CSV fields and file bytes.
#include "foundation/CsvText.h"

namespace CsvText {

QString field(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray fileBytes(const QString &text) { return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8(); }

} // namespace CsvText
