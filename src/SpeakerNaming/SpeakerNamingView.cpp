#include "SpeakerNaming/SpeakerNamingView.h"

#include "Core/NotificationCenter.h"
#include "Foundation/FilePaths.h"
#include "Platform/UserDefaults.h"
#include "SpeakerNaming/SpeakerNamingNotice.h"
#include "SpeakerNaming/SpeakerNamingRow.h"
#include "SpeakerNaming/SpeakerNamingTexts.h"
#include "SpeakerNaming/UserResizableWindow.h"
#include "UI/EmptyStateView.h"
#include "UI/LazyRowList.h"
#include "UI/SheetFooter.h"
#include "UI/SheetHeader.h"
#include "UI/Symbol.h"

#include <QPushButton>
#include <QTimer>

namespace pm {

namespace {

constexpr int kSheetMargin = 16;
constexpr int kRowSpacing = 10;
constexpr int kFooterSpacing = 12;

} // namespace

SpeakerNamingView::Services SpeakerNamingView::Services::standard()
{
    return {RecentSpeakerNames(UserDefaults::standard()), &NotificationCenter::defaultCenter(),
            SpeakerNamingModel::defaultRecorder(), {}};
}

SpeakerNamingView::SpeakerNamingView(const QString& transcriptURL, const QString& audioURL, OnFinish onFinish,
                                     QWidget* parent)
    : SpeakerNamingView(transcriptURL, audioURL, std::move(onFinish), Services::standard(), parent)
{
}

SpeakerNamingView::SpeakerNamingView(const QString& transcriptURL, const QString& audioURL, OnFinish onFinish,
                                     Services services, QWidget* parent)
    : QDialog(parent)
    , m_model(new SpeakerNamingModel(transcriptURL, audioURL, std::move(services.recentNames),
                                     *services.notificationCenter, std::move(services.recordActivity),
                                     std::move(services.playback), SpeakerNamingModel::Loading::inBackground, this))
    , m_onFinish(std::move(onFinish))
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Name Speakers"));
    m_header = makeHeader();
    m_content = makeContent();
    m_footer = makeFooter();
    UserResizableWindow::layOut(*this, m_header, m_content, m_footer, kMinimumSize, kIdealSize);
    connect(m_model, &SpeakerNamingModel::loaded, this, &SpeakerNamingView::showParts);
    // Every change of the model or its player redraws once per turn of the event loop.
    connect(m_model, &SpeakerNamingModel::changed, this, [this] {
        if (m_refreshQueued)
            return;
        m_refreshQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_refreshQueued = false;
            refresh();
        });
    });
    connect(m_model, &SpeakerNamingModel::messageChanged, this, &SpeakerNamingView::showMessage);
    connect(&m_model->player(), &ClipPlayer::clipChanged, this, &SpeakerNamingView::refresh);
    refresh();
}

SpeakerNamingView::~SpeakerNamingView()
{
    m_model->player().stop();
}

void SpeakerNamingView::showParts()
{
    UserResizableWindow::replace(*this, m_header, makeHeader());
    UserResizableWindow::replace(*this, m_content, makeContent());
    UserResizableWindow::replace(*this, m_footer, makeFooter());
    // Laid out now, so that the first rows are made before the next turn.
    layout()->activate();
    refresh();
}

QList<SpeakerNamingRow*> SpeakerNamingView::rows() const
{
    return m_list ? m_list->rowsOf<SpeakerNamingRow>() : QList<SpeakerNamingRow*>();
}

void SpeakerNamingView::scrollToSpeaker(qsizetype index)
{
    if (m_list)
        m_list->scrollTo(index + (m_hasNotice ? 1 : 0));
}

QWidget* SpeakerNamingView::makeHeader()
{
    const QString instructions
        = m_model->speakers().isEmpty() ? QString() : SpeakerNamingTexts::instructions(*m_model);
    return new SheetHeader("person.2.wave.2.fill"_symbol, tr("Name Speakers"),
                           FilePaths::nameWithoutExtension(m_model->transcriptURL()), instructions, this);
}

QWidget* SpeakerNamingView::makeContent()
{
    m_list = nullptr;
    if (!m_model->isLoaded())
        return new QWidget(this);
    if (const std::optional<QString>& error = m_model->loadError()) {
        return new EmptyStateView("exclamationmark.triangle"_symbol, tr("The transcript couldn't be opened"), *error,
                                  this);
    }
    if (m_model->speakers().isEmpty()) {
        return new EmptyStateView("person.crop.circle.badge.questionmark"_symbol,
                                  tr("This transcript has no speaker labels"),
                                  tr("Turn on “Identify speakers” or “I'm the only one speaking into my microphone” in "
                                     "Settings → Transcription, then transcribe the recording again."),
                                  this);
    }
    const std::optional<QString> notice = SpeakerNamingTexts::notice(*m_model);
    m_hasNotice = notice.has_value();
    const qsizetype count = m_model->speakers().size() + (m_hasNotice ? 1 : 0);
    m_list = new LazyRowList(
        count,
        [this, notice](qsizetype index, QWidget* parent) -> QWidget* {
            if (notice && index == 0)
                return new SpeakerNamingNotice(*notice, parent);
            return new SpeakerNamingRow(*m_model, m_model->speakers()[index - (notice ? 1 : 0)], parent);
        },
        kSheetMargin, kRowSpacing, this);
    return m_list;
}

SheetFooter* SpeakerNamingView::makeFooter()
{
    auto* footer = new SheetFooter(*this, SheetFooter::StatusPlace::leadingTheRow, kFooterSpacing);
    if (m_model->isLoaded() && m_model->speakers().isEmpty()) {
        footer->endWith(SheetFooter::Buttons::close);
        return footer;
    }
    footer->endWith(SheetFooter::Buttons::cancelAndAction, tr("Save"));
    connect(footer->actionButton(), &QPushButton::clicked, this, &SpeakerNamingView::saveNames);
    return footer;
}

QPushButton* SpeakerNamingView::saveButton() const
{
    return m_footer->actionButton();
}

QPushButton* SpeakerNamingView::cancelButton() const
{
    return m_footer->cancelButton();
}

QPushButton* SpeakerNamingView::closeButton() const
{
    return m_footer->closeButton();
}

void SpeakerNamingView::refresh()
{
    if (QPushButton* save = saveButton())
        save->setEnabled(m_model->canSave());
}

void SpeakerNamingView::showMessage()
{
    const std::optional<QString>& message = m_model->message();
    m_footer->showStatus(message ? std::optional(SheetFooter::Status{SheetFooter::Status::Kind::failure, *message})
                                 : std::nullopt);
}

void SpeakerNamingView::saveNames()
{
    if (!m_model->save())
        return;
    m_model->player().stop();
    if (m_onFinish)
        m_onFinish(m_model->revisions());
    accept();
}

void SpeakerNamingView::reject()
{
    m_model->player().stop();
    if (m_onFinish)
        m_onFinish(std::nullopt);
    QDialog::reject();
}

void SpeakerNamingView::hideEvent(QHideEvent* event)
{
    m_model->player().stop();
    QDialog::hideEvent(event);
}

} // namespace pm
