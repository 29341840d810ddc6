/*
 * Builds the notice as a column of three parts: the symbol beside the texts and the link, the
 * optional consent message, and the row of buttons. Everything is laid out once in the
 * constructor, so a different message or button text needs a new widget. The buttons run the
 * callbacks handed in, and the link opens an address chosen by the user's interface language.
 */
#include "UI/RecordingNotice.h"

#include "Core/ParleyminderAddresses.h"
#include "UI/ConsentMessageRow.h"
#include "UI/PanelButtons.h"
#include "UI/PanelLabels.h"
#include "UI/RecorderPanelServices.h"
#include "UI/Symbol.h"
#include "UI/SystemColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace pm {

// An empty `cancel` is allowed and leaves its button out. `action` is connected without such a
// test, so it must hold a callable.
RecordingNotice::RecordingNotice(const std::optional<QString>& consentMessage, const QString& confirm, const QString& confirmHelp,
                                 std::function<void()> cancel, std::function<void()> action,
                                 const RecorderPanelServices& services, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto* notice = new QHBoxLayout;
    notice->setSpacing(6);
    notice->addWidget(Symbol::label("person.2.wave.2.fill"_symbol, SystemColors::orange(), 14, this), 0,
                      Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(PanelLabels::wrapped(tr("Parleyminder doesn't announce itself in the call. Let the others know you're "
                                "recording, and get their consent where the law requires it: that's up to you, "
                                "not to Parleyminder."),
                             this));
    QLabel* law = PanelLabels::wrapped(tr("In the UK and most of the US, telling them is enough; in California and a dozen "
                             "other states, each of them must agree."),
                          this);
    law->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(law);
    // The lambda copies `services`, because a click comes long after the constructor's reference
    // may have ended.
    QPushButton* more = PanelButtons::link(tr("More about recording and the law"), privacyURL().toString(),
                                           [services] { services.openLink(privacyURL()); }, this);
    texts->addWidget(more, 0, Qt::AlignLeft);
    notice->addLayout(texts, 1);
    layout->addLayout(notice);

    if (consentMessage)
        layout->addWidget(new ConsentMessageRow(*consentMessage, services, this));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    if (cancel) {
        auto* button = new QPushButton(tr("Cancel"), this);
        button->setToolTip(tr("Don't record"));
        connect(button, &QPushButton::clicked, this, std::move(cancel));
        buttons->addWidget(button);
    }
    m_confirm = new QPushButton(confirm, this);
    // In a dialog, Return presses this button.
    m_confirm->setDefault(true);
    m_confirm->setToolTip(confirmHelp);
    connect(m_confirm, &QPushButton::clicked, this, std::move(action));
    buttons->addWidget(m_confirm);
    layout->addLayout(buttons);
}

QUrl RecordingNotice::privacyURL(const QStringList& preferredLanguages)
{
    // The C locale's one entry, "C", names no language.
    const QString first = preferredLanguages.value(0);
    // Only the first two letters count: "de-AT" gives "de" and an address ending in
    // "/de/privacy/#recording", while "en-GB" gives "en" and "/privacy/#recording". An empty list
    // yields an empty string and so English.
    const QString language = first.isEmpty() || first == QLatin1String("C") ? QStringLiteral("en") : first.left(2);
    QString address = ParleyminderAddresses::siteURL() + QLatin1Char('/');
    if (language != QLatin1String("en"))
        address += language + QLatin1Char('/');
    return QUrl(address + QStringLiteral("privacy/#recording"));
}

QUrl RecordingNotice::privacyURL()
{
    // Qt lists these in order of preference, for the application's default locale.
    return privacyURL(QLocale().uiLanguages());
}

} // namespace pm
