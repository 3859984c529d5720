// RegularExpressionValidator: the base check plus the rejection signal.
#include "foundation/RegularExpressionValidator.h"

RegularExpressionValidator::RegularExpressionValidator(const QRegularExpression &re, QObject *parent)
    : QRegularExpressionValidator(re, parent)
{
}

// The base class decides, and its verdict is returned unchanged. For the pattern [a-z]+, "a1" is
// Invalid and signals, while empty text is Intermediate and stays silent.
QValidator::State RegularExpressionValidator::validate(QString &input, int &pos) const
{
    const State state = QRegularExpressionValidator::validate(input, pos);
    if (state == Invalid)
        emit inputError();
    return state;
}

#include "moc_RegularExpressionValidator.cpp"
