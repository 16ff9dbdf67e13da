#pragma once

#include <QString>

// A phone number as the forms accept it: any number of "+", an optional "(",
// one to four digits, an optional ")", then digits, "-", white space, "." and
// "/" in any mix. The whole text must match.
bool isValidPhone(const QString& text);
