#include "Transcription/SpeechOptionRefusals.h"

#include "Core/SettingsKeys.h"
#include "Support/QtPrinters.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QThread>
#include <QUuid>
#include <gtest/gtest.h>
#include <thread>

using namespace pm;

namespace {

class SpeechOptionRefusalsTest : public testing::Test {
protected:
    SpeechOptionRefusalsTest()
        : m_defaults(UserDefaults::suite("test.refusals." + QUuid::createUuid().toString(QUuid::WithoutBraces)))
        , m_refusals(m_defaults)
    {
    }

    // The stored dictionary as the suite's file on disk holds it.
    QJsonObject onDisk() const
    {
        m_defaults->waitUntilWritten();
        QFile file(m_defaults->filePath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object().value(SettingsKeys::refusedSpeechOptions).toObject();
    }

    std::shared_ptr<UserDefaults> m_defaults;
    SpeechOptionRefusals m_refusals;
};

} // namespace

TEST_F(SpeechOptionRefusalsTest, StoresSortedRawValuesPerModel)
{
    QSignalSpy spy(&m_refusals, &SpeechOptionRefusals::changed);
    EXPECT_TRUE(m_refusals.remember(SpeechOption::language, "a/m"));
    EXPECT_TRUE(m_refusals.remember(SpeechOption::diarize, "a/m"));
    EXPECT_TRUE(m_refusals.remember(SpeechOption::verboseJSON, "b/m"));
    EXPECT_EQ(spy.count(), 3);
    EXPECT_EQ(onDisk(), (QJsonObject{{"a/m", QJsonArray{"diarize", "language"}}, {"b/m", QJsonArray{"verbose_json"}}}));
    EXPECT_EQ(m_refusals.options("a/m"), (QSet<SpeechOption>{SpeechOption::diarize, SpeechOption::language}));
    EXPECT_TRUE(m_refusals.options("c/m").isEmpty());

    m_refusals.forget("a/m");
    m_refusals.forget("never/seen");
    EXPECT_EQ(spy.count(), 5);
    EXPECT_EQ(onDisk(), (QJsonObject{{"b/m", QJsonArray{"verbose_json"}}}));
}

TEST_F(SpeechOptionRefusalsTest, ARepeatWritesNothingAndTellsNobody)
{
    ASSERT_TRUE(m_refusals.remember(SpeechOption::flac, "a/m"));
    m_defaults->waitUntilWritten();
    ASSERT_TRUE(QFile::remove(m_defaults->filePath()));
    QSignalSpy spy(&m_refusals, &SpeechOptionRefusals::changed);

    EXPECT_FALSE(m_refusals.remember(SpeechOption::flac, "a/m"));
    EXPECT_EQ(spy.count(), 0);
    m_defaults->waitUntilWritten();
    EXPECT_FALSE(QFile::exists(m_defaults->filePath()));
}

TEST_F(SpeechOptionRefusalsTest, EntriesOfAnotherShapeAreSkippedAndGoneAtTheNextWrite)
{
    m_defaults->setObject(SettingsKeys::refusedSpeechOptions,
                          QJsonObject{{"x/y", 3}, {"x/z", QJsonArray{"language", 4}}, {"a/m", QJsonArray{"keyterms", "opus"}}});
    EXPECT_TRUE(m_refusals.options("x/y").isEmpty());
    EXPECT_TRUE(m_refusals.options("x/z").isEmpty());
    EXPECT_EQ(m_refusals.options("a/m"), QSet<SpeechOption>{SpeechOption::keyterms});

    EXPECT_TRUE(m_refusals.remember(SpeechOption::m4a, "b/m"));
    EXPECT_EQ(onDisk(), (QJsonObject{{"a/m", QJsonArray{"keyterms", "opus"}}, {"b/m", QJsonArray{"m4a"}}}));
}

TEST_F(SpeechOptionRefusalsTest, ARememberOnAWorkerSignalsOnTheMainThread)
{
    QThread* signalled = nullptr;
    // Direct, so that the thread that emits is the one seen.
    QObject::connect(
        &m_refusals, &SpeechOptionRefusals::changed, &m_refusals, [&] { signalled = QThread::currentThread(); },
        Qt::DirectConnection);
    std::thread worker([&] { m_refusals.remember(SpeechOption::keyterms, "a/m"); });
    worker.join();
    EXPECT_EQ(signalled, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(signalled, QCoreApplication::instance()->thread());
}

TEST_F(SpeechOptionRefusalsTest, ConcurrentRemembersLoseNothing)
{
    const QStringList models{"a/m", "b/m", "c/m", "d/m"};
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&, t] {
            for (const QString& model : models) {
                for (const SpeechOption option : allCases<SpeechOption>()) {
                    if (int(option) % 3 == t)
                        m_refusals.remember(option, model);
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    QCoreApplication::processEvents();

    const QList<SpeechOption> cases = allCases<SpeechOption>();
    const QSet<SpeechOption> every(cases.begin(), cases.end());
    QStringList raws;
    for (const SpeechOption option : cases)
        raws.append(rawValue(option));
    raws.sort();
    for (const QString& model : models) {
        EXPECT_EQ(m_refusals.options(model), every) << model.toStdString();
        EXPECT_EQ(onDisk().value(model).toArray(), QJsonArray::fromStringList(raws)) << model.toStdString();
    }
}

TEST(SpeechOption, NamesListInCaseOrder)
{
    using O = SpeechOption;
    struct Case {
        QSet<SpeechOption> options;
        QString names;
    };
    const Case cases[] = {
        {{}, ""},
        {{O::m4a}, "M4A audio"},
        {{O::flac, O::diarize}, "speakers and FLAC audio"},
        {{O::language, O::keyterms, O::diarize}, "speakers, the vocabulary and the language"},
        {{O::wordTimestamps, O::verboseJSON}, "timestamps and speakers and word timestamps"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpeechOptions::names(c.options), c.names);
    for (const SpeechOption option : allCases<SpeechOption>())
        EXPECT_EQ(fromRaw<SpeechOption>(rawValue(option)), option);
    EXPECT_FALSE(fromRaw<SpeechOption>("verboseJSON"));
}
