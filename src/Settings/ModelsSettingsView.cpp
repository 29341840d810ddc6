/*
 * Builds the Models tab and keeps it in step with the keys, the OpenRouter account, the Claude
 * Code lookup and the settings. Data runs one way: each of these signals a change, m_values
 * computes a new ModelsSettingsValues, and the bindings made while building the sections redraw
 * their parts. Clicks and edits go to the account, the lookup or the settings, not to the widgets
 * that show the result. Building happens once in the constructor; the state is refreshed each time
 * the tab is shown.
 */
#include "Settings/ModelsSettingsView.h"

#include "App/AppSettings.h"
#include "Core/AppInfo.h"
#include "Models/AnthropicAPI.h"
#include "Models/KeychainStorage.h"
#include "Models/ModelCatalog.h"
#include "Settings/APIKeyRow.h"
#include "Settings/APIKeySettings.h"
#include "Settings/SettingsForm.h"
#include "UI/ContentSlot.h"
#include "UI/ElidedLabel.h"
#include "UI/FailureLine.h"
#include "UI/PanelLabels.h"
#include "UI/StatusLabel.h"
#include "UI/SystemColors.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace pm {

namespace {

// Also the gap between a failure's message and its buttons.
constexpr int kFooterSpacing = 4;
constexpr int kLinkSpacing = 12;
constexpr int kBusyWidth = 48;

using Kind = OpenRouterAccount::KeyState::Kind;

// A row of widgets that takes no room of its own around them.
QHBoxLayout* bareRow(QWidget* widget)
{
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// Picks the widget by what the line carries: a warning label, plain secondary text, or, when there
// is hover text, a label that can be cut short while the tooltip keeps the whole. A warning's
// hover text isn't shown, as the warning case returns first.
QWidget* shownLine(const ModelsSettingsValues::Line& line, QWidget* parent)
{
    if (line.warning)
        return StatusLabel::warning(line.text, parent);
    if (line.help.isEmpty())
        return PanelLabels::secondary(line.text, parent);
    auto* label = new ElidedLabel(line.text, parent);
    label->setForegroundRole(QPalette::PlaceholderText);
    label->setFullText(line.text);
    label->setToolTip(line.help);
    return label;
}

QLabel* secondaryText(const QString& text, QWidget* parent)
{
    return PanelLabels::secondary(text, parent);
}

} // namespace

// Sets neither the account widget nor the Claude Code lookup; without an account factory the
// constructor leaves the slot at the top empty.
ModelsSettingsView::Parts ModelsSettingsView::Parts::standard()
{
    Parts parts;
    parts.credentials = CredentialStore::system();
    parts.openRouter = OpenRouterAccount::Services::standard();
    parts.log = APIKeySettings::defaultLog();
    parts.openLink = [](const QUrl& page) { QDesktopServices::openUrl(page); };
    return parts;
}

const QUrl& ModelsSettingsView::geminiKeyPage()
{
    static const QUrl page(QStringLiteral("https://aistudio.google.com/app/apikey"));
    return page;
}

// Everything is built from m_parts, since the parameter has been moved from by then. The account
// and both keys get the same credential store, and all four objects have the view as their parent.
ModelsSettingsView::ModelsSettingsView(AppSettings& settings, ModelCatalog& catalog, Parts parts, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_catalog(catalog)
    , m_parts(std::move(parts))
    , m_openRouter(new OpenRouterAccount(m_parts.credentials, m_parts.openRouter, this))
    , m_geminiKey(new APIKeySettings(Credential::gemini, m_parts.credentials, m_parts.log, this))
    , m_anthropicKey(new APIKeySettings(Credential::anthropic, m_parts.credentials, m_parts.log, this))
    , m_claudeCode(new ClaudeCodeStatus(m_parts.claudeCodeLookup, this))
    , m_values([this] {
        return ModelsSettingsValues::of(*m_openRouter, m_settings.openRouterRegion(), *m_geminiKey, *m_anthropicKey,
                                        m_claudeCode->state());
    })
{
    // Every source that ModelsSettingsValues::of reads is followed here. A new input to it needs
    // its own line, or the tab would keep showing the old value until something else changed.
    m_values.follow(m_openRouter, &OpenRouterAccount::changed);
    m_values.follow(m_geminiKey, &APIKeySettings::changed);
    m_values.follow(m_anthropicKey, &APIKeySettings::changed);
    m_values.follow(m_claudeCode, &ClaudeCodeStatus::stateChanged);
    m_values.follow(&m_settings, &AppSettings::changed);

    auto* layout = new QVBoxLayout(this);
    // The slot is made before any section is added, which keeps the account widget's place at the
    // top of the tab.
    m_account = std::make_unique<ContentSlot>(layout);
    if (m_parts.account)
        m_account->set(m_parts.account(this));
    addOpenRouter();
    addKeySection(tr("Google Gemini"), *m_geminiKey, &ModelsSettingsValues::gemini, Route::gemini,
                  tr("The key is kept in your keyring. Apps opened from the file manager don't see %1 from your "
                     "shell, so save it here.")
                      .arg(environmentVariable(Credential::gemini)),
                  {tr("Get a key in Google AI Studio"), geminiKeyPage()});
    addKeySection(tr("Anthropic"), *m_anthropicKey, &ModelsSettingsValues::anthropic, Route::anthropic,
                  tr("Requests are billed to your Anthropic account, apart from any Claude plan. The key is kept in "
                     "your keyring. Apps opened from the file manager don't see %1 from your shell, so save it here.")
                      .arg(environmentVariable(Credential::anthropic)),
                  {tr("Create a key in the Claude Console"), AnthropicAPI::keysPage()});
    addClaudeCode();
    // Takes the spare height, so that the sections stay together at the top.
    layout->addStretch();

    // Carries only later changes of the region, wherever they are made; showEvent hands over the
    // current one.
    connect(&m_settings, &AppSettings::openRouterRegionChanged, m_openRouter, &OpenRouterAccount::regionChanged);
}

// Defined here, where ContentSlot is a complete type, as the unique_ptr members need it to delete
// their slots.
ModelsSettingsView::~ModelsSettingsView() = default;

// Brings everything up to date on each showing, since keys and programs can change outside the
// application. The account gets its region before it is refreshed, so that the refresh works with
// the region now in the settings. The last line computes the values once more instead of relying
// on one of the objects to signal a change.
void ModelsSettingsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_openRouter->setRegion(m_settings.openRouterRegion());
    m_openRouter->refresh();
    for (const auto& [key, route] : {std::pair{m_geminiKey, Route::gemini}, std::pair{m_anthropicKey, Route::anthropic}}) {
        key->refresh();
        // Set after the refresh, so on the first showing that refresh can't reach keyChanged
        // through this hook. Later showings replace the hook with an equal one. The credential and
        // route are captured by value, because the loop's pair is gone when the hook runs.
        key->onChange = [this, credential = key->credential(), route = route] { keyChanged(credential, route); };
    }
    m_claudeCode->refresh(m_settings.claudePath());
    m_values.update();
}

// Reached through the hooks set in showEvent, so for the Gemini and Anthropic keys only; the
// OpenRouter key gets no hook here. When the catalog's store has no source for the credential, as
// after the only key is removed, no download is asked for.
void ModelsSettingsView::keyChanged(Credential credential, Route route)
{
    // The catalog downloads with its own store's keys: it decides whether there is one.
    if (m_catalog.credentials().source(credential))
        m_catalog.refreshModels(route, true);
}

QGroupBox* ModelsSettingsView::addSection(const QString& title)
{
    QGroupBox* section = SettingsForm::section(title, this);
    layout()->addWidget(section);
    return section;
}

// The label gets the same parent as the content, so the content must be non-null and already have
// its parent when it is passed in. The stretch pushes the label to the left edge and the content
// to the right.
void ModelsSettingsView::addRow(QVBoxLayout* rows, const QString& label, QWidget* content)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(label, content->parentWidget()));
    row->addStretch();
    row->addWidget(content);
    rows->addLayout(row);
}

// Returns a holder that stays in the layout while its content is replaced whenever the chosen line
// changes. A warning and a secondary line are different widgets, so setting a new text wouldn't be
// enough. The binding's function shares ownership of the slot, which has no other owner once this
// returns.
QWidget* ModelsSettingsView::line(ModelsSettingsValues::Line ModelsSettingsValues::*part, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* layout = bareRow(holder);
    auto slot = std::make_shared<ContentSlot>(layout);
    m_values.bind(holder, part, [slot, holder](const ModelsSettingsValues::Line& shown) {
        slot->set(shownLine(shown, holder));
    });
    return holder;
}

QWidget* ModelsSettingsView::links(const QList<std::pair<QString, QUrl>>& pages, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = bareRow(row);
    layout->setSpacing(kLinkSpacing);
    for (const auto& [title, page] : pages) {
        auto* link = new QPushButton(title, row);
        link->setFlat(true);
        link->setCursor(Qt::PointingHandCursor);
        link->setForegroundRole(QPalette::Link);
        // The address is copied into the handler, as the list of pages may be a temporary. Opening
        // goes through m_parts.openLink, which a caller can replace; it has to be set, for it is
        // called unchecked.
        connect(link, &QPushButton::clicked, this, [this, page = page] { m_parts.openLink(page); });
        layout->addWidget(link);
    }
    layout->addStretch();
    return row;
}

void ModelsSettingsView::addOpenRouter()
{
    QGroupBox* section = addSection(tr("OpenRouter"));
    QVBoxLayout* rows = SettingsForm::rows(section);
    addRow(rows, tr("Status"), makeOpenRouterStatus(section));

    // The slot is created between two addRow calls to hold the place of the key rows under Status.
    // Content set later appears there and not at the end of the section. The connect row below
    // works the same way, so moving either line moves what it shows.
    m_keyContent = std::make_unique<ContentSlot>(rows);
    m_values.bind(section, &ModelsSettingsValues::openRouter, [this](const OpenRouterSectionValues&) {
        m_keyContent->set(makeKeyContent());
    });

    addRow(rows, tr("Serves"), secondaryText(servesDescription(Route::openRouter), section));
    addRow(rows, tr("Region"), makeRegionChoice(section));
    rows->addWidget(makeRegionWarning(section));
    rows->addWidget(new APIKeyRow(m_openRouter->key(), tr("Paste a key"), section));

    m_connectRow = std::make_unique<ContentSlot>(rows);
    m_values.bind(section, &ModelsSettingsValues::openRouter, [this](const OpenRouterSectionValues&) {
        m_connectRow->set(makeConnectRow());
    });

    rows->addWidget(makeOpenRouterError(section));
    addOpenRouterFooters(rows, section);
}

QWidget* ModelsSettingsView::makeOpenRouterStatus(QWidget* parent)
{
    auto* status = new QWidget(parent);
    auto* statusLayout = bareRow(status);
    auto statusSlot = std::make_shared<ContentSlot>(statusLayout);
    // The label is made anew for each change, as the connected state has an icon and a colour that
    // the plain secondary text lacks.
    m_values.bind(status, &ModelsSettingsValues::openRouter, [statusSlot, status](const OpenRouterSectionValues& shown) {
        if (shown.status == OpenRouterSectionValues::Status::connected)
            statusSlot->set(new StatusLabel(shown.statusText, QStringLiteral("checkmark.circle.fill"),
                                            SystemColors::green(), std::nullopt, status));
        else
            statusSlot->set(secondaryText(shown.statusText, status));
    });
    return status;
}

QComboBox* ModelsSettingsView::makeRegionChoice(QWidget* parent)
{
    auto* region = new QComboBox(parent);
    region->setAccessibleName(tr("Region"));
    // Items are added in the order of allCases, so an item's index is the region's position in
    // that list. Both directions below rely on it: the binding looks up the index of the region,
    // the handler the region at the index. Adding items in another order, or one that is no
    // region, would break both.
    for (const OpenRouterAPI::Region choice : allCases<OpenRouterAPI::Region>())
        region->addItem(title(choice), QVariant::fromValue(static_cast<int>(choice)));
    m_values.bind(region, &ModelsSettingsValues::region, [region](OpenRouterAPI::Region chosen) {
        // Showing a stored region is not a choice: the box's signals are held back while the index
        // is set, and the handler below listens to activated, which Qt sends only when the user
        // picks an item. The settings aren't written back from here.
        const QSignalBlocker blocker(region);
        region->setCurrentIndex(static_cast<int>(allCases<OpenRouterAPI::Region>().indexOf(chosen)));
    });
    connect(region, &QComboBox::activated, this, [this](int index) {
        m_settings.setOpenRouterRegion(allCases<OpenRouterAPI::Region>().at(index));
    });
    return region;
}

// The warning row is hidden as a whole when there is nothing to warn of, so that it leaves no gap
// in the section, and its old content is dropped too. When a region is suggested, a button beside
// the text stores it in the settings; the values computed from that change then decide whether the
// warning stays.
QWidget* ModelsSettingsView::makeRegionWarning(QWidget* parent)
{
    auto* warning = new QWidget(parent);
    auto* warningLayout = bareRow(warning);
    auto warningSlot = std::make_shared<ContentSlot>(warningLayout);
    m_values.bind(warning, &ModelsSettingsValues::openRouter, [this, warning, warningSlot](const OpenRouterSectionValues& shown) {
        warning->setVisible(shown.regionWarning.has_value());
        if (!shown.regionWarning) {
            warningSlot->set(nullptr);
            return;
        }
        auto* content = new QWidget(warning);
        auto* contentLayout = bareRow(content);
        // The factor 1 gives the text the spare width and keeps the button at its own size.
        contentLayout->addWidget(StatusLabel::warning(*shown.regionWarning, content), 1);
        if (const std::optional<OpenRouterAPI::Region> choice = shown.warningRegionChoice) {
            auto* use = new QPushButton(OpenRouterSectionValues::useTitle(*choice), content);
            connect(use, &QPushButton::clicked, this, [this, choice] { m_settings.setOpenRouterRegion(*choice); });
            contentLayout->addWidget(use);
        }
        warningSlot->set(content);
    });
    return warning;
}

QWidget* ModelsSettingsView::makeOpenRouterError(QWidget* parent)
{
    auto* error = new FailureLine(parent);
    // Passed on at every change of the section's values, so an older message doesn't outlive the
    // values it came from.
    m_values.bind(error, &ModelsSettingsValues::openRouter,
                  [error](const OpenRouterSectionValues& shown) { error->setMessage(shown.errorMessage); });
    return error;
}

void ModelsSettingsView::addOpenRouterFooters(QVBoxLayout* rows, QWidget* section)
{
    rows->addSpacing(kFooterSpacing);
    // The key's name is filled in through arg, which keeps it out of the text to translate.
    SettingsForm::addFooter(rows, tr("Connect OpenRouter… opens OpenRouter in your browser, where you sign in and "
                                     "approve a key named “%1”, which you can limit or revoke there. The key is kept "
                                     "in your keyring; Remove forgets it on this computer only.")
                                      .arg(QStringLiteral("Parleyminder")));
    SettingsForm::addFooter(rows, tr("Europe and United States keep each request, and what OpenRouter's providers do "
                                     "with it, within that region, and offer only the models served there. They need "
                                     "OpenRouter's Business or Enterprise plan."));
    SettingsForm::addFooter(rows, tr("When your OpenRouter privacy settings require zero data retention, only the "
                                     "models marked Zero retention in Browse All Models… can be used."));
    rows->addWidget(links({{tr("Keys on OpenRouter"), OpenRouterAPI::keysPage()},
                           {tr("Add Credits"), OpenRouterAPI::creditsPage()},
                           {tr("Privacy on OpenRouter"), OpenRouterAPI::privacyPage()}},
                          section));
}

// Builds the rows about the key from the current values, or returns null when no key is to be
// shown, which leaves the slot empty. Nothing in the result is updated in place: the binding in
// addOpenRouter calls this again for each change. The widgets are made without a parent and handed
// to the slot.
QWidget* ModelsSettingsView::makeKeyContent() const
{
    const OpenRouterSectionValues& shown = m_values.values().openRouter;
    if (!shown.showsKey)
        return nullptr;
    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Key"), content));
    row->addStretch();
    // The handler connects straight to the account and captures nothing, so a button made here
    // doesn't depend on this call's variables after it returns.
    const auto checkButton = [this, content](const QString& title) {
        auto* button = new QPushButton(title, content);
        connect(button, &QPushButton::clicked, m_openRouter, &OpenRouterAccount::checkKey);
        return button;
    };
    switch (shown.keyState.kind) {
    case Kind::unknown: row->addWidget(checkButton(tr("Check Key"))); break;
    case Kind::checking: row->addWidget(secondaryText(tr("Checking…"), content)); break;
    case Kind::checked: {
        auto* label = new QLabel(shown.label, content);
        // The label is data, not text of the application: as plain text it is shown exactly as it
        // is, even when it contains characters that QLabel would take for markup.
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row->addWidget(label);
        row->addWidget(checkButton(tr("Check Again")));
        break;
    }
    // The message stands above its buttons. The link and the region are each offered only when the
    // values have one, so there are between one and three buttons, and Check Again is there in
    // every case.
    case Kind::failed: {
        auto* failed = new QVBoxLayout;
        failed->setSpacing(kFooterSpacing);
        StatusLabel* failure = StatusLabel::failure(shown.keyState.message, content);
        failure->setWrapping(true);
        failed->addWidget(failure);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        if (const std::optional<AccountLink>& link = shown.keyState.accountLink) {
            auto* open = new QPushButton(link->title, content);
            open->setFlat(true);
            // The address is copied: link refers into the values, which may have been replaced by
            // the time of the click.
            connect(open, &QPushButton::clicked, this, [this, url = link->url] { m_parts.openLink(url); });
            buttons->addWidget(open);
        }
        if (const std::optional<OpenRouterAPI::Region> choice = shown.failedRegionChoice) {
            auto* use = new QPushButton(OpenRouterSectionValues::useTitle(*choice), content);
            connect(use, &QPushButton::clicked, this, [this, choice] { m_settings.setOpenRouterRegion(*choice); });
            buttons->addWidget(use);
        }
        buttons->addWidget(checkButton(tr("Check Again")));
        failed->addLayout(buttons);
        // The factor 1 hands the row's spare width to this column, so the wrapped message has room
        // before it breaks into more lines.
        row->addLayout(failed, 1);
        break;
    }
    }
    rows->addLayout(row);
    // The limit is shown only for a checked key; in the other states the key row stands alone.
    if (shown.keyState.kind == Kind::checked) {
        auto* limit = new QHBoxLayout;
        limit->addWidget(new QLabel(tr("Spending limit"), content));
        limit->addStretch();
        limit->addWidget(secondaryText(shown.summary, content));
        rows->addLayout(limit);
    }
    return content;
}

// Returns either the waiting row with Cancel or the single connect button, so a second connection
// can't be started from this row while one is under way. Unlike makeKeyContent it returns a row in
// every case. The button's title comes from the values.
QWidget* ModelsSettingsView::makeConnectRow() const
{
    const OpenRouterSectionValues& shown = m_values.values().openRouter;
    auto* row = new QWidget;
    auto* layout = bareRow(row);
    if (shown.isConnecting) {
        auto* busy = new QProgressBar(row);
        // An equal minimum and maximum of 0 makes the bar a moving busy indicator, as there is no
        // progress to measure while the user is in the browser.
        busy->setRange(0, 0);
        busy->setMaximumWidth(kBusyWidth);
        busy->setTextVisible(false);
        layout->addWidget(busy);
        layout->addWidget(secondaryText(tr("Waiting for you to approve Parleyminder in your browser…"), row));
        layout->addStretch();
        auto* cancel = new QPushButton(tr("Cancel"), row);
        connect(cancel, &QPushButton::clicked, m_openRouter, &OpenRouterAccount::cancelConnection);
        layout->addWidget(cancel);
    } else {
        auto* connectButton = new QPushButton(shown.connectTitle, row);
        connect(connectButton, &QPushButton::clicked, m_openRouter, &OpenRouterAccount::connect);
        layout->addWidget(connectButton);
        layout->addStretch();
    }
    return row;
}

// Shared by Gemini and Anthropic, whose sections differ only in these arguments. The pointer to
// member names which line of the values the "In use" row follows; it must belong to the same key
// as the APIKeySettings passed, or the row would describe the other one.
void ModelsSettingsView::addKeySection(const QString& title, APIKeySettings& key,
                                       ModelsSettingsValues::Line ModelsSettingsValues::*inUse, Route route,
                                       const QString& footer, const std::pair<QString, QUrl>& page)
{
    QGroupBox* section = addSection(title);
    QVBoxLayout* rows = SettingsForm::rows(section);
    rows->addWidget(new APIKeyRow(key, tr("Paste your key"), section));
    addRow(rows, tr("In use"), line(inUse, section));
    addRow(rows, tr("Serves"), secondaryText(servesDescription(route), section));
    SettingsForm::addFooter(rows, footer);
    rows->addWidget(links({page}, section));
}

void ModelsSettingsView::addClaudeCode()
{
    QGroupBox* section = addSection(tr("Claude Code"));
    QVBoxLayout* rows = SettingsForm::rows(section);
    auto* status = new QWidget(section);
    auto* statusLayout = bareRow(status);
    // With the factor 1 the line takes the width beside the button, and a long path is shortened
    // there.
    statusLayout->addWidget(line(&ModelsSettingsValues::claudeCode, status), 1);
    auto* again = new QPushButton(tr("Check Again"), status);
    connect(again, &QPushButton::clicked, this, [this] { m_claudeCode->refresh(m_settings.claudePath()); });
    statusLayout->addWidget(again);
    addRow(rows, tr("Status"), status);

    // Filled once from the settings and not bound to them, so typing isn't disturbed by the change
    // signals that each keystroke causes.
    auto* location = new QLineEdit(m_settings.claudePath(), section);
    location->setAccessibleName(tr("Location"));
    location->setPlaceholderText(tr("Found automatically"));
    // textEdited comes from the user's typing only, and each edit is stored at once. The lookup
    // waits for Return, Check Again or the next showing, so it isn't started for every half-typed
    // path. Until then the status line still shows the result of the last lookup.
    connect(location, &QLineEdit::textEdited, this, [this](const QString& path) { m_settings.setClaudePath(path); });
    connect(location, &QLineEdit::returnPressed, this, [this] { m_claudeCode->refresh(m_settings.claudePath()); });
    addRow(rows, tr("Location"), location);
    addRow(rows, tr("Serves"), secondaryText(servesDescription(Route::claudeCode), section));
    SettingsForm::addFooter(rows, tr("Parleyminder runs your own Claude Code with your login. Each request gets the "
                                     "transcript and the prompt only: no tools, none of your Claude Code settings, "
                                     "and nothing saved in your Claude Code history. It counts toward your Claude "
                                     "plan's usage."));
}

} // namespace pm
