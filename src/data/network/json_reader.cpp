#include "data/network/json_reader.h"

#include "data/utf8.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
constexpr int maxDepth = 256;

// Bytes that end a run of plain string content: the closing quote, an escape
// or a control character (not allowed in JSON strings).
constexpr auto endsPlainRun = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 0x20; ++c)
        table[c] = true;
    table['"'] = true;
    table['\\'] = true;
    return table;
}();

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

QList<QString> JsonReader::objectKeys(QByteArrayView text, QByteArrayView member)
{
    JsonReader reader(text);
    QList<QString> keys;
    if (!reader.expectByte('{', "an object"))
        return {};
    reader.readMembers([&](QByteArrayView key) {
        if (key != member || reader.peek() != '{')
            return reader.skipValue();
        keys.clear();
        ++reader.m_pos;
        reader.readMembers([&](QByteArrayView inner) {
            keys.append(QString::fromUtf8(inner));
            reader.skipValue();
        });
    });
    reader.expectEnd();
    return reader.m_error ? QList<QString>() : keys;
}

char JsonReader::peek()
{
    return m_pos < m_end ? *m_pos : '\0';
}

void JsonReader::skipSpace()
{
    while (m_pos < m_end && (*m_pos == ' ' || *m_pos == '\n' || *m_pos == '\r' || *m_pos == '\t'))
        ++m_pos;
}

void JsonReader::fail(const char* what)
{
    if (!m_error)
        m_error = QStringLiteral("unreadable answer: expected %1").arg(QLatin1String(what));
    // Stop every further read at once.
    m_pos = m_end;
}

bool JsonReader::expectByte(char byte, const char* what)
{
    skipSpace();
    if (m_error || peek() != byte) {
        fail(what);
        return false;
    }
    ++m_pos;
    return true;
}

void JsonReader::expectEnd()
{
    skipSpace();
    if (m_pos != m_end)
        fail("the end of the answer");
}

bool JsonReader::enter()
{
    if (++m_depth > maxDepth) {
        fail("less nesting");
        return false;
    }
    return true;
}

bool JsonReader::takeNull()
{
    skipSpace();
    if (m_end - m_pos >= 4 && std::memcmp(m_pos, "null", 4) == 0) {
        m_pos += 4;
        return true;
    }
    return false;
}

bool JsonReader::readNumber(double& out)
{
    skipSpace();
    const char* start = m_pos;
    const char* p = m_pos;
    if (p < m_end && *p == '-')
        ++p;
    if (p < m_end && *p == '0') {
        ++p;
    } else if (p < m_end && isDigit(*p)) {
        while (p < m_end && isDigit(*p))
            ++p;
    } else {
        return false;
    }
    if (p < m_end && *p == '.') {
        ++p;
        if (p == m_end || !isDigit(*p))
            return false;
        while (p < m_end && isDigit(*p))
            ++p;
    }
    if (p < m_end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < m_end && (*p == '+' || *p == '-'))
            ++p;
        if (p == m_end || !isDigit(*p))
            return false;
        while (p < m_end && isDigit(*p))
            ++p;
    }
    const auto [end, ec] = std::from_chars(start, p, out);
    // Out of range for a double: not a value this system can hold.
    if (ec != std::errc() || end != p || !std::isfinite(out))
        return false;
    m_pos = p;
    return true;
}

void JsonReader::read(std::optional<double>& out)
{
    out.reset();
    if (takeNull())
        return;
    double value = 0;
    if (!readNumber(value))
        return fail("a number");
    out = value;
}

void JsonReader::read(std::optional<int>& out)
{
    out.reset();
    if (takeNull())
        return;
    double value = 0;
    if (!readNumber(value))
        return fail("a number");
    value = std::trunc(value);
    if (value < double(std::numeric_limits<int>::min()) || value > double(std::numeric_limits<int>::max()))
        return fail("a whole number in range");
    out = int(value);
}

void JsonReader::read(std::optional<bool>& out)
{
    out.reset();
    if (takeNull())
        return;
    if (m_end - m_pos >= 4 && std::memcmp(m_pos, "true", 4) == 0) {
        m_pos += 4;
        out = true;
    } else if (m_end - m_pos >= 5 && std::memcmp(m_pos, "false", 5) == 0) {
        m_pos += 5;
        out = false;
    } else {
        fail("true or false");
    }
}

void JsonReader::skipText()
{
    if (takeNull())
        return;
    if (peek() != '"')
        return fail("a string");
    QByteArrayView raw;
    QByteArray decoded;
    bool escaped = false;
    readStringBytes(raw, decoded, escaped);
}

void JsonReader::read(std::optional<QString>& out)
{
    out.reset();
    if (takeNull())
        return;
    if (peek() != '"')
        return fail("a string");
    QString text = readString();
    if (!m_error)
        out = std::move(text);
}

QString JsonReader::readString()
{
    QByteArrayView raw;
    QByteArray decoded;
    bool escaped = false;
    if (!readStringBytes(raw, decoded, escaped))
        return {};
    return escaped ? QString::fromUtf8(decoded) : QString::fromUtf8(raw);
}

bool JsonReader::readStringBytes(QByteArrayView& raw, QByteArray& decoded, bool& escaped)
{
    ++m_pos; // the opening quote
    const char* start = m_pos;
    const char* p = m_pos;
    while (p < m_end && !endsPlainRun[static_cast<unsigned char>(*p)])
        ++p;
    if (p < m_end && *p == '"') {
        raw = QByteArrayView(start, p - start);
        escaped = false;
        m_pos = p + 1;
        return true;
    }

    escaped = true;
    decoded = QByteArray(start, p - start);
    while (p < m_end) {
        const char c = *p;
        if (c == '"') {
            m_pos = p + 1;
            return true;
        }
        if (static_cast<unsigned char>(c) < 0x20)
            break;
        if (c != '\\') {
            decoded += c;
            ++p;
            continue;
        }
        if (++p == m_end)
            break;
        const char e = *p++;
        switch (e) {
        case '"':
        case '\\':
        case '/':
            decoded += e;
            continue;
        case 'b':
            decoded += '\b';
            continue;
        case 'f':
            decoded += '\f';
            continue;
        case 'n':
            decoded += '\n';
            continue;
        case 'r':
            decoded += '\r';
            continue;
        case 't':
            decoded += '\t';
            continue;
        case 'u':
            break;
        default:
            m_pos = p;
            fail("a valid escape");
            return false;
        }
        const auto readHex4 = [&](char32_t& unit) {
            if (m_end - p < 4)
                return false;
            unit = 0;
            for (int i = 0; i < 4; ++i) {
                const int v = hexValue(p[i]);
                if (v < 0)
                    return false;
                unit = unit * 16 + char32_t(v);
            }
            p += 4;
            return true;
        };
        char32_t unit = 0;
        if (!readHex4(unit))
            break;
        if (unit >= 0xD800 && unit <= 0xDBFF && m_end - p >= 6 && p[0] == '\\' && p[1] == 'u') {
            const char* back = p;
            p += 2;
            char32_t low = 0;
            if (readHex4(low) && low >= 0xDC00 && low <= 0xDFFF)
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            else
                p = back;
        }
        // A lone surrogate cannot be held in UTF-8.
        appendUtf8(decoded, (unit >= 0xD800 && unit <= 0xDFFF) ? char32_t(0xFFFD) : unit);
    }
    m_pos = p;
    fail("a complete string");
    return false;
}

void JsonReader::skipValue()
{
    skipSpace();
    switch (peek()) {
    case '{':
        ++m_pos;
        readMembers([this](QByteArrayView) { skipValue(); });
        return;
    case '[':
        ++m_pos;
        readElements([this] { skipValue(); });
        return;
    case '"': {
        QByteArrayView raw;
        QByteArray decoded;
        bool escaped = false;
        readStringBytes(raw, decoded, escaped);
        return;
    }
    case 't':
    case 'f': {
        std::optional<bool> ignored;
        read(ignored);
        return;
    }
    case 'n':
        if (!takeNull())
            fail("a value");
        return;
    default: {
        double ignored = 0;
        if (!readNumber(ignored))
            fail("a value");
    }
    }
}
