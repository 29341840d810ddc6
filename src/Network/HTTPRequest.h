#pragma once
// One HTTP request as the program builds it: method, address, headers, optional body
// (bytes or a file), its own idle timeout and optionally a limit in all.
// A plain value; any thread.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QUrl>
#include <optional>

namespace pm {

struct HTTPRequest {
    struct Body {
        enum class Kind { data, file };
        Kind kind = Kind::data;
        QByteArray data;  // kind data: the bytes sent as they are
        QString file;     // kind file: absolute path of the file whose contents are the body

        static Body fromData(QByteArray bytes) { return {Kind::data, std::move(bytes), {}}; }
        static Body fromFile(QString path) { return {Kind::file, {}, std::move(path)}; }
        bool operator==(const Body&) const = default;
    };

    QString method = QStringLiteral("GET");
    QUrl url;
    QMap<QString, QString> headers;  // names as the builder wrote them
    std::optional<Body> body;
    double timeout = 60;  // seconds without progress before the exchange times out
    double totalTimeout = 0;  // seconds for the exchange in all; 0: the transport's own limit

    bool operator==(const HTTPRequest&) const = default;
};

} // namespace pm
