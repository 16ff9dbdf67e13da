#pragma once

#include <QString>

// A phone number as the forms accept it: any number of "+", an optional "(",
// one to four digits, an optional ")", then digits, "-", white space, "." and
// "/" in any mix. The whole text must match.
bool isValidPhone(const QString& text);

// An amount with two decimals, rounded half away from zero on the decimal value
// the number stands for (9.975 gives 9.98, as the back office rounds, although
// the nearest double lies just below 9.975). No thousands separators.
QString formatMoney(double amount);
