#pragma once
// Captures the messages of one logging category and kind while it lives, from any thread,
// with that kind enabled for the category; restores the handler it replaced when it goes.
// One at a time; made and read on the test's thread.

#include <QLoggingCategory>
#include <QStringList>
#include <QtGlobal>
#include <mutex>

namespace pm::test {

class CapturedCategoryMessages {
public:
    CapturedCategoryMessages(const char* category, QtMsgType type)
    {
        static const char* const kinds[] = {"debug", "warning", "critical", "fatal", "info"};
        QLoggingCategory::setFilterRules(QStringLiteral("%1.%2=true").arg(QLatin1String(category), QLatin1String(kinds[type])));
        const std::lock_guard lock(s_mutex);
        s_category = category;
        s_type = type;
        s_previous = qInstallMessageHandler(&CapturedCategoryMessages::handle);
    }
    ~CapturedCategoryMessages()
    {
        qInstallMessageHandler(s_previous);
        QLoggingCategory::setFilterRules(QString());
        const std::lock_guard lock(s_mutex);
        s_messages.clear();
    }
    CapturedCategoryMessages(const CapturedCategoryMessages&) = delete;
    CapturedCategoryMessages& operator=(const CapturedCategoryMessages&) = delete;

    QStringList messages() const
    {
        const std::lock_guard lock(s_mutex);
        return s_messages;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        const std::lock_guard lock(s_mutex);
        if (type == s_type && qstrcmp(context.category, s_category) == 0)
            s_messages.append(message);
    }

    inline static std::mutex s_mutex;
    inline static const char* s_category = nullptr;
    inline static QtMsgType s_type = QtDebugMsg;
    inline static QStringList s_messages;
    inline static QtMessageHandler s_previous = nullptr;
};

} // namespace pm::test
