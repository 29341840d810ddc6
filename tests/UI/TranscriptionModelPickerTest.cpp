/*
 * Drives the model picker of one recording through its rows, as a user would, and checks the
 * choice, the settings and the text it shows. ShownPicker sets up a catalog, a default model and a
 * favorite before it builds the picker, so the first rows already reflect them. Changes made in
 * the choice or the settings reach the rows through posted events, which a test has to send before
 * it reads them.
 */
#include "UI/TranscriptionModelPicker.h"

#include "App/AppSettings.h"
#include "App/AppSettingsTestSupport.h"
#include "Models/CatalogFixture.h"
#include "ModelChoices.h"
#include "Support/QtPrinters.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;
using File = ModelCatalogStore::File;

namespace {

struct ShownPicker {
    OfflineCatalog catalog;
    AppSettings settings{freshSuite()};
    TranscriptionModelChoice choice;
    // Declared last, so it is destroyed before the choice, the settings and the catalog it was
    // built over.
    std::unique_ptr<TranscriptionModelPicker> picker;

    explicit ShownPicker(std::function<void()> browse = {})
    {
        catalog.write(File::models(OpenRouterAPI::ModelList::transcription, OpenRouterAPI::Region::global),
                      list({listEntry(kVoxtral.model, "Mistral: Voxtral Mini Transcribe")}));
        catalog.make();
        // The settings' model names the default row, and the favorite gives the list a second
        // model to choose.
        settings.setTranscriptionModel(kGemini);
        settings.setFavoriteModels({kVoxtral});
        picker = std::make_unique<TranscriptionModelPicker>(choice, settings, std::move(browse), *catalog.catalog,
                                                            [] { return false; });
        picker->show();
    }

    int indexOf(const QString& text) const { return picker->findText(text, Qt::MatchExactly); }
    bool enabled(int index) const
    {
        // The qualified call gets the combo box's item model, whatever the picker's class declares
        // under that name. The index must be that of a real row, since item() returns null for -1.
        return qobject_cast<QStandardItemModel*>(picker->QComboBox::model())->item(index)->isEnabled();
    }
    void activate(const QString& text)
    {
        const int index = indexOf(text);
        ASSERT_GE(index, 0) << text.toStdString();
        // Setting the index in code doesn't send activated, which Qt keeps for a choice by the
        // user, so it is sent by hand. The row changes first, as it does when a user picks one.
        picker->setCurrentIndex(index);
        Q_EMIT picker->activated(index);
    }
};

const QString kDefaultRow = QStringLiteral("Default: Gemini 3.5 Transcribe (Google Gemini)");
// The catalog lists this model as "Mistral: Voxtral Mini Transcribe"; the row drops the maker and
// adds the route.
const QString kVoxtralRow = QStringLiteral("Voxtral Mini Transcribe (OpenRouter)");

} // namespace

TEST(TranscriptionModelPicker, ShowsHeadersDisabledAndASeparatorBeforeBrowsing)
{
    ShownPicker shown;
    QComboBox& picker = *shown.picker;
    EXPECT_EQ(shown.picker->title(), "Transcribe with");
    EXPECT_EQ(picker.toolTip(), "The model that transcribes this recording, for it alone; the default is the one "
                                "chosen in Settings → Transcription");
    EXPECT_EQ(picker.currentText(), kDefaultRow);
    EXPECT_FALSE(shown.enabled(shown.indexOf("Recommended")));
    EXPECT_FALSE(shown.enabled(shown.indexOf("Favorites")));
    EXPECT_TRUE(shown.enabled(shown.indexOf(kVoxtralRow)));
    const int browse = shown.indexOf("Browse All Models…");
    // Browsing is the last row. The test stops here if it isn't found, because the next line looks
    // at the row before it.
    ASSERT_EQ(browse, picker.count() - 1);
    // Qt marks a combo box's separator with this word in the accessible description.
    EXPECT_EQ(picker.itemData(browse - 1, Qt::AccessibleDescriptionRole).toString(), "separator");
}

TEST(TranscriptionModelPicker, ChoosingRowsChangesTheChoiceAndBrowsingDoesNot)
{
    // Declared before the picker, whose callback holds a reference to it.
    int browsed = 0;
    ShownPicker shown([&browsed] { ++browsed; });
    shown.activate(kVoxtralRow);
    EXPECT_EQ(shown.choice.model(), kVoxtral);
    EXPECT_EQ(shown.settings.recentModels().first(), kVoxtral);
    EXPECT_EQ(shown.picker->currentText(), kVoxtralRow);

    shown.activate("Browse All Models…");
    EXPECT_EQ(browsed, 1);
    EXPECT_EQ(shown.choice.model(), kVoxtral);
    // Activating the browse row made it the current one, so the picker has to go back to the
    // chosen model's row by itself.
    EXPECT_EQ(shown.picker->currentText(), kVoxtralRow);

    shown.activate(kDefaultRow);
    // The default row clears the choice and doesn't store the settings' model, so the recording
    // goes on following the settings.
    EXPECT_EQ(shown.choice.model(), std::nullopt);
    EXPECT_EQ(shown.picker->currentText(), kDefaultRow);
}

TEST(TranscriptionModelPicker, FollowsAFailureAndTheSettingsModel)
{
    ShownPicker shown;
    AppModel::TranscriptionState failed;
    failed.kind = AppModel::TranscriptionState::Kind::failed;
    failed.model = kVoxtral;
    shown.choice.follow(failed);
    // The picker catches up with the choice when posted events are delivered; read earlier, the
    // text could still be the default's.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(shown.picker->currentText(), kVoxtralRow);

    shown.settings.setTranscriptionModel(kVoxtral);
    QCoreApplication::sendPostedEvents();
    // Row 0 takes its name from the settings, whatever is chosen for the recording: here it
    // becomes "Default: Voxtral Mini Transcribe (OpenRouter)".
    EXPECT_EQ(shown.picker->itemText(0), "Default: " + kVoxtralRow);
}

TEST(TranscriptionModelPicker, ANameThatDoesntFitIsCutAtItsEndAndShownWholeOnHover)
{
    ShownPicker shown;
    TranscriptionModelPicker& picker = *shown.picker;
    ASSERT_EQ(picker.currentText(), kDefaultRow);
    // The size hint leaves room for the whole row, so this is the uncut case to compare with.
    picker.resize(picker.sizeHint());
    EXPECT_EQ(picker.shownText(), kDefaultRow);
    EXPECT_EQ(picker.hoverText(), picker.toolTip()) << "a whole name needs no repeating";

    ASSERT_LT(picker.minimumSizeHint().width(), picker.sizeHint().width()) << "a layout may make it narrower";
    picker.resize(picker.minimumSizeHint());
    const QString cut = picker.shownText();
    // 0x2026 is the ellipsis, a single character. Chopping it off must leave the beginning of the
    // full name, which shows that the cut was made at the end and not in the middle.
    ASSERT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
    EXPECT_TRUE(kDefaultRow.startsWith(cut.chopped(1))) << cut.toStdString();
    EXPECT_EQ(picker.hoverText(), kDefaultRow + "\n" + picker.toolTip());
}
