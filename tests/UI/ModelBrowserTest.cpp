/*
 * Drives the model browser dialog as a user would, with clicks, keys and typed text, and checks
 * its rows, buttons, signals and result. The Dialog fixture writes the list files, opens the
 * browser without blocking, waits for its routes, and finds child widgets by object name. Its
 * accessors turn the event loop before they read, since the widgets follow the state with a delay.
 * One test starts from a ModelPicker instead, to follow a choice back into the selection and the
 * recent models, and the last one walks the dialog by keyboard.
 */
#include "UI/ModelBrowser.h"

#include "ModelBrowserFixture.h"
#include "ModelChoices.h"
#include "Support/QtPrinters.h"
#include "Support/Screenshots.h"
#include "Support/SpinUntil.h"
#include "UI/ModelPicker.h"
#include "Support/FocusWalk.h"
#include "UI/KeyboardAccess.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;
using File = ModelCatalogStore::File;
using ModelList = OpenRouterAPI::ModelList;
using Region = OpenRouterAPI::Region;
using Column = ModelBrowserTableModel::Column;

namespace {

// "Model 2" and "Model 10" differ in a number, so the expected lists also show that numbers sort
// by value.
const ModelChoice kWhisper{Route::openRouter, "openai/whisper-1"};
const ModelChoice kTwo{Route::openRouter, "acme/model-2"};
const ModelChoice kTen{Route::openRouter, "acme/model-10"};

// The browser as a picker opens it, over OpenRouter's Whisper 1 (128K tokens of context),
// Model 2 (context 0) and Model 10 (no context), with the routes of the keys it is given.
struct Dialog : BrowserFixture {
    // Declared after the base's catalog, settings and refusals, so the dialog is destroyed before
    // what it refers to.
    std::unique_ptr<ModelBrowser> browser;

    Dialog()
    {
        // Context is given as a number, as 0 and not at all, for the three ways a cell can come
        // out. The files are written here because open() makes the catalog from them.
        write(File::models(ModelList::transcription, Region::global),
              list({R"({"id":"openai/whisper-1","name":"OpenAI: Whisper 1","context_length":128000,)"
                    R"("architecture":{"output_modalities":["transcription"]}})",
                    R"({"id":"acme/model-2","name":"Acme: Model 2","context_length":0,)"
                    R"("architecture":{"output_modalities":["transcription"]}})",
                    listEntry(kTen.model, "Acme: Model 10")}));
        write(File::speechModels(), R"({"models":{"openai/whisper-1":{"speakers":true}}})");
    }

    // Replaces the browser of an earlier call, so widget pointers and spies from before no longer
    // apply. The filters and search start anew, while settings and refusals stay.
    ModelBrowser& open(std::optional<ModelChoice> current, QList<Credential> keys = {Credential::openRouter},
                       Capability capability = Capability::transcription)
    {
        // Made on the first call only. A list written later needs catalog.make() before the next
        // open().
        if (!catalog.catalog)
            catalog.make();
        browser = std::make_unique<ModelBrowser>(capability, current, settings, "Transcription Models", "Choose",
                                                 *catalog.catalog, services(std::move(keys)));
        // QDialog::open() returns at once. With exec() the test would stay inside the dialog's own
        // event loop.
        browser->open();
        // Until the route check has ended there are no rows to click or compare.
        EXPECT_TRUE(spinUntil([this] { return browser->shown().routes.has_value(); })) << "the routes are shown";
        return *browser;
    }

    // What the browser follows is shown once the event loop turns.
    static void settle()
    {
        // Delivers what is already posted, then handles the events pending after that.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    template <typename Widget>
    Widget* child(const char* name) const
    {
        // Gives null when no such widget exists, which a test uses for a checkbox that isn't
        // built. table() and button() dereference the result, so their widget has to exist.
        settle();
        return browser->findChild<Widget*>(name);
    }
    QTableView& table() const { return *child<QTableView>("table"); }
    QPushButton& button(const char* name) const { return *child<QPushButton>(name); }
    QCheckBox* checkBox(const char* name) const { return child<QCheckBox>(name); }
    QStringList listed() const
    {
        QStringList names;
        const QAbstractItemModel& rows = *table().model();
        // Reads the rows from the view's own model, so the order is the one on screen.
        for (int row = 0; row < rows.rowCount(); ++row)
            names.append(rows.index(row, Column::model).data().toString());
        return names;
    }
    // Is -1 for a name that isn't listed. cell(), point() and the clicks need a listed name to hit
    // a real row.
    int rowOf(const QString& name) const { return int(listed().indexOf(name)); }
    QVariant cell(const QString& name, Column column, int role) const
    {
        return table().model()->index(rowOf(name), column).data(role);
    }
    QPoint point(const QString& name, Column column) const
    {
        // visualRect() is in the viewport's coordinates, which is why the mouse events go to the
        // viewport and not to the table.
        return table().visualRect(table().model()->index(rowOf(name), column)).center();
    }
    void click(const QString& name, Column column = Column::model) const
    {
        QTest::mouseClick(table().viewport(), Qt::LeftButton, {}, point(name, column));
    }
    // As a mouse sends it: a click, then the second press as a double-click, then its release.
    void doubleClick(const QString& name, Column column) const
    {
        click(name, column);
        // The point is worked out again after the first click, which may have moved the row.
        QTest::mouseDClick(table().viewport(), Qt::LeftButton, {}, point(name, column));
        QTest::mouseRelease(table().viewport(), Qt::LeftButton, {}, point(name, column));
    }
    std::optional<QString> selected() const
    {
        // Takes one index per selected row, in the name column, so its text is the model's name.
        const QModelIndexList rows = table().selectionModel()->selectedRows(Column::model);
        if (rows.isEmpty())
            return std::nullopt;
        return rows.first().data().toString();
    }
    QStringList routeButtons() const
    {
        settle();
        QStringList texts;
        for (const QToolButton* button : browser->findChildren<QToolButton*>()) {
            // isVisibleTo() leaves out buttons that are hidden inside the browser, whether or not
            // the browser itself is on screen.
            if (button->isVisibleTo(browser.get()))
                texts.append(button->text());
        }
        return texts;
    }
    QAbstractButton* routeButton(const QString& text) const
    {
        settle();
        for (QToolButton* button : browser->findChildren<QToolButton*>()) {
            if (button->text() == text)
                return button;
        }
        return nullptr;
    }
};

QList<ModelChoice> chosen(const QSignalSpy& spy)
{
    // One entry per signal, so comparing with a list of one also proves that the signal came only
    // once.
    QList<ModelChoice> choices;
    for (const QList<QVariant>& arguments : spy)
        choices.append(arguments.first().value<ModelChoice>());
    return choices;
}

} // namespace

TEST(ModelBrowser, OpeningSelectsTheCurrentModelAndChooseWaitsForARow)
{
    Dialog dialog;
    dialog.open(kTen);
    EXPECT_EQ(dialog.listed(), (QStringList{"Model 2", "Model 10", "Whisper 1"}));
    EXPECT_EQ(dialog.selected(), "Model 10");
    EXPECT_TRUE(dialog.button("choose").isEnabled());

    // With no current model, no row is selected and Choose stays disabled until the click below.
    dialog.open(std::nullopt);
    EXPECT_EQ(dialog.selected(), std::nullopt);
    EXPECT_FALSE(dialog.button("choose").isEnabled());
    dialog.click("Whisper 1");
    EXPECT_EQ(dialog.selected(), "Whisper 1");
    EXPECT_EQ(dialog.browser->state().selection(), kWhisper);
    EXPECT_TRUE(dialog.button("choose").isEnabled());
}

TEST(ModelBrowser, ReturnADoubleClickOrChooseChoosesOnceAndCloses)
{
    // Each way of confirming is a function run on a fresh dialog, because choosing closes it.
    struct Case {
        const char* what;
        std::function<void(Dialog&)> act;
    };
    const Case cases[] = {
        {"Return in the table", [](Dialog& d) { QTest::keyClick(&d.table(), Qt::Key_Return); }},
        {"Return in the search field", [](Dialog& d) {
             QTest::keyClick(d.child<QLineEdit>("search"), Qt::Key_Return);
         }},
        {"a double-click", [](Dialog& d) { d.doubleClick("Whisper 1", Column::price); }},
        {"the choose button", [](Dialog& d) { d.button("choose").click(); }},
    };
    for (const Case& c : cases) {
        Dialog dialog;
        // The current model's row is selected from the start, so Return has something to choose
        // even from the search field.
        dialog.open(kWhisper);
        QSignalSpy spy(dialog.browser.get(), &ModelBrowser::modelChosen);
        c.act(dialog);
        // The double-click also sends a plain click first, and still only one choice may come out.
        EXPECT_EQ(chosen(spy), QList<ModelChoice>{kWhisper}) << c.what;
        EXPECT_FALSE(dialog.browser->isVisible()) << c.what;
        EXPECT_EQ(dialog.browser->result(), QDialog::Accepted) << c.what;
    }
}

TEST(ModelBrowser, EscapeAndCancelCloseWithoutChoosing)
{
    // Whisper's row is selected in both runs, so the empty list shows that leaving drops a
    // selection that was ready to be chosen.
    for (const bool escape : {true, false}) {
        Dialog dialog;
        dialog.open(kWhisper);
        QSignalSpy spy(dialog.browser.get(), &ModelBrowser::modelChosen);
        if (escape)
            QTest::keyClick(&dialog.table(), Qt::Key_Escape);
        else
            dialog.button("cancel").click();
        EXPECT_EQ(chosen(spy), QList<ModelChoice>{});
        EXPECT_FALSE(dialog.browser->isVisible());
        EXPECT_EQ(dialog.browser->result(), QDialog::Rejected);
    }
}

TEST(ModelBrowser, ARowHiddenBySearchOrFilterCantBeChosen)
{
    Dialog dialog;
    dialog.open(kTen);
    QSignalSpy spy(dialog.browser.get(), &ModelBrowser::modelChosen);
    auto* search = dialog.browser->findChild<QLineEdit*>("search");
    // Hides the row of "Model 10", the current selection, and leaves only another model's row.
    search->setText("whisper");
    EXPECT_EQ(dialog.listed(), QStringList{"Whisper 1"});
    EXPECT_FALSE(dialog.button("choose").isEnabled());
    // Return is tried from both places. With no listed selection it neither chooses nor closes the
    // dialog.
    QTest::keyClick(search, Qt::Key_Return);
    QTest::keyClick(&dialog.table(), Qt::Key_Return);
    EXPECT_EQ(chosen(spy), QList<ModelChoice>{});
    EXPECT_TRUE(dialog.browser->isVisible());

    search->clear();
    // The row is back but not selected again, so Choose can't act on a model that was hidden in
    // between.
    EXPECT_EQ(dialog.selected(), std::nullopt) << "the selection ended with its row";
    dialog.click("Model 10");
    dialog.checkBox("speakersOnly")->click();
    EXPECT_EQ(dialog.listed(), QStringList{"Whisper 1"});
    // click() on a disabled button does nothing, so no signal comes although "Model 10" had been
    // clicked before the filter was set.
    dialog.button("choose").click();
    EXPECT_EQ(chosen(spy), QList<ModelChoice>{});
}

TEST(ModelBrowser, TheStarSaysWhatItDoesAndTogglesTheFavourite)
{
    Dialog dialog;
    dialog.open(std::nullopt);
    EXPECT_EQ(dialog.cell("Whisper 1", Column::star, Qt::ToolTipRole), "Add to Favorites");
    EXPECT_EQ(dialog.cell("Whisper 1", Column::star, Qt::AccessibleTextRole), "Add Whisper 1 to Favorites");
    EXPECT_FALSE(dialog.cell("Whisper 1", Column::star, Qt::DecorationRole).value<QIcon>().isNull());

    // A click in the star column changes the favourites without choosing the model. The row moves
    // from last to first, so the second click has to look up its place again.
    dialog.click("Whisper 1", Column::star);
    EXPECT_EQ(dialog.settings.favoriteModels(), QList<ModelChoice>{kWhisper});
    EXPECT_EQ(dialog.listed(), (QStringList{"Whisper 1", "Model 2", "Model 10"}));
    EXPECT_EQ(dialog.cell("Whisper 1", Column::star, Qt::ToolTipRole), "Remove from Favorites");
    EXPECT_EQ(dialog.cell("Whisper 1", Column::star, Qt::AccessibleTextRole), "Remove Whisper 1 from Favorites");

    dialog.click("Whisper 1", Column::star);
    EXPECT_EQ(dialog.settings.favoriteModels(), QList<ModelChoice>{});
}

TEST(ModelBrowser, CellsShowContextPriceAndTheZeroRetentionLock)
{
    Dialog dialog;
    // Has to come before open(), which makes the catalog with the lists there are by then.
    dialog.write(File::zeroRetention(Region::global), zeroRetentionList({kWhisper.model}));
    dialog.open(std::nullopt);
    // 128000 is shown in thousands, as 128K. A context of 0 and one that isn't given both show a
    // dash.
    EXPECT_EQ(dialog.cell("Whisper 1", Column::context, Qt::DisplayRole), "128K tokens");
    EXPECT_EQ(dialog.cell("Model 2", Column::context, Qt::DisplayRole), "—");
    EXPECT_EQ(dialog.cell("Model 10", Column::context, Qt::DisplayRole), "—");
    EXPECT_EQ(dialog.cell("Whisper 1", Column::model, ModelBrowserTableModel::kCaptionRole), "OpenAI · OpenRouter");
    EXPECT_EQ(dialog.cell("Whisper 1", Column::model, Qt::ToolTipRole), kWhisper.model);
    EXPECT_EQ(dialog.cell("Whisper 1", Column::zeroRetention, Qt::AccessibleTextRole), "Zero data retention");
    // A model that isn't on the list gives no text at all, rather than a text saying no.
    EXPECT_EQ(dialog.cell("Model 2", Column::zeroRetention, Qt::AccessibleTextRole), QVariant());
    EXPECT_EQ(dialog.table().model()->headerData(Column::price, Qt::Horizontal), "Price per hour");
}

TEST(ModelBrowser, TheRouteControlAndTheSetUpMessageFollowTheConnectedRoutes)
{
    Dialog dialog;
    // Two routes are ready, so the control shows a button for each of them plus All, which is
    // checked at first.
    dialog.open(std::nullopt, {Credential::openRouter, Credential::gemini});
    EXPECT_EQ(dialog.routeButtons(), (QStringList{"All", "OpenRouter", "Google Gemini"}));
    EXPECT_TRUE(dialog.routeButton("All")->isChecked());
    test::saveScreenshot(*dialog.browser, "model-browser-routes");
    dialog.routeButton("Google Gemini")->click();
    EXPECT_EQ(dialog.listed(), QStringList{"Gemini 3.5 Transcribe"});
    dialog.routeButton("All")->click();
    EXPECT_EQ(dialog.listed(), (QStringList{"Gemini 3.5 Transcribe", "Model 2", "Model 10", "Whisper 1"}));

    // The default is OpenRouter's key alone, and one route needs no buttons.
    dialog.open(std::nullopt);
    EXPECT_EQ(dialog.routeButtons(), QStringList{});

    // A current model is given, but without a key it isn't listed, and the set-up message takes
    // the table's place.
    dialog.open(kWhisper, {});
    auto* message = dialog.child<QLabel>("message");
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(message->text(), "No model is set up for transcription yet.");
    test::saveScreenshot(*dialog.browser, "model-browser-not-set-up");
    QSignalSpy setUp(dialog.browser.get(), &ModelBrowser::setUpModelRequested);
    QSignalSpy spy(dialog.browser.get(), &ModelBrowser::modelChosen);
    // Asking to set up a model closes the dialog too, but must not count as a choice.
    dialog.button("setUp").click();
    EXPECT_FALSE(setUp.isEmpty());
    EXPECT_EQ(chosen(spy), QList<ModelChoice>{});
    EXPECT_FALSE(dialog.browser->isVisible());
}

TEST(ModelBrowser, FiltersShowWhereTheyApplyAndFollowForgottenRefusals)
{
    Dialog dialog;
    // For prompts the speakers checkbox doesn't exist, while the zero-retention one exists and is
    // only hidden. That is why the two checks differ.
    dialog.open(std::nullopt, {Credential::openRouter}, Capability::prompts);
    EXPECT_EQ(dialog.checkBox("speakersOnly"), nullptr);
    EXPECT_FALSE(dialog.checkBox("zeroRetentionOnly")->isVisible()) << "the zero-retention list isn't known";

    dialog.open(std::nullopt);
    QCheckBox* speakers = dialog.checkBox("speakersOnly");
    ASSERT_NE(speakers, nullptr);
    EXPECT_TRUE(speakers->isVisible());
    EXPECT_EQ(speakers->toolTip(),
              "Show only the models known to tell speakers apart; a model whose abilities are unknown is left out");
    speakers->click();
    EXPECT_EQ(dialog.listed(), QStringList{"Whisper 1"});
    // Whisper is the only model known to tell speakers apart, so refusing it empties the table and
    // the message appears. Forgetting the refusal restores the row with the filter still on.
    dialog.refusals.remember(SpeechOption::diarize, kWhisper.model);
    EXPECT_EQ(dialog.child<QLabel>("message")->text(), "No model here is known to tell speakers apart.");
    dialog.refusals.forget(kWhisper.model);
    EXPECT_EQ(dialog.listed(), QStringList{"Whisper 1"});

    dialog.write(File::zeroRetention(Region::global), zeroRetentionList({kTwo.model}));
    // The catalog already exists from the first open(), so it is made again to read the
    // zero-retention list.
    dialog.catalog.make();
    dialog.open(std::nullopt);
    QCheckBox* zeroRetention = dialog.checkBox("zeroRetentionOnly");
    EXPECT_TRUE(zeroRetention->isVisible());
    zeroRetention->click();
    // Whisper isn't on the list. The speakers filter went with the previous dialog, or "Model 2"
    // wouldn't be listed either.
    EXPECT_EQ(dialog.listed(), QStringList{"Model 2"});
    EXPECT_EQ(dialog.child<QLabel>("footnote")->text(),
              "Prices are in US dollars per hour of audio. Zero retention: a provider serving the model on OpenRouter "
              "keeps no data.");
}

TEST(ModelBrowser, APickersBrowseRowOpensItAndItsChoiceBecomesThePickersAndRecent)
{
    Dialog dialog;
    // This test doesn't go through open(), so it makes the catalog itself.
    dialog.catalog.make();
    // The picker reads and writes this variable through the two lambdas in the options, so the
    // test can see its choice directly.
    std::optional<ModelChoice> selection = kTen;
    ModelPickerModel::Options options{Capability::transcription,
                                      {[&selection] { return selection; },
                                       [&selection](const std::optional<ModelChoice>& choice) { selection = choice; }},
                                      {},
                                      {},
                                      true};
    ModelPicker picker("Transcribe with", std::move(options), *dialog.catalog.catalog, dialog.settings,
                       [] { return false; }, dialog.services({Credential::openRouter}));
    picker.show();
    const int browse = picker.findText("Browse All Models…");
    picker.setCurrentIndex(browse);
    // Qt doesn't emit activated for an index set in code, so picking the row is completed by hand.
    Q_EMIT picker.activated(browse);

    auto* browser = picker.findChild<ModelBrowser*>();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->isVisible());
    EXPECT_EQ(browser->windowTitle(), "Transcription Models");
    EXPECT_EQ(browser->findChild<QPushButton*>("choose")->text(), "Choose");
    // The rows come only after the route check, and the table needs them before a row can be
    // selected.
    ASSERT_TRUE(spinUntil([browser] { return !browser->shown().rows.isEmpty(); }));
    EXPECT_EQ(browser->state().selection(), kTen);

    auto* table = browser->findChild<QTableView*>("table");
    // The first row is "Model 2", as there are no favourites to go before it.
    table->selectRow(0);
    EXPECT_EQ(browser->state().selection(), kTwo);
    QTest::keyClick(table, Qt::Key_Return);
    // The choice reaches the selection and the recent models at once, while the picker's own text
    // follows through the event loop and is waited for below.
    EXPECT_EQ(selection, kTwo);
    EXPECT_EQ(dialog.settings.recentModels().first(), kTwo);
    EXPECT_FALSE(browser->isVisible());
    EXPECT_TRUE(spinUntil([&picker] { return picker.currentText() == "Model 2 (OpenRouter)"; })) << picker.currentText().toStdString();
}

TEST(ModelBrowser, IsWalkedFromTheKeyboardInBothPalettes)
{
    // Installed before the dialog is built and walked.
    KeyboardAccess::install();
    Dialog dialog;
    ModelBrowser& browser = dialog.open(kWhisper);
    // An empty list means that the walk found no fault in either look; otherwise the comparison
    // prints what it found.
    EXPECT_EQ(faultsInBothLooks(browser, QStringLiteral("keyboard-model-browser")), QStringList());
}
