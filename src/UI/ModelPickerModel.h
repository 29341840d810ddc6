#pragma once
// What a model picker shows and does: its sections of recommended, favourite and recently used
// models, the rows of its menu, the row shown as selected, and what choosing a row changes.
// Computed afresh from the catalog, the settings and the account's state on every call; it keeps
// no copy of them. Main thread.

#include "Models/Capability.h"
#include "Models/ModelChoice.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace pm {

class AppSettings;
class ModelCatalog;

class ModelPickerModel : public QObject {
    Q_OBJECT

public:
    // The chosen model as the host keeps it; nil stands for the host's default model.
    struct Selection {
        std::function<std::optional<ModelChoice>()> get;
        std::function<void(const std::optional<ModelChoice>&)> set;

        // Over a choice that is never nil: writing nil is ignored.
        static Selection required(std::function<ModelChoice()> get, std::function<void(const ModelChoice&)> set);
    };

    struct Item {
        enum class Kind { defaultModel, model, browse };
        Kind kind = Kind::browse;
        ModelChoice choice;  // model
        int section = 0;     // model: the index of its section
        bool operator==(const Item&) const = default;
    };

    struct MenuSection {
        std::optional<QString> title;
        QList<ModelChoice> choices;
        bool operator==(const MenuSection&) const = default;
    };

    // One line of the menu, top to bottom.
    struct Row {
        enum class Kind { item, header, separator };
        Kind kind = Kind::item;
        QString text;
        Item item;  // item
        bool operator==(const Row&) const = default;
    };

    // What the built-in browser is opened with.
    struct BrowserRequest {
        Capability capability = Capability::transcription;
        std::optional<ModelChoice> current;
        QString title;
        QString chooseTitle;
    };

    struct Options {
        Capability capability = Capability::transcription;
        Selection selection;
        // Empty: no default row. Asked on every redraw, as its label follows the settings.
        std::function<QString()> defaultTitle;
        // Empty: the browse row opens the built-in browser.
        std::function<void()> browse;
        bool refreshesOnAppear = true;
    };

    ModelPickerModel(Options options, ModelCatalog& catalog, AppSettings& settings, std::function<bool()> signedIn,
                     QObject* parent = nullptr);

    Capability capability() const { return m_options.capability; }
    std::optional<ModelChoice> selection() const { return m_options.selection.get(); }

    QList<MenuSection> sections() const;
    QList<Row> rows(const QList<MenuSection>& sections) const;
    Item currentItem(const QList<MenuSection>& sections) const;
    void choose(const Item& item);
    // The built-in browser's choice: exactly like choosing the model's row.
    void chooseFromBrowser(const ModelChoice& choice);
    BrowserRequest browserRequest() const;

    // The picker, or (when it doesn't refresh on appearing) its browser, came on screen.
    void appeared();
    void browserAppeared();

Q_SIGNALS:
    void browserRequested(const pm::ModelPickerModel::BrowserRequest& request);
    // The selection was written.
    void selectionChanged();

private:
    void refreshCatalog();

    Options m_options;
    ModelCatalog& m_catalog;
    AppSettings& m_settings;
    std::function<bool()> m_signedIn;
};

} // namespace pm
