#pragma once
// One answer file as its view shows it: the text, the reason it couldn't be read, and who
// wrote it. Owns the background read: a newer load drops what an older one still brings.
// Main thread; the file is read on a thread of its own.

#include "Analysis/AnswerAuthor.h"
#include "Foundation/BackgroundWork.h"

#include <QObject>
#include <QString>
#include <optional>

namespace pm {

class AnalysisDocument : public QObject {
    Q_OBJECT

public:
    struct Contents {
        std::optional<QString> text;
        std::optional<QString> error;  // why the text couldn't be read
        std::optional<AnswerAuthor> author;
        bool operator==(const Contents&) const = default;
    };

    explicit AnalysisDocument(QObject* parent = nullptr);
    ~AnalysisDocument() override;

    const std::optional<QString>& text() const { return m_contents.text; }
    const std::optional<QString>& error() const { return m_contents.error; }
    const std::optional<AnswerAuthor>& author() const { return m_contents.author; }

    // Reads the file in the background; the values stay as they are until it is read.
    void load(const QString& path);
    // The file's text (UTF-8 only) and author, read on the calling thread.
    static Contents read(const QString& path);

Q_SIGNALS:
    void loaded();

private:
    Contents m_contents;
    BackgroundWork m_work{QStringLiteral("answer")};
};

} // namespace pm
