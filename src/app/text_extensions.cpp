#include "app/text_extensions.h"

#include <QRegularExpression>

bool isValidPhone(const QString& text)
{
    // Unicode white space counts as a blank, as typed on any keyboard; digits
    // are ASCII only.
    static const QRegularExpression phone(
        QRegularExpression::anchoredPattern(QStringLiteral(R"([+]*[(]{0,1}[0-9]{1,4}[)]{0,1}[-\s\./0-9]*)")),
        QRegularExpression::UseUnicodePropertiesOption);
    return phone.match(text).hasMatch();
}
