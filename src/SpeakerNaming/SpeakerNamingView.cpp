/*
 * Shows the model's state as a header, a content and a footer, and passes Save and Cancel on to
 * it. A change in the model is read by values() into m_values, whose bindings then make the parts
 * again or only set the buttons and the status. A save comes back through savedChanged to
 * finishSaved(), which hands over the revisions and accepts; reject() stops the load and hands
 * over nothing. While a save runs, reject() does nothing.
 */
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
#include "UI/SheetHeader.h"
#include "UI/Symbol.h"

#include <QPushButton>

namespace pm {

namespace {

constexpr int kSheetMargin = 16;
constexpr int kRowSpacing = 10;
constexpr int kFooterSpacing = 12;

} // namespace

SpeakerNamingView::Services SpeakerNamingView::Services::standard()
{
    // Playback and the reader are left empty on purpose: TranscriptSheetModel puts its own opener
    // and file reader in place of empty ones.
    return {RecentSpeakerNames(UserDefaults::standard()), &NotificationCenter::defaultCenter(),
            SpeakerNamingModel::defaultRecorder(), {}, {}};
}

SpeakerNamingView::Values SpeakerNamingView::values(const SpeakerNamingModel& model)
{
    Values values;
    Parts& parts = values.parts;
    // Taken from the path, so the name is there before anything is loaded.
    parts.name = FilePaths::nameWithoutExtension(model.transcriptURL());
    parts.speakers = model.speakers().size();
    if (!model.speakers().isEmpty())
        parts.instructions = SpeakerNamingTexts::instructions(model);
    // Also true when the load failed and gave no speakers. Before the load has ended it stays
    // false, since Cancel is still needed to stop it.
    parts.onlyClose = model.isLoaded() && model.speakers().isEmpty();
    // The order matters: a model still loading has no speakers yet either, and would be shown as
    // unlabelled if that were tested first. The error comes before the empty list for the same
    // reason.
    if (!model.isLoaded()) {
        parts.content = Content::loading;
    } else if (const std::optional<QString>& error = model.loadError()) {
        parts.content = Content::failed;
        parts.emptySymbol = "exclamationmark.triangle"_symbol;
        parts.emptyTitle = tr("The transcript couldn't be opened");
        parts.emptyDetail = *error;
    } else if (model.speakers().isEmpty()) {
        parts.content = Content::unlabelled;
        parts.emptySymbol = "person.crop.circle.badge.questionmark"_symbol;
        parts.emptyTitle = tr("This transcript has no speaker labels");
        parts.emptyDetail = tr("Turn on “Identify speakers” or “I'm the only one speaking into my microphone” in "
                               "Settings → Transcription, then transcribe the recording again.");
    } else {
        parts.content = Content::speakers;
        parts.notice = SpeakerNamingTexts::notice(model);
    }
    // Off during a save, so that a second one can't be started from the button.
    values.canSave = model.canSave() && !model.isSaving();
    values.canCancel = !model.isSaving();
    // Saving goes first, so a message left by an earlier attempt isn't shown during the next one.
    if (model.isSaving())
        values.status = SheetFooter::Status{SheetFooter::Status::Kind::note, tr("Saving…")};
    else if (const std::optional<QString>& message = model.message())
        values.status = SheetFooter::Status{SheetFooter::Status::Kind::failure, *message};
    return values;
}

SpeakerNamingView::SpeakerNamingView(const QString& transcriptURL, const QString& audioURL, OnFinish onFinish,
                                     QWidget* parent)
    : SpeakerNamingView(transcriptURL, audioURL, std::move(onFinish), Services::standard(), parent)
{
}

// m_model is declared before m_values, whose function reads *m_model, so the model is made first;
// keep that order. The notification centre is dereferenced here and must not be null.
SpeakerNamingView::SpeakerNamingView(const QString& transcriptURL, const QString& audioURL, OnFinish onFinish,
                                     Services services, QWidget* parent)
    : QDialog(parent)
    , m_model(new SpeakerNamingModel(transcriptURL, audioURL, std::move(services.recentNames),
                                     *services.notificationCenter, std::move(services.recordActivity),
                                     std::move(services.playback), SpeakerNamingModel::Work::inBackground,
                                     std::move(services.readText), this))
    , m_onFinish(std::move(onFinish))
    , m_values([this] { return values(*m_model); })
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Name Speakers"));
    m_values.follow(m_model, &SpeakerNamingModel::changed);
    // The loaded parts are made in the turn the load ends, and the first rows with them.
    connect(m_model, &SpeakerNamingModel::loaded, &m_values, &ViewModelBase::update);
    // Queued: whoever is told may close the sheet, and the model is still in its save.
    connect(m_model, &SpeakerNamingModel::savedChanged, this, &SpeakerNamingView::finishSaved, Qt::QueuedConnection);
    m_values.bind(this, &Values::parts, [this](const Parts& parts) { showParts(parts); });
}

SpeakerNamingView::~SpeakerNamingView()
{
    // The model is a child of the sheet and still exists here: QObject deletes children after this
    // body has run.
    m_model->player().stop();
}

void SpeakerNamingView::showParts(const Parts& parts)
{
    // The first call makes the three parts and lays them out; later calls swap each one in its
    // place.
    if (!m_header) {
        m_header = makeHeader(parts);
        m_content = makeContent(parts);
        m_footer = makeFooter(parts);
        UserResizableWindow::layOut(*this, m_header, m_content, m_footer, kMinimumSize, kIdealSize);
        return;
    }
    UserResizableWindow::replace(*this, m_header, makeHeader(parts));
    UserResizableWindow::replace(*this, m_content, makeContent(parts));
    UserResizableWindow::replace(*this, m_footer, makeFooter(parts));
    // Laid out now, so that the first rows are made before the next turn.
    layout()->activate();
}

QList<SpeakerNamingRow*> SpeakerNamingView::rows() const
{
    return m_list ? m_list->rowsOf<SpeakerNamingRow>() : QList<SpeakerNamingRow*>();
}

void SpeakerNamingView::scrollToSpeaker(qsizetype index)
{
    // The notice takes row 0 of the list, so with it speaker 4 is at row 5.
    if (m_list)
        m_list->scrollTo(index + (shown().parts.notice ? 1 : 0));
}

QWidget* SpeakerNamingView::makeHeader(const Parts& parts)
{
    return new SheetHeader("person.2.wave.2.fill"_symbol, tr("Name Speakers"), parts.name, parts.instructions, this);
}

QWidget* SpeakerNamingView::makeContent(const Parts& parts)
{
    // Cleared first, as the earlier list is about to be replaced. Only the speakers' content sets
    // it again, and rows() and scrollToSpeaker() test it for null.
    m_list = nullptr;
    switch (parts.content) {
    case Content::loading:
        return new QWidget(this);
    case Content::failed:
    case Content::unlabelled:
        return new EmptyStateView(parts.emptySymbol, parts.emptyTitle, parts.emptyDetail, this);
    case Content::speakers:
        break;
    }
    // Copied into the function that makes the rows, which is called later as they come into sight,
    // when `parts` may be gone. With a notice, six speakers give seven rows, and row 1 is speaker
    // 0.
    const std::optional<QString> notice = parts.notice;
    m_list = new LazyRowList(
        parts.speakers + (notice ? 1 : 0),
        [this, notice](qsizetype index, QWidget* parent) -> QWidget* {
            if (notice && index == 0)
                return new SpeakerNamingNotice(*notice, parent);
            return new SpeakerNamingRow(*m_model, m_model->speakerAt(index - (notice ? 1 : 0)), parent);
        },
        kSheetMargin, kRowSpacing, this);
    return m_list;
}

SheetFooter* SpeakerNamingView::makeFooter(const Parts& parts)
{
    auto* footer = new SheetFooter(*this, SheetFooter::StatusPlace::leadingTheRow, kFooterSpacing);
    if (parts.onlyClose) {
        footer->endWith(SheetFooter::Buttons::close);
    } else {
        footer->endWith(SheetFooter::Buttons::cancelAndAction, tr("Save"));
        QPushButton* save = footer->actionButton();
        connect(save, &QPushButton::clicked, this, &SpeakerNamingView::saveNames);
        // Bound to the button and not to the sheet: a change of parts makes a new footer, and the
        // lambda holds a plain pointer to this one's button.
        m_values.bind(save, &Values::canSave, [save](bool can) { save->setEnabled(can); });
        QPushButton* cancel = footer->cancelButton();
        m_values.bind(cancel, &Values::canCancel, [cancel](bool can) { cancel->setEnabled(can); });
    }
    m_values.bind(footer, &Values::status,
                  [footer](const std::optional<SheetFooter::Status>& status) { footer->showStatus(status); });
    return footer;
}

// Each footer has its own buttons, so ask again after the parts have changed rather than keep the
// pointer.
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

void SpeakerNamingView::saveNames()
{
    m_model->saveInBackground();
}

void SpeakerNamingView::finishSaved()
{
    // accept() doesn't pass through reject(), so onFinish isn't called a second time with nothing.
    m_model->player().stop();
    if (m_onFinish)
        m_onFinish(m_model->revisions());
    accept();
}

// Escape and the window's close button end up here too, so disabling Cancel alone wouldn't hold
// the sheet open during a save.
void SpeakerNamingView::reject()
{
    // Once the names are being written, the sheet waits for them.
    if (m_model->isSaving())
        return;
    m_model->stopLoading();
    m_model->player().stop();
    if (m_onFinish)
        m_onFinish(std::nullopt);
    QDialog::reject();
}

void SpeakerNamingView::hideEvent(QHideEvent* event)
{
    // Covers a sheet that is hidden without being accepted or rejected, where a sample would
    // otherwise play on.
    m_model->player().stop();
    QDialog::hideEvent(event);
}

} // namespace pm
