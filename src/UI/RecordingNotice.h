#pragma once
// The notice about recording others: the program doesn't announce itself, telling the others
// (and asking them where the law requires it) is the user's business; a link to the page on
// recording and the law; the consent message when one is given; an optional Cancel and the
// confirming button. Main thread.

#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

class QPushButton;

namespace pm {

struct RecorderPanelServices;

class RecordingNotice : public QWidget {
    Q_OBJECT

public:
    // Without `cancel` there is no Cancel button; without a consent message no message row.
    RecordingNotice(const std::optional<QString>& consentMessage, const QString& confirm, const QString& confirmHelp,
                    std::function<void()> cancel, std::function<void()> action, const RecorderPanelServices& services,
                    QWidget* parent = nullptr);

    // The page on recording and the law in the first preferred language (English without
    // any, as in the C locale): English has no language segment.
    static QUrl privacyURL(const QStringList& preferredLanguages);
    static QUrl privacyURL();

    QPushButton* confirmButton() const { return m_confirm; }

private:
    QPushButton* m_confirm = nullptr;
};

} // namespace pm
