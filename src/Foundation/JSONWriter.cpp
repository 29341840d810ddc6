/*
 * Serializes a JSON value by recursion into one growing byte array. appendValue picks the form by
 * type and calls appendObject and appendArray, which call it back for their members one level
 * deeper; the depth serves only the indent of the pretty layout. Strings and keys share
 * appendString, which splits the text around unpaired surrogates and leaves the other escapes to
 * appendUTF8.
 */
#include "Foundation/JSONWriter.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <cmath>

namespace pm::JSONWriter {

namespace {

QByteArray escaped(char16_t unit)
{
    return QByteArray("\\u") + QByteArray::number(unit, 16).rightJustified(4, '0');
}

// The text must hold no unpaired surrogate, since toUtf8 would replace it. Bytes of multi-byte
// characters are all 0x80 or above, so they match no case and are copied unchanged.
void appendUTF8(QByteArray& out, QStringView text, const Options& options)
{
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        // Unsigned, because a plain char may be negative from 0x80 up and would then pass for a
        // control character below.
        const auto byte = static_cast<unsigned char>(c);
        switch (byte) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\b': out.append("\\b"); break;
        case '\f': out.append("\\f"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        case '/':
            out.append(options.escapeSlashes ? "\\/" : "/");
            break;
        default:
            if (byte < 0x20)
                out.append(escaped(byte));
            else
                out.append(c);
        }
    }
}

// An unpaired surrogate (QJsonDocument reads one from "\udc00") has no UTF-8 form: it is
// written as its escape, so that the text reads back unchanged.
void appendString(QByteArray& out, QStringView text, const Options& options)
{
    out.append('"');
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text[i].isSurrogate())
            continue;
        // A proper pair stays in the pending run; stepping over its low half keeps that from being
        // taken for an unpaired one.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        appendUTF8(out, text.sliced(from, i - from), options);
        out.append(escaped(text[i].unicode()));
        from = i + 1;
    }
    appendUTF8(out, text.sliced(from), options);
    out.append('"');
}

void newline(QByteArray& out, const Options& options, int depth)
{
    if (!options.pretty)
        return;
    out.append('\n');
    out.append(QByteArray(depth * 2, ' '));
}

void appendValue(QByteArray& out, const QJsonValue& value, const Options& options, int depth);

void appendObject(QByteArray& out, const QJsonObject& object, const Options& options, int depth)
{
    out.append('{');
    bool first = true;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!first)
            out.append(',');
        first = false;
        newline(out, options, depth + 1);
        appendString(out, it.key(), options);
        out.append(options.pretty ? " : " : ":");
        appendValue(out, it.value(), options, depth + 1);
    }
    // An empty object stays {} in the pretty layout too.
    if (!object.isEmpty())
        newline(out, options, depth);
    out.append('}');
}

void appendArray(QByteArray& out, const QJsonArray& array, const Options& options, int depth)
{
    out.append('[');
    bool first = true;
    for (const QJsonValue& element : array) {
        if (!first)
            out.append(',');
        first = false;
        newline(out, options, depth + 1);
        appendValue(out, element, options, depth + 1);
    }
    if (!array.isEmpty())
        newline(out, options, depth);
    out.append(']');
}

void appendValue(QByteArray& out, const QJsonValue& value, const Options& options, int depth)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined: out.append("null"); break;
    case QJsonValue::Bool: out.append(value.toBool() ? "true" : "false"); break;
    case QJsonValue::Double: {
        // Integers that QJsonValue holds exactly come out as LongLong and are written digit by
        // digit; through a double, 9007199254740993 would end in 2.
        const QVariant variant = value.toVariant();
        if (variant.typeId() == QMetaType::LongLong)
            out.append(QByteArray::number(variant.toLongLong()));
        else
            out.append(number(value.toDouble()));
        break;
    }
    case QJsonValue::String: appendString(out, value.toString(), options); break;
    case QJsonValue::Array: appendArray(out, value.toArray(), options, depth); break;
    case QJsonValue::Object: appendObject(out, value.toObject(), options, depth); break;
    }
}

} // namespace

QByteArray number(double value)
{
    // JSON has no form for NaN or the infinities, so they read back as null.
    if (!std::isfinite(value))
        return "null";
    // 3.0 is written as 3. The bound keeps the cast well within qint64.
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QByteArray::number(static_cast<qint64>(value));
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

QByteArray write(const QJsonValue& value, const Options& options)
{
    QByteArray out;
    appendValue(out, value, options, 0);
    return out;
}

QByteArray write(const QJsonObject& object, const Options& options)
{
    // The explicit QJsonValue selects the overload above; passing the object itself would call
    // this one again without end.
    return write(QJsonValue(object), options);
}

QByteArray write(const QJsonArray& array, const Options& options)
{
    return write(QJsonValue(array), options);
}

} // namespace pm::JSONWriter
