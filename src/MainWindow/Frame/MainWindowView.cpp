/*
 * Builds the main window's content, a sidebar beside a detail pane with a toolbar, and keeps it in
 * step with the navigation and the library. The selection, the library's list and its status
 * decide which pane, title and record button are shown. Sheets follow requests held in the
 * navigation: setting one opens its sheet, and finishing clears the request, which comes back as a
 * change signal. Results of the speaker, edit and replace sheets go on to the library, the
 * recording actions or the undo manager. The layout, toolbar and slots must exist before the
 * signals are connected, as the handlers use them unchecked.
 */
#include "MainWindow/Frame/MainWindowView.h"

#include "App/AppModel.h"
#include "Library/AudioImporter.h"
#include "Library/DroppedAudioFiles.h"
#include "Library/RecordingSearch.h"
#include "MainWindow/Frame/DropHighlight.h"
#include "MainWindow/State/InlinePlayer.h"
#include "MainWindow/State/MainWindowNavigation.h"
#include "MainWindow/Frame/RecordToolbarButton.h"
#include "MainWindow/State/RecordingActions.h"
#include "MainWindow/Sidebar/RecordingsColumn.h"
#include "MainWindow/Frame/RenameRecordingSheet.h"
#include "MainWindow/Frame/SheetSlot.h"
#include "MainWindow/State/TranscriptionStates.h"
#include "Platform/Symbols/SymbolName.h"
#include "UI/ContentSlot.h"
#include "UI/Symbol.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace pm {

namespace {

constexpr int kMinimumWidth = 720;
constexpr int kMinimumHeight = 480;
constexpr int kSidebarMinimum = 220;
constexpr int kSidebarIdeal = 270;
constexpr int kSidebarMaximum = 380;
// With the ideal sidebar of 270, the minimum width of 720 leaves the detail 450, just above this
// minimum; the splitter handle takes a little of it.
constexpr int kDetailMinimum = 440;

// The key that tells a sheet slot which request it shows: the recording's path, or none without a
// request. It takes any optional whose value has an audioURL.
std::optional<QString> keyOf(const auto& request)
{
    if (!request)
        return std::nullopt;
    return request->audioURL;
}

// The transcript's path of the recording at `recording`.
QString transcriptOf(const QString& recording)
{
    // Only the path is filled in, so this needs no lookup in the library, and relies on
    // transcriptURL() needing nothing but the path.
    RecordingLibrary::Item item;
    item.url = recording;
    return item.transcriptURL();
}

} // namespace

MainWindowView::MainWindowView(Objects objects, Parts parts, Services services, QWidget* parent)
    : QWidget(parent)
    , m_objects(objects)
    , m_parts(std::move(parts))
    , m_services(std::move(services))
{
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    buildLayout();
    buildToolbar();
    MainWindowNavigation& navigation = m_objects.navigation;
    // The lambdas capture a reference to the navigation object itself, not to a local that ends
    // with the constructor. Each clears the request its slot follows; the change signal then
    // brings the slot up to date.
    m_naming = new SheetSlot([&navigation] { navigation.setNaming(std::nullopt); }, this);
    m_editing = new SheetSlot([&navigation] { navigation.setEditing(std::nullopt); }, this);
    m_replacing = new SheetSlot([&navigation] { navigation.setReplacing(std::nullopt); }, this);
    m_renaming = new SheetSlot([&navigation] { navigation.setRenaming(std::nullopt); }, this);
    m_account = new SheetSlot([&navigation] { navigation.setShowsAccount(false); }, this);
    followNavigation();
    // The signals report only later changes, so the present selection and library are applied once
    // by hand.
    updateDetail();
    updateTitle();
    updateToolbar();
}

MainWindowView::~MainWindowView()
{
    // The sheets go with the view's children, after this body: what they change must no
    // longer reach it.
    m_objects.navigation.disconnect(this);
    m_objects.library.disconnect(this);
}

// With a recording selected, the title counts the whole library: untranslated, 3 recordings give
// "Recordings — 3 recordings". Otherwise the count is ignored.
QString MainWindowView::title(bool recordingSelected, int recordings)
{
    if (!recordingSelected)
        return QStringLiteral("Parleyminder");
    return tr("Recordings") + QStringLiteral(" — ") + tr("%n recordings", nullptr, recordings);
}

void MainWindowView::buildLayout()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);
    layout->addWidget(m_splitter);

    m_sidebar = new RecordingsColumn(m_objects.navigation, m_objects.library, m_objects.search,
                                     m_objects.transcriptions, m_objects.actions, m_objects.importer,
                                     m_objects.dropped, m_parts.recorderRow, m_services.sidebar, m_splitter);
    m_sidebar->setMinimumWidth(kSidebarMinimum);
    m_sidebar->setMaximumWidth(kSidebarMaximum);

    auto* detail = new QWidget(m_splitter);
    detail->setMinimumWidth(kDetailMinimum);
    m_detailLayout = new QVBoxLayout(detail);
    m_detailLayout->setContentsMargins(0, 0, 0, 0);
    m_detail = std::make_unique<ContentSlot>(m_detailLayout);

    m_splitter->addWidget(m_sidebar);
    m_splitter->addWidget(detail);
    // Extra width goes to the detail, so widening the window leaves the sidebar as the user set
    // it.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({kSidebarIdeal, kMinimumWidth - kSidebarIdeal});

    // Over everything, taking no clicks.
    m_highlight = new DropHighlight(m_objects.dropped, this);
    // It lies outside the layout, so it is raised above the splitter here and sized in
    // resizeEvent().
    m_highlight->raise();
}

void MainWindowView::buildToolbar()
{
    m_toolbar = new QToolBar(this);
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto* spacer = new QWidget(m_toolbar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolbar->addWidget(spacer);
    if (m_parts.accountButton) {
        if (QWidget* button = m_parts.accountButton(m_toolbar))
            m_toolbar->addWidget(button);
    }
    // The action is kept, not the button, because a toolbar shows and hides an added widget
    // through its action.
    m_recordAction = m_toolbar->addWidget(new RecordToolbarButton(m_objects.model, m_toolbar));
}

QList<QWidget*> MainWindowView::readingOrder() const
{
    // The search field sits in the list's header row, below the recorder's, yet reads first.
    return {static_cast<RecordingsColumn*>(m_sidebar)->searchField(), m_sidebar, m_detailLayout->parentWidget(),
            m_toolbar};
}

QWidget* MainWindowView::detail() const
{
    return m_detail->widget();
}

bool MainWindowView::showsRecordButton() const
{
    return m_recordAction->isVisible();
}

bool MainWindowView::showsSheet() const
{
    for (const SheetSlot* slot : {m_naming, m_editing, m_replacing, m_renaming, m_account}) {
        if (slot->dialog())
            return true;
    }
    return m_alert != nullptr;
}

void MainWindowView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_highlight->setGeometry(rect());
}

void MainWindowView::followNavigation()
{
    MainWindowNavigation& navigation = m_objects.navigation;
    RecordingLibrary& library = m_objects.library;
    connect(&navigation, &MainWindowNavigation::selectionChanged, this, [this] {
        updateDetail();
        updateTitle();
        updateToolbar();
    });
    // The toolbar is left out, as it depends on the selection alone.
    connect(&library, &RecordingLibrary::itemsChanged, this, [this] {
        updateDetail();
        updateTitle();
    });
    connect(&library, &RecordingLibrary::statusChanged, this, [this, &library, &navigation] {
        // While loading, the list may be incomplete, so the navigation hears nothing until the
        // status is another one. It is told before updateDetail(), which then uses whatever
        // selection it leaves.
        if (library.status().kind != RecordingLibrary::Status::Case::loading)
            navigation.libraryStatusChanged(library);
        updateDetail();
    });
    // The selected path belongs to the former folder, so the selection goes back to the recorder;
    // the change signal then updates the pane, title and toolbar.
    connect(&library, &RecordingLibrary::folderChanged, this, [&navigation] {
        if (navigation.recording())
            navigation.setSelection(MainWindowSelection::recorder());
    });
    // The signal comes for the end of a request as well, so the player is paused only when one is
    // set.
    connect(&navigation, &MainWindowNavigation::namingChanged, this, [this, &navigation] {
        if (navigation.naming())
            m_objects.player.pause();
        showNaming();
    });
    connect(&navigation, &MainWindowNavigation::editingChanged, this, [this, &navigation] {
        if (navigation.editing())
            m_objects.player.pause();
        showEditing();
    });
    connect(&navigation, &MainWindowNavigation::replacingChanged, this, &MainWindowView::showReplacing);
    connect(&navigation, &MainWindowNavigation::renamingChanged, this, &MainWindowView::showRenaming);
    connect(&navigation, &MainWindowNavigation::showsAccountChanged, this, &MainWindowView::showAccount);
    connect(&navigation, &MainWindowNavigation::fileProblemChanged, this, &MainWindowView::showProblem);
}

void MainWindowView::updateDetail()
{
    const std::optional<QString> recording = m_objects.navigation.recording();
    // Without a selection the recorder shows. A selected recording that isn't listed shows the
    // empty state only once the library is ready; in any other status the pane stays blank, so a
    // selection made during loading doesn't flash as missing.
    Shown shown = Shown::recorder;
    std::optional<RecordingLibrary::Item> item;
    if (recording) {
        item = m_objects.library.item(*recording);
        if (item)
            shown = Shown::recording;
        else if (m_objects.library.status().kind == RecordingLibrary::Status::Case::ready)
            shown = Shown::noRecording;
        else
            shown = Shown::nothing;
    }
    // Only the path is compared, so an item that changed under the same path keeps its pane. The
    // kinds without an item share an empty path and differ by kind.
    const QString shownRecording = item ? item->url : QString();
    // A pane is the same pane while it shows the same recording.
    if (shown == m_shown && shownRecording == m_shownRecording && m_detail->widget())
        return;
    m_shown = shown;
    m_shownRecording = shownRecording;
    QWidget* parent = m_detailLayout->parentWidget();
    switch (shown) {
    case Shown::recorder:
        m_detail->set(m_parts.recorderPane ? m_parts.recorderPane(parent) : nullptr);
        break;
    case Shown::recording:
        m_detail->set(m_parts.detail ? m_parts.detail(*item, parent) : nullptr);
        break;
    case Shown::noRecording:
        m_detail->set(emptyState());
        break;
    case Shown::nothing:
        m_detail->set(nullptr);
        break;
    }
}

// Makes a new widget at each call, with stretches above and below that centre the column. The
// title grows by 1.4, so 10 points become 14.
QWidget* MainWindowView::emptyState()
{
    auto* view = new QWidget(m_detailLayout->parentWidget());
    auto* layout = new QVBoxLayout(view);
    layout->addStretch();
    QLabel* symbol = Symbol::label("waveform"_symbol, palette().color(QPalette::PlaceholderText), 40, view);
    layout->addWidget(symbol, 0, Qt::AlignHCenter);
    auto* title = new QLabel(tr("No Recording Selected"), view);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.4);
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    auto* description = new QLabel(tr("Select a recording to play it and read its transcript."), view);
    description->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(description, 0, Qt::AlignHCenter);
    layout->addStretch();
    return view;
}

void MainWindowView::updateTitle()
{
    setWindowTitle(title(m_objects.navigation.recording().has_value(), int(m_objects.library.items().size())));
}

void MainWindowView::updateToolbar()
{
    m_recordAction->setVisible(m_objects.navigation.recording().has_value());
}

void MainWindowView::showNaming()
{
    const auto& request = m_objects.navigation.naming();
    // The maker holds its own copy of the request, because finishing clears the navigation's. It
    // reads the value unchecked and so counts on being called only with a key.
    m_naming->follow(keyOf(request), [this, request]() -> QDialog* {
        if (!m_parts.nameSpeakers)
            return nullptr;
        const QString recording = request->audioURL;
        const QString transcript = transcriptOf(recording);
        // Clears the request first, so it ends even without a result. With revisions, the library
        // is refreshed and an undo step registered for the recording.
        auto finish = [this, recording](const std::optional<QList<FileRevision>>& revisions) {
            m_objects.navigation.setNaming(std::nullopt);
            if (!revisions)
                return;
            m_objects.library.refresh();
            registerUndo(RevisionUndo::Kind::speakerNames, *revisions, recording);
        };
        QDialog* dialog = m_parts.nameSpeakers(transcript, recording, finish, this);
        if (dialog)
            dialog->setMinimumSize(420, 280);
        return dialog;
    });
}

void MainWindowView::showEditing()
{
    const auto& request = m_objects.navigation.editing();
    m_editing->follow(keyOf(request), [this, request]() -> QDialog* {
        if (!m_parts.editedCopy)
            return nullptr;
        const QString recording = request->audioURL;
        auto finish = [this, recording](const std::optional<RecordingLibrary::Edit>& edit) {
            m_objects.navigation.setEditing(std::nullopt);
            if (edit)
                m_objects.actions.editMade(*edit, recording);
        };
        return m_parts.editedCopy(transcriptOf(recording), recording, finish, this);
    });
}

void MainWindowView::showReplacing()
{
    const auto& request = m_objects.navigation.replacing();
    m_replacing->follow(keyOf(request), [this, request]() -> QDialog* {
        // Looked up when the sheet is made; a recording that is gone from the list opens nothing.
        const std::optional<RecordingLibrary::Item> item = m_objects.library.item(request->audioURL);
        if (!m_parts.findReplace || !item)
            return nullptr;
        const QString recording = request->audioURL;
        RecordingActions& actions = m_objects.actions;
        // Asks the recording actions at each call, so the answer can change while the sheet is
        // open.
        auto canChange = [&actions, recording] { return actions.canChange(recording); };
        auto finish = [this, recording](const std::optional<QList<FileRevision>>& revisions) {
            m_objects.navigation.setReplacing(std::nullopt);
            // An empty list counts as no change here, so no empty step is registered for undo.
            if (!revisions || revisions->isEmpty())
                return;
            m_objects.library.refresh();
            registerUndo(RevisionUndo::Kind::findAndReplace, *revisions, recording);
        };
        return m_parts.findReplace(*item, canChange, finish, this);
    });
}

void MainWindowView::showRenaming()
{
    const auto& request = m_objects.navigation.renaming();
    m_renaming->follow(keyOf(request), [this, request]() -> QDialog* {
        const std::optional<RecordingLibrary::Item> item = m_objects.library.item(request->audioURL);
        if (!item)
            return nullptr;
        RecordingLibrary& library = m_objects.library;
        RecordingActions& actions = m_objects.actions;
        MainWindowNavigation& navigation = m_objects.navigation;
        // The recording is looked up again when the name is given: the list may have changed.
        auto rename = [&library, &actions, shown = *item](const QString& title, RenameRecordingSheet::Done done) {
            // If the recording is gone from the list, the item shown at opening is used in its
            // place.
            actions.rename(library.item(shown.url).value_or(shown), title, std::move(done));
        };
        return new RenameRecordingSheet(*item, rename, [&navigation] { navigation.setRenaming(std::nullopt); }, this);
    });
}

void MainWindowView::showAccount()
{
    // There is one account sheet, so a fixed key stands for open and none for closed.
    const std::optional<QString> key =
        m_objects.navigation.showsAccount() ? std::optional<QString>(QStringLiteral("account")) : std::nullopt;
    m_account->follow(key, [this]() -> QDialog* {
        if (!m_parts.account)
            return nullptr;
        MainWindowNavigation& navigation = m_objects.navigation;
        return m_parts.account([&navigation] { navigation.setShowsAccount(false); }, this);
    });
}

void MainWindowView::showProblem()
{
    const std::optional<MainWindowNavigation::FileProblem>& problem = m_objects.navigation.fileProblem();
    if (!problem) {
        if (QMessageBox* alert = m_alert) {
            // Cleared and disconnected before close(), whose finished signal would otherwise reach
            // the handler below and clear the problem a second time.
            m_alert = nullptr;
            alert->disconnect(this);
            alert->close();
            alert->deleteLater();
        }
        return;
    }
    // A second problem while the alert is open replaces its texts instead of stacking another
    // alert.
    if (!m_alert) {
        m_alert = new QMessageBox(QMessageBox::Warning, QString(), QString(), QMessageBox::Ok, this);
        m_alert->setWindowModality(Qt::WindowModal);
        m_alert->button(QMessageBox::Ok)->setText(tr("OK"));
        QMessageBox* alert = m_alert;
        connect(alert, &QDialog::finished, this, [this, alert] {
            if (m_alert != alert)
                return;
            // Cleared before setFileProblem(), whose change signal runs showProblem() again; that
            // call then finds no alert and returns. deleteLater() is needed because the alert is
            // still sending this signal.
            m_alert = nullptr;
            alert->deleteLater();
            m_objects.navigation.setFileProblem(std::nullopt);
        });
    }
    // The texts are the problem's own, complete and shown as they are.
    m_alert->setWindowTitle(problem->title);
    m_alert->setText(problem->title);
    m_alert->setInformativeText(problem->message);
    m_alert->open();
}

// Shared by the naming and the replace sheets; the kind tells the two apart.
void MainWindowView::registerUndo(RevisionUndo::Kind kind, const QList<FileRevision>& revisions,
                                  const QString& recording)
{
    RevisionUndo::registerUndo(kind, m_objects.undoManager, revisions, recording, &m_objects.navigation,
                               {m_services.notifications, m_services.record});
}

} // namespace pm
