#include "Platform/LanguageRecognizer.h"

#include "Platform/TextCatData.h"

#include <QLoggingCategory>
#include <memory>
#include <mutex>
#include <textcat.h>

Q_LOGGING_CATEGORY(lcLanguage, "parleyminder.platform.language")

namespace pm {

namespace {

struct TextcatDeleter {
    void operator()(void* handle) const { textcat_Done(handle); }
};

// Candidate output buffers belong to the handle they were made for.
struct Classifier {
    std::unique_ptr<void, TextcatDeleter> handle;
    candidate_t* candidates = nullptr;
    std::mutex mutex;
};

// Loading the fingerprints reads some 160 files: done once, then shared under a lock,
// since a handle keeps its working state between calls. Never destroyed, so that a
// guess on another thread at exit finds it whole.
Classifier& classifier()
{
    static Classifier* shared = [] {
        auto* made = new Classifier;
        const QByteArray folder = QByteArrayLiteral(PM_EXTTEXTCAT_DATADIR "/");
        made->handle.reset(special_textcat_Init((folder + "fpdb.conf").constData(), folder.constData()));
        if (made->handle) {
            textcat_SetProperty(made->handle.get(), TCPROP_UTF8AWARE, TC_TRUE);
            made->candidates = textcat_GetClassifyFullOutput(made->handle.get());
        } else {
            qCWarning(lcLanguage) << "language fingerprints could not be loaded from" << folder;
        }
        return made;
    }();
    return *shared;
}

// "pt--utf8" is Portuguese; the two Chinese models name their script as the platform does.
QString languageCode(const char* name)
{
    QString code = QString::fromUtf8(name);
    if (code.endsWith(QLatin1String("utf8")))
        code.chop(4);
    while (code.endsWith(u'-'))
        code.chop(1);
    if (code == u"zh-CN")
        return QStringLiteral("zh-Hans");
    if (code == u"zh-TW")
        return QStringLiteral("zh-Hant");
    return code;
}

} // namespace

void LanguageRecognizer::processString(const QString& text)
{
    m_candidates.clear();
    const QByteArray bytes = text.toUtf8();
    Classifier& shared = classifier();
    std::lock_guard lock(shared.mutex);
    if (!shared.handle || !shared.candidates || bytes.isEmpty())
        return;
    const int found = textcat_ClassifyFull(shared.handle.get(), bytes.constData(), size_t(bytes.size()), shared.candidates);
    for (int i = 0; i < found; ++i) {
        const QString code = languageCode(shared.candidates[i].name);
        if (!m_candidates.contains(code))
            m_candidates.append(code);
    }
}

QMap<QString, double> LanguageRecognizer::languageHypotheses(int maximum) const
{
    QMap<QString, double> hypotheses;
    const qsizetype taken = std::min<qsizetype>(std::max(maximum, 0), m_candidates.size());
    for (qsizetype i = 0; i < taken; ++i)
        hypotheses.insert(m_candidates[i], 1.0 / double(m_candidates.size()));
    return hypotheses;
}

} // namespace pm
