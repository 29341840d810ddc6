/*
 * Builds the page for one recording and keeps it current while the library, the navigation and the
 * recording's jobs change. Signals from these and from the page's own model lead to values(), a
 * static function that derives all that is shown; bindings then update the title row, rebuild
 * header rows or hand the document to showDocument. m_recording is a copy that libraryChanged
 * replaces, reading the transcript again only if its modification mark differs. The slots must
 * exist before their bindings, and the signals are connected before the first load. The player and
 * the navigation outlive the page, so the destructor undoes just what concerns this recording.
 */
#include "MainWindow/RecordingPage/RecordingDetailView.h"

#include "App/AppSettings.h"
#include "Foundation/AppError.h"
#include "Foundation/DateStyles.h"
#include "Library/RecordingFiles.h"
#include "MainWindow/Answers/AnalysisDocumentView.h"
#include "MainWindow/State/AnalysisStates.h"
#include "MainWindow/Answers/AnalysisStatusList.h"
#include "MainWindow/Toolkit/EditableTitle.h"
#include "MainWindow/EditedCopies/EditedTranscriptView.h"
#include "MainWindow/State/InlinePlayer.h"
#include "MainWindow/State/MainWindowNavigation.h"
#include "MainWindow/RecordingPage/PlayerBar.h"
#include "MainWindow/State/RecordingActions.h"
#include "MainWindow/State/RecordingAudio.h"
#include "MainWindow/Transcript/RecordingDetailModel.h"
#include "MainWindow/RecordingPage/ShowPicker.h"
#include "MainWindow/RecordingPage/TranscriptionControls.h"
#include "MainWindow/State/TranscriptionStates.h"
#include "MainWindow/Toolkit/TrashRecordingButton.h"
#include "Platform/Symbols/SymbolIcons.h"
#include "Platform/Symbols/SymbolName.h"
#include "UI/ContentSlot.h"
#include "UI/Divider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace pm {

namespace {

constexpr int kPaneMargin = 20;
constexpr int kPaneHeaderSpacing = 14;
constexpr int kPaneTitleSpacing = 4;
constexpr int kPaneLeastSpace = 12;
constexpr qreal kPaneTitleScale = 1.4;
const QString kSubtitleSeparator = QStringLiteral(" \u00B7 ");

// A transcription counts only until it has ended, so a finished or failed one that is still listed
// doesn't block the rename. The text is translated through the class because a free function has
// no tr of its own.
std::optional<QString> renameRefusal(const std::optional<AppModel::TranscriptionState>& transcription,
                                     bool answerRunning)
{
    if ((transcription && !transcription->hasEnded()) || answerRunning)
        return RecordingDetailView::tr("Can't rename it while its transcript or an answer to a prompt is being written");
    return std::nullopt;
}

} // namespace

// The values' closure reads m_recording, m_objects, m_services and m_model, which are declared
// before m_values and so are initialized first. Moving m_values up in the class would break that.
RecordingDetailView::RecordingDetailView(RecordingLibrary::Item recording, Objects objects,
                                         RecordingDetailServices services, QWidget* parent)
    : QWidget(parent)
    , m_recording(std::move(recording))
    , m_objects(objects)
    , m_services(std::move(services))
    , m_model(std::make_unique<RecordingDetailModel>())
    , m_values([this] {
        return values(m_recording, m_objects.navigation.shownDocument(), *m_model,
                      m_objects.transcriptions.state(m_recording.url), m_services.analyses->isRunning(m_recording.url),
                      QLocale());
    })
    , m_player(&objects.player)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeHeader());
    layout->addWidget(Divider::horizontal(this));
    m_document = std::make_unique<ContentSlot>(layout);
    // Gives the free height to the item added last, so it has to follow the making of the
    // document's slot directly; the header and the divider keep their own height.
    layout->setStretch(layout->count() - 1, 1);

    MainWindowNavigation& navigation = m_objects.navigation;
    // What the page's own model reads and the document chosen show at once: in the turn the lines
    // arrive in, or of the click that chose it.
    connect(m_model.get(), &RecordingDetailModel::changed, &m_values, &ViewModelBase::update);
    connect(m_model.get(), &RecordingDetailModel::previewChanged, &m_values, &ViewModelBase::update);
    connect(&navigation, &MainWindowNavigation::shownDocumentChanged, &m_values, &ViewModelBase::update);
    m_values.follow(&m_objects.transcriptions, &TranscriptionStates::statesChanged);
    m_values.follow(m_services.analyses, &AnalysisStates::statesChanged);
    // showDocument works through m_document, so this binding comes after the slot is made.
    m_values.bind(this, &Values::document, [this](const Document& shown) { showDocument(shown); });
    // What the loaded transcript holds goes to the navigation as it is loaded.
    connect(m_model.get(), &RecordingDetailModel::changed, this, &RecordingDetailView::openRequestedNaming);
    // A naming request can come before or after the transcript is loaded. Both signals lead to the
    // same method, which does nothing until the loaded state is there, so either order works.
    connect(&navigation, &MainWindowNavigation::pendingNamingChanged, this, &RecordingDetailView::openRequestedNaming);
    connect(&navigation, &MainWindowNavigation::browsesPromptModelsChanged, this,
            &RecordingDetailView::showPromptBrowser);
    connect(&navigation, &MainWindowNavigation::asksCustomPromptChanged, this, &RecordingDetailView::showCustomPrompt);
    connect(&m_objects.library, &RecordingLibrary::itemsChanged, this, &RecordingDetailView::libraryChanged);
    // Lengths can arrive for many recordings at once; the urls are checked so that others' don't
    // cause a lookup here.
    connect(&m_objects.library, &RecordingLibrary::durationsChanged, this, [this](const QStringList& urls) {
        if (urls.contains(m_recording.url))
            libraryChanged();
    });
    // Comes after the connections, so that no change the load reports is missed.
    load();
    // The navigation may have been asked before this page existed. Its signals tell only of later
    // changes, so both requests are looked at once here.
    showPromptBrowser();
    showCustomPrompt();
}

// Uses the guarded m_player rather than the reference in m_objects: while a window is torn down
// the player may go first, and a QPointer then reads as null where the reference would dangle.
RecordingDetailView::~RecordingDetailView()
{
    // The player is the window's: a file of another recording, or none, is left alone.
    if (m_player && m_player->url() && RecordingAudio::files(m_recording).contains(*m_player->url()))
        m_player->stop();
    // The dialogs are children of the window, not of this page, so they would stay open after it.
    // The pointers are guarded because a closed dialog deletes itself.
    if (m_promptBrowser)
        m_promptBrowser->deleteLater();
    if (m_customPrompt)
        m_customPrompt->deleteLater();
}

QString RecordingDetailView::subtitle(const RecordingLibrary::Item& recording, const QLocale& locale)
{
    // Converted to local time first, so the text follows the user's clock whatever zone the date
    // is stored in.
    QString text = DateStyles::longDateShortTime(recording.date.toLocalTime(), locale);
    if (recording.duration)
        text += kSubtitleSeparator + RecordingLibrary::formatDuration(*recording.duration);
    return text;
}

// Asks the jobs directly instead of returning the value last shown, so the answer holds at the
// moment of the call.
std::optional<QString> RecordingDetailView::renameUnavailable() const
{
    return renameRefusal(m_objects.transcriptions.state(m_recording.url), m_services.analyses->isRunning(m_recording.url));
}

// Takes all it needs as arguments and touches no member, so equal input gives equal values. What a
// row is built from must be in its group here: a part left out could change without that row being
// rebuilt.
RecordingDetailView::Values RecordingDetailView::values(const RecordingLibrary::Item& recording,
                                                        const std::optional<QString>& shownDocument,
                                                        const RecordingDetailModel& model,
                                                        const std::optional<AppModel::TranscriptionState>& transcription,
                                                        bool answerRunning, const QLocale& locale)
{
    Values values;
    values.subtitle = subtitle(recording, locale);
    values.renameUnavailable = renameRefusal(transcription, answerRunning);
    // Tracks decide whether the bar has a source picker, and the listed length is its total while
    // the file isn't loaded. PlayerBar keeps its own copy of the recording, so a change in either
    // calls for a new bar.
    values.player = {recording.tracks, recording.duration};
    values.controls = {recording.hasTranscript(), recording.edits};
    values.picker = {recording.edits, recording.analyses};
    values.document = documentOf(recording, shownDocument, model);
    return values;
}

// Gives the slot's present widget. A binding may replace it, so callers should ask again rather
// than keep the pointer.
QWidget* RecordingDetailView::playerBar() const
{
    return m_playerBar->widget();
}

QWidget* RecordingDetailView::controls() const
{
    return m_controls->widget();
}

QWidget* RecordingDetailView::picker() const
{
    return m_picker->widget();
}

QWidget* RecordingDetailView::document() const
{
    return m_document->widget();
}

// The slots are made in the order the rows stand and before bindRows, whose callbacks fill them.
// An empty slot holds the place of a row that comes later.
QWidget* RecordingDetailView::makeHeader()
{
    auto* header = new QWidget(this);
    m_header = new QVBoxLayout(header);
    m_header->setContentsMargins(kPaneMargin, kPaneMargin, kPaneMargin, kPaneMargin);
    m_header->setSpacing(kPaneHeaderSpacing);
    m_header->addWidget(makeTitleRow(header));
    m_playerBar = std::make_unique<ContentSlot>(m_header);
    m_controls = std::make_unique<ContentSlot>(m_header);
    m_answers = std::make_unique<ContentSlot>(m_header);
    m_picker = std::make_unique<ContentSlot>(m_header);
    bindRows(header);
    return header;
}

void RecordingDetailView::bindRows(QWidget* header)
{
    // Made in the order they stand, which is the order Tab takes them in.
    m_values.bind(header, &Values::player, [this, header](const Values::Player&) {
        // A new bar doesn't interrupt playback: the player lives outside it, and the bar's
        // destructor doesn't stop it.
        m_playerBar->set(new PlayerBar(m_recording, m_objects.player, header));
    });
    m_values.bind(header, &Values::controls,
                  [this, header](const Values::Controls&) { m_controls->set(makeControls(header)); });
    MainWindowNavigation& navigation = m_objects.navigation;
    // Set once and not bound, since it is given the url and the jobs' state object rather than a
    // copy of the recording.
    m_answers->set(new AnalysisStatusList(m_recording.url, *m_services.analyses, *m_services.settings, m_services.commands,
                                          m_services.panel, [&navigation] { navigation.setAsksCustomPrompt(true); },
                                          header));
    m_values.bind(header, &Values::picker, [this, header](const Values::Picker&) {
        // Without options there is nothing to choose, so the slot is emptied instead of showing a
        // picker.
        m_picker->set(ShowPicker::options(m_recording).isEmpty() ? nullptr
                                                                 : new ShowPicker(m_recording, m_objects.navigation, header));
    });
}

QWidget* RecordingDetailView::makeTitleRow(QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(kPaneTitleSpacing);
    QFont font = row->font();
    font.setPointSizeF(font.pointSizeF() * kPaneTitleScale);
    font.setWeight(QFont::DemiBold);
    RecordingActions& actions = m_objects.actions;
    // The title's closures hold this copy, not the page, so a rename still under way has its
    // recording even if the page is replaced.
    const RecordingLibrary::Item item = m_recording;
    m_title = new EditableTitle(
        m_recording.title, font, shown().renameUnavailable,
        [item](const QString& title) -> std::optional<QString> {
            try {
                // Called only for its refusal: the result is dropped, and an AppError becomes the
                // reason shown for the typed title. Returning none means that the title can be
                // used.
                static_cast<void>(RecordingFiles::renaming(item, title));
            } catch (const AppError& error) {
                return error.localizedDescription();
            }
            return std::nullopt;
        },
        [&actions, item](const QString& title, EditableTitle::Done done) { actions.rename(item, title, std::move(done)); },
        row);
    titles->addWidget(m_title);
    m_subtitle = new QLabel(row);
    m_subtitle->setForegroundRole(QPalette::PlaceholderText);
    // The constructor call above gave the title its first reason; this binding follows the jobs
    // from then on, so editing opens again when they end.
    m_values.bind(m_title, &Values::renameUnavailable,
                  [this](const std::optional<QString>& reason) { m_title->setUnavailable(reason); });
    m_values.bind(m_subtitle, &Values::subtitle, [this](const QString& text) { m_subtitle->setText(text); });
    titles->addWidget(m_subtitle);
    layout->addLayout(titles, 1);
    layout->addSpacing(kPaneLeastSpace);
    auto* show = new QPushButton(SymbolIcons::icon("folder"_symbol), tr("Show in File Manager"), row);
    connect(show, &QPushButton::clicked, this, [this] {
        // The list of files is read at the click, so it includes copies and answers added since
        // the page was built. The callback is optional.
        if (m_services.showItems)
            m_services.showItems(m_recording.allFiles());
    });
    layout->addWidget(show, 0, Qt::AlignTop);
    layout->addWidget(new TrashRecordingButton(m_recording, actions, m_objects.transcriptions, *m_services.analyses, row),
                      0, Qt::AlignTop);
    return row;
}

// Called again whenever the row is rebuilt. The closure takes the url by value and the navigation
// by reference, because it runs long after this method has returned.
QWidget* RecordingDetailView::makeControls(QWidget* parent)
{
    MainWindowNavigation& navigation = m_objects.navigation;
    const QString url = m_recording.url;
    return new TranscriptionControls(
        m_recording, *m_model, navigation, m_objects.transcriptions, m_services,
        [&navigation, url] { navigation.setNaming(MainWindowNavigation::NamingRequest{url}); }, parent);
}

void RecordingDetailView::libraryChanged()
{
    // A recording no longer listed leaves the page as it was, with its last known copy. An equal
    // one stops here too, so the many library changes that concern other recordings cost only a
    // comparison.
    const std::optional<RecordingLibrary::Item> listed = m_objects.library.item(m_recording.url);
    if (!listed || *listed == m_recording)
        return;
    // Replaced before load(), which takes the transcript's url from m_recording. The old copy is
    // kept just to compare the marks: a new answer alone changes the lists but leaves the
    // transcript unread.
    const RecordingLibrary::Item before = std::exchange(m_recording, *listed);
    if (before.transcriptModified != m_recording.transcriptModified)
        load();
    // Needed even without a load, because m_recording is a plain member and sends no signal when
    // it changes.
    m_values.invalidate();
}

void RecordingDetailView::load()
{
    m_model->load(m_recording.transcriptURL());
}

// Reports to the navigation what the loaded transcript offers: whether at least one segment has a
// start time, and whether it has speakers. A preview, a failure or a load still running reports
// nothing. A transcript without segments gives false for the times.
void RecordingDetailView::openRequestedNaming()
{
    const RecordingDetailModel::TranscriptState& state = m_model->transcript();
    if (!state.isLoaded())
        return;
    const QList<Transcript::Segment>& segments = state.transcript.segments;
    m_objects.navigation.documentLoaded(
        m_recording.transcriptURL(),
        std::any_of(segments.begin(), segments.end(), [](const auto& segment) { return segment.start.has_value(); }));
    m_objects.navigation.transcriptLoaded(m_recording.url, !m_model->speakers().isEmpty());
}

// Transcript panes call this with a time in seconds. The recording is read at the call, so a pane
// that stayed through a library change plays from the current listing.
void RecordingDetailView::play(double seconds)
{
    RecordingAudio::play(m_objects.player, m_recording, seconds);
}

} // namespace pm
