/*
 * Reads JSON text into QVariants with a recursive-descent parser, and writes scalars and flat
 * objects back as compact JSON. parseJsonText makes one Parser per call; its methods share the
 * cursor m_pos and leave it just past what they read. A syntax error travels up as nullopt, and
 * the cursor is then not put back. The type id of the QVariant carries the kind of a number from
 * the parser to the isJson checks and to jsonText.
 */
#include "app/json_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QVariantList>
#include <QVariantMap>

#include <cmath>

namespace
{
class Parser
{
public:
    explicit Parser(QByteArrayView text) : m_text(text) {}

    std::optional<QVariant> document()
    {
        auto value = parseValue(0);
        skipSpace();
        // Only white space may follow the value: for "1 2" the cursor stops at 2 of 3, so the
        // whole text is refused.
        if (!value || m_pos != m_text.size())
            return std::nullopt;
        return value;
    }

private:
    // Bounds the recursion. The outermost value has depth 0, so 65 nested arrays parse (depths 0
    // to 64), but a value inside the innermost one is refused.
    static constexpr int maxDepth = 64;

    void skipSpace()
    {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' ||
                                         m_text[m_pos] == '\n' || m_text[m_pos] == '\r'))
            ++m_pos;
    }

    bool consume(QByteArrayView word)
    {
        // The cursor may stand at the very end: sliced then gives an empty view and no word
        // matches. It must not stand beyond the end.
        if (m_text.sliced(m_pos).startsWith(word)) {
            m_pos += word.size();
            return true;
        }
        return false;
    }

    std::optional<QVariant> parseValue(int depth)
    {
        skipSpace();
        if (m_pos >= m_text.size() || depth > maxDepth)
            return std::nullopt;
        const char c = m_text[m_pos];
        if (c == '{')
            return parseObject(depth);
        if (c == '[')
            return parseArray(depth);
        if (c == '"')
            return parseString();
        if (consume("true"))
            return QVariant(true);
        if (consume("false"))
            return QVariant(false);
        // A null literal is a present value that holds nullptr, which keeps it apart from nullopt,
        // the sign of a syntax error.
        if (consume("null"))
            return QVariant::fromValue(nullptr);
        return parseNumber();
    }

    std::optional<QVariant> parseObject(int depth)
    {
        ++m_pos;
        QVariantMap object;
        skipSpace();
        // The empty object is settled here, because the loop demands a member on every round; that
        // also refuses a comma before the closing brace.
        if (consume("}"))
            return object;
        while (true) {
            skipSpace();
            auto key = parseString();
            skipSpace();
            // The key is tested first: after a string cut off behind a backslash the cursor lies
            // past the end, where consume must not slice.
            if (!key || !consume(":"))
                return std::nullopt;
            auto value = parseValue(depth + 1);
            if (!value)
                return std::nullopt;
            // Of duplicate keys the last value stays, since insert replaces.
            object.insert(key->toString(), *value);
            skipSpace();
            if (consume("}"))
                return object;
            if (!consume(","))
                return std::nullopt;
        }
    }

    std::optional<QVariant> parseArray(int depth)
    {
        ++m_pos;
        QVariantList array;
        skipSpace();
        if (consume("]"))
            return array;
        while (true) {
            auto value = parseValue(depth + 1);
            if (!value)
                return std::nullopt;
            array.append(*value);
            skipSpace();
            if (consume("]"))
                return array;
            if (!consume(","))
                return std::nullopt;
        }
    }

    // Strings are cut out by hand and decoded by Qt, which knows every escape.
    std::optional<QVariant> parseString()
    {
        if (m_pos >= m_text.size() || m_text[m_pos] != '"')
            return std::nullopt;
        const qsizetype start = m_pos++;
        while (m_pos < m_text.size() && m_text[m_pos] != '"') {
            if (m_text[m_pos] == '\\')
                ++m_pos;
            ++m_pos;
        }
        if (m_pos >= m_text.size())
            return std::nullopt;
        ++m_pos;
        // QJsonDocument holds an array or an object, not a bare string, so the literal goes in
        // with its quotes as the only element of an array.
        QByteArray wrapped = '[' + m_text.sliced(start, m_pos - start).toByteArray() + ']';
        QJsonParseError error;
        const auto doc = QJsonDocument::fromJson(wrapped, &error);
        if (error.error != QJsonParseError::NoError)
            return std::nullopt;
        return doc.array().at(0).toString();
    }

    std::optional<QVariant> parseNumber()
    {
        const qsizetype start = m_pos;
        auto digits = [this] {
            const qsizetype from = m_pos;
            while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9')
                ++m_pos;
            return m_pos - from;
        };
        consume("-");
        const qsizetype intStart = m_pos;
        const qsizetype intDigits = digits();
        // A leading zero must stand alone: 0 and 0.5 pass, 007 has three digits starting with 0
        // and is refused.
        if (intDigits == 0 || (intDigits > 1 && m_text[intStart] == '0'))
            return std::nullopt;
        bool integral = true;
        if (consume(".")) {
            integral = false;
            if (digits() == 0)
                return std::nullopt;
        }
        if (m_pos < m_text.size() && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
            integral = false;
            ++m_pos;
            // At most one sign is taken: "-" is tried only when there was no "+".
            if (!consume("+"))
                consume("-");
            if (digits() == 0)
                return std::nullopt;
        }
        const QByteArray literal = m_text.sliced(start, m_pos - start).toByteArray();
        bool ok = false;
        // An integer beyond the qint64 range falls through to the double below:
        // 9223372036854775808 fails toLongLong and becomes about 9.22e18. A literal too large for
        // a double as well, such as 1e999, is refused.
        if (integral) {
            const qint64 n = literal.toLongLong(&ok);
            if (ok)
                return QVariant(n);
        }
        const double d = literal.toDouble(&ok);
        if (!ok)
            return std::nullopt;
        return QVariant(d);
    }

    QByteArrayView m_text;
    qsizetype m_pos = 0;
};
} // namespace

std::optional<QVariant> parseJsonText(QByteArrayView text)
{
    return Parser(text).document();
}

bool isJsonInteger(const QVariant& value)
{
    // Looks at the stored type, not at whether the value converts: 1.0 was read as a double and
    // fails here.
    return value.typeId() == QMetaType::LongLong;
}

bool isJsonNumber(const QVariant& value)
{
    return isJsonInteger(value) || value.typeId() == QMetaType::Double;
}

bool isJsonNull(const QVariant& value)
{
    return value.typeId() == QMetaType::Nullptr;
}

QByteArray doubleText(double value)
{
    QByteArray text = QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
    // 15.0 is formatted as "15" and gets ".0"; 7.5 has a point and 1e+30 an exponent, so both stay
    // as they are. Infinity and NaN get no suffix.
    if (std::isfinite(value) && !text.contains('.') && !text.contains('e'))
        text += ".0";
    return text;
}

QByteArray jsonText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
        return doubleText(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QByteArray::number(value.toLongLong());
    case QMetaType::Bool:
        return value.toBool() ? "true" : "false";
    case QMetaType::QString: {
        // Let Qt escape the text inside a one-element array, then unwrap it.
        const QByteArray wrapped = QJsonDocument(QJsonArray{value.toString()}).toJson(QJsonDocument::Compact);
        return wrapped.mid(1, wrapped.size() - 2);
    }
    default:
        return "null";
    }
}

QByteArray jsonObjectText(std::initializer_list<std::pair<QLatin1StringView, QVariant>> members)
{
    QByteArray text = "{";
    for (const auto& [key, value] : members) {
        // Until the first member is written the text is only the opening brace, so a length above
        // 1 means that a comma is due.
        if (text.size() > 1)
            text += ',';
        text += jsonText(QString(key)) + ':' + jsonText(value);
    }
    return text + '}';
}
