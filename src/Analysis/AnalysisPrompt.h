#pragma once
// One stored request about a recording's transcript: its name, its text with
// placeholders, and optionally the model and effort that answer it; the built-in
// prompts and the free question. A plain value; any thread.

#include "Models/Effort.h"
#include "Models/ModelChoice.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

namespace pm {

struct AnalysisPrompt {
    QUuid id = QUuid::createUuid();
    QString name;
    QString text;
    std::optional<ModelChoice> model;
    std::optional<Effort> effort;

    static const QStringList& placeholders();
    // Summary, then Follow-up Email.
    static const QList<AnalysisPrompt>& defaults();
    static const QUuid& customID();
    // The free question: named "Answer", empty text.
    static const AnalysisPrompt& custom();

    // The part of an answer file's name that comes from the prompt.
    QString fileSuffix() const;

    // The text with every placeholder replaced by its value, in one pass: a value that
    // holds a placeholder is not read again. The speakers are joined with ", ", or
    // "not identified" when there are none.
    QString filled(const QString& title, const QString& date, const QString& duration,
                   const QList<QString>& speakers) const;

    // "model" and "effort" only when present.
    QJsonObject toJSON() const;
    // "id", "name" and "text" required; an unreadable model or effort fails the prompt.
    static std::optional<AnalysisPrompt> fromJSON(const QJsonValue& value);

    bool operator==(const AnalysisPrompt&) const = default;
};

} // namespace pm
