/*
 * Decides which account notice the recorder pane shows and builds the widgets for it. The static
 * shown() functions reduce the account's state to a content kind, a text and a low flag without
 * touching a widget. The constructor then builds one fixed layout from that value: offer() for the
 * sign-in offer, row() for the code and credit cases. No later change of the account is followed
 * here, so a different value needs a new widget.
 */
#include "MainWindow/Recorder/RecorderAccountNotice.h"

#include "MainWindow/Recorder/NoticeBackground.h"
#include "UI/PanelButtons.h"
#include "UI/PanelLabels.h"
#include "UI/StatusLabel.h"
#include "UI/Symbol.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace pm {

namespace {

using AccountStateKind = ParleyminderAccountModel::State::Kind;

constexpr int kNoticeSymbolSize = 16;

} // namespace

RecorderAccountNotice::Shown RecorderAccountNotice::shown(const ParleyminderAccountModel::State& state, bool hasView,
                                                          const std::optional<ParleyminderGateway::Offer>& offer,
                                                          bool low, const QString& summary, bool offersAccount)
{
    // A state whose condition fails breaks out to the empty result at the end, whose content is
    // none. The credit case does not look at offersAccount: a signed-in user with a view sees the
    // balance even where no account is offered.
    switch (state.kind) {
    case AccountStateKind::waiting:
        if (offersAccount)
            return {Content::code, tr("Check your email: a code was sent to %1.").arg(state.email), false};
        break;
    case AccountStateKind::signedIn:
        if (hasView) {
            return {Content::credit,
                    low ? tr("Parleyminder credit is low: %1").arg(summary) : tr("Parleyminder credit: %1").arg(summary),
                    low};
        }
        break;
    case AccountStateKind::signedOut:
        if (offersAccount)
            return {Content::offer, offerText(offer), false};
        break;
    }
    return {};
}

RecorderAccountNotice::Shown RecorderAccountNotice::shown(const ParleyminderAccountModel& account, bool offersAccount)
{
    // The summary is worked out only when there is a view, since an empty optional must not be
    // dereferenced. The empty string passed otherwise never shows: the other overload reads the
    // summary only when hasView is true.
    const std::optional<ParleyminderGateway::AccountView>& view = account.view();
    return shown(account.state(), view.has_value(), account.offer(), account.isLow(),
                 view ? account.balanceSummary(*view) : QString(), offersAccount);
}

QString RecorderAccountNotice::offerText(const std::optional<ParleyminderGateway::Offer>& offer)
{
    // Both the offer and its grant are needed to name an amount. Without either, the text falls
    // back to one that promises no free credit.
    if (offer && offer->grant) {
        //: %1 = the credit a new account gets: "€5"
        return tr("Sign in to Parleyminder with your email address: a new account gets %1 of credit to try it, for 30 "
                  "days. After that you pay for what you use, with no subscription.")
            .arg(ParleyminderAccountModel::amount(offer->grantEuros));
    }
    return tr("Sign in to Parleyminder with your email address and add credit: you pay for what you use, with no "
              "subscription.");
}

RecorderAccountNotice::RecorderAccountNotice(ParleyminderAccountModel& account, const Shown& shown,
                                             std::function<void()> setUpModel, std::function<void()> showAccountSheet,
                                             QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The explicit hide() matters: Qt shows a child together with its parent unless the child was
    // hidden by a call, so the empty widget would otherwise take a place in the pane.
    if (shown.content == Content::none) {
        hide();
        return;
    }
    // The offer alone has a button for setUpModel, so the callback can be moved on here.
    if (shown.content == Content::offer) {
        layout->addWidget(offer(shown, std::move(setUpModel), showAccountSheet));
        // The gateway is asked at most once a minute, however often the offer shows.
        account.refreshOffer();
        return;
    }
    layout->addWidget(row(shown, showAccountSheet));
}

QWidget* RecorderAccountNotice::row(const Shown& shown, const std::function<void()>& showAccountSheet)
{
    NoticeBackground* notice = NoticeBackground::row(this);
    QBoxLayout* row = notice->content();
    QWidget* text = nullptr;
    if (shown.content == Content::code) {
        text = PanelLabels::wrapped(shown.text, notice);
    } else if (shown.low) {
        StatusLabel* warning = StatusLabel::warning(shown.text, notice);
        warning->setWrapping(true);
        text = warning;
    } else {
        auto* credit = new QWidget(notice);
        auto* line = new QHBoxLayout(credit);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        line->addWidget(Symbol::label("creditcard"_symbol, palette().color(QPalette::PlaceholderText), kNoticeSymbolSize,
                                      credit),
                        0, Qt::AlignTop);
        line->addWidget(PanelLabels::wrapped(shown.text, credit), 1);
        text = credit;
    }
    // The stretch gives the text all the spare width, while the button keeps its own size and,
    // aligned to the top, stays beside the first line when the text wraps.
    row->addWidget(text, 1);
    row->addSpacing(8);
    // The constructor sends just the code and credit contents here, so whatever is not a code gets
    // the credit title. Both titles run the same callback.
    const QString title = shown.content == Content::code ? tr("Enter the Code…") : tr("Add Credit…");
    row->addWidget(PanelButtons::button(title, QString(), showAccountSheet, notice), 0, Qt::AlignTop);
    return notice;
}

QWidget* RecorderAccountNotice::offer(const Shown& shown, std::function<void()> setUpModel,
                                      const std::function<void()>& showAccountSheet)
{
    NoticeBackground* notice = NoticeBackground::column(this);
    QBoxLayout* column = notice->content();
    auto* headline = new QLabel(tr("Transcribe without an API key"), notice);
    QFont bold = headline->font();
    bold.setBold(true);
    headline->setFont(bold);
    column->addWidget(headline);
    QLabel* text = PanelLabels::wrapped(shown.text, notice);
    text->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(text);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(14);
    // Equal stretches before and after the two buttons keep them centred as a pair.
    buttons->addStretch(1);
    QPushButton* start = PanelButtons::button(tr("Get Started…"), QString(), showAccountSheet, notice);
    start->setDefault(true);
    buttons->addWidget(start);
    buttons->addWidget(PanelButtons::link(tr("Use My Own Key…"),
                                          tr("Open Settings, where models and their keys are set up"),
                                          std::move(setUpModel), notice));
    buttons->addStretch(1);
    column->addLayout(buttons);
    return notice;
}

} // namespace pm
