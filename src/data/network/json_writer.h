#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Writes request bodies as JSON with their members in the record's own order
// (QJsonObject would sort them) and null for absent values.
//
// A request record lists its members once:
//     template <typename F> void describe(const PosLoginRequest& r, F&& member)
//     { member("email", r.email); member("password", r.password); }
class JsonWriter
{
public:
    template <typename R> static QByteArray write(const R& record)
    {
        JsonWriter writer;
        writer.value(record);
        return writer.m_out;
    }

    void value(int number);
    void value(double number);
    void value(bool truth);
    void value(const QString& text);

    template <typename T> void value(const std::optional<T>& optional)
    {
        if (optional)
            value(*optional);
        else
            m_out += "null";
    }

    template <typename T> void value(const QList<T>& list)
    {
        m_out += '[';
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (i > 0)
                m_out += ',';
            value(list[i]);
        }
        m_out += ']';
    }

    template <typename R>
    requires requires(const R& r)
    {
        describe(r, [](const char*, const auto&) {});
    }
    void value(const R& record)
    {
        m_out += '{';
        bool first = true;
        describe(record, [&](const char* name, const auto& member) {
            if (!first)
                m_out += ',';
            first = false;
            value(QString::fromLatin1(name));
            m_out += ':';
            value(member);
        });
        m_out += '}';
    }

private:
    QByteArray m_out;
};
