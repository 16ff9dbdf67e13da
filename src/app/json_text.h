#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QVariant>

#include <initializer_list>
#include <optional>
#include <utility>

// JSON text that keeps the kind of every number. Qt's JSON types turn 1.0 into
// the integer 1, but a stored "id": 1.0 must not read as an integer, and a
// percentage must be written as 15.0. So JSON is read into QVariants: objects
// become QVariantMap, arrays QVariantList, integer literals qlonglong, literals
// with a fraction or exponent double, null a nullptr variant.
std::optional<QVariant> parseJsonText(QByteArrayView text);

bool isJsonInteger(const QVariant& value);
bool isJsonNumber(const QVariant& value);
bool isJsonNull(const QVariant& value);

// Compact JSON of one scalar (text, integer, double, truth value; anything else
// is null). Doubles always carry a fraction: 15.0, 7.5.
QByteArray jsonText(const QVariant& value);

// A compact JSON object whose members appear in the given order.
QByteArray jsonObjectText(std::initializer_list<std::pair<QLatin1StringView, QVariant>> members);

// The shortest text of a double that reads back as the same value, with ".0"
// added to whole numbers.
QByteArray doubleText(double value);
