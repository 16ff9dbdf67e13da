#pragma once

#include "data/network/api_error.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <concepts>
#include <cstring>
#include <expected>
#include <optional>
#include <type_traits>
#include <utility>

class JsonReader;

// A response record names its members once, in a free function found by
// argument-dependent lookup:
//     template <typename F> void describe(ProductResponse& r, F&& member)
//     { member("id", r.id); member("name", r.name); ... }
// Every member is a std::optional of int, double, QString, bool, another
// record or a QList of those. The reading rules live in JsonReader alone.
struct DescribeProbe {
    template <typename T> void operator()(const char*, T&) const {}
};

// A member that is read and checked for its JSON type but not kept: answers
// carry members this system does not use, and the catalogue answer is large.
// Unmapped<void> takes any JSON value, as an unknown member would be.
template <typename T> struct Unmapped {
    bool operator==(const Unmapped&) const = default;
};
template <typename R>
concept JsonRecord = requires(R& record)
{
    describe(record, DescribeProbe{});
};

// A strict single-pass reader of the back office's JSON answers, straight
// into response records (no intermediate document: the catalogue answer is
// tens of megabytes).
//
// Rules: a missing member and null both leave the field absent; integers
// accept any JSON number and truncate toward zero; numbers are doubles;
// text must be a string, truth values true/false, records objects and lists
// arrays of the element type. Anything else makes the whole answer
// unreadable. Unknown members are skipped. A record type may also offer
//     const char* missingMember(const R&)
// naming a member it cannot do without (nullptr when complete); a record
// without it makes the whole answer unreadable too.
class JsonReader
{
public:
    // Reads a whole answer, which must be one JSON object.
    template <JsonRecord R> static std::expected<R, DecodingError> readAnswer(QByteArrayView text)
    {
        JsonReader reader(text);
        std::optional<R> record;
        reader.skipSpace();
        if (reader.peek() != '{')
            reader.fail("the answer is not a JSON object");
        else
            reader.read(record);
        reader.expectEnd();
        if (reader.m_error)
            return std::unexpected(DecodingError{*reader.m_error});
        return std::move(*record);
    }

    // The keys of the object held by the member named member of the JSON
    // object text, in the order written (the last such member counts, as in
    // QJsonDocument); empty when there is none or the text is not JSON.
    static QList<QString> objectKeys(QByteArrayView text, QByteArrayView member);

    void read(std::optional<int>& out);
    void read(std::optional<double>& out);
    void read(std::optional<QString>& out);
    void read(std::optional<bool>& out);

    template <JsonRecord R> void read(std::optional<R>& out)
    {
        out.reset();
        if (takeNull())
            return;
        if (!expectByte('{', "an object"))
            return;
        R record{};
        readMembers([&](QByteArrayView key) {
            bool matched = false;
            describe(record, [&]<std::size_t N>(const char(&name)[N], auto& field) {
                if (!matched && key.size() == qsizetype(N - 1) && std::memcmp(key.data(), name, N - 1) == 0) {
                    matched = true;
                    read(field);
                }
            });
            if (!matched)
                skipValue();
        });
        if (m_error)
            return;
        // A record may name members it cannot do without.
        if constexpr (requires { missingMember(std::as_const(record)); }) {
            if (const char* missing = missingMember(std::as_const(record)))
                return fail(missing);
        }
        out = std::move(record);
    }

    template <typename T> void read(std::optional<Unmapped<T>>& out)
    {
        out.reset();
        if constexpr (std::is_void_v<T>) {
            skipValue();
        } else if constexpr (std::is_same_v<T, QString>) {
            skipText();
        } else {
            std::optional<T> ignored;
            read(ignored);
        }
    }

    template <typename T> void read(std::optional<QList<T>>& out)
    {
        out.reset();
        if (takeNull())
            return;
        if (!expectByte('[', "an array"))
            return;
        QList<T> list;
        readElements([&] {
            std::optional<T> element;
            if (peek() == 'n')
                return fail("null in a list");
            read(element);
            if (element)
                list.append(std::move(*element));
        });
        if (!m_error)
            out = std::move(list);
    }

private:
    explicit JsonReader(QByteArrayView text) : m_pos(text.data()), m_end(text.data() + text.size()) {}

    char peek();
    void skipSpace();
    bool takeNull();
    bool expectByte(char byte, const char* what);
    void expectEnd();
    void fail(const char* what);
    void skipValue();
    bool readNumber(double& out);
    // A key or string token, undecoded when it has no escapes.
    bool readStringBytes(QByteArrayView& raw, QByteArray& decoded, bool& escaped);
    QString readString();
    // Checks for a string (or null) without decoding it.
    void skipText();

    // Calls onMember(key) for each member, positioned at the member's value,
    // which onMember must consume.
    template <typename F> void readMembers(F&& onMember)
    {
        if (!enter())
            return;
        skipSpace();
        if (peek() == '}') {
            ++m_pos;
            leave();
            return;
        }
        while (!m_error) {
            skipSpace();
            QByteArrayView raw;
            QByteArray decoded;
            bool escaped = false;
            if (peek() != '"')
                return fail("a member name");
            if (!readStringBytes(raw, decoded, escaped))
                return;
            if (!expectByte(':', "':'"))
                return;
            skipSpace();
            onMember(escaped ? QByteArrayView(decoded) : raw);
            if (m_error)
                return;
            skipSpace();
            if (peek() == ',') {
                ++m_pos;
                continue;
            }
            if (expectByte('}', "',' or '}'"))
                leave();
            return;
        }
    }

    template <typename F> void readElements(F&& onElement)
    {
        if (!enter())
            return;
        skipSpace();
        if (peek() == ']') {
            ++m_pos;
            leave();
            return;
        }
        while (!m_error) {
            skipSpace();
            onElement();
            if (m_error)
                return;
            skipSpace();
            if (peek() == ',') {
                ++m_pos;
                continue;
            }
            if (expectByte(']', "',' or ']'"))
                leave();
            return;
        }
    }

    // Nesting is bounded so that a hostile answer cannot exhaust the stack.
    bool enter();
    void leave() { --m_depth; }

    const char* m_pos;
    const char* m_end;
    int m_depth = 0;
    std::optional<QString> m_error;
};
