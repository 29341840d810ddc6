#pragma once
// The objects of the account-model section: settings on a throw-away defaults suite, secrets
// in memory, a fake gateway whose account view follows the purchase and revoked flags, a
// catalog that lists the account's transcription models from its cache, and the account model
// with every hook replaced by a recorder. Owns them all; the model goes first, so that its
// workers end before the answers they read, and the defaults suite's file last.
// Main thread; the gateway answers and the hooks run on the model's workers too.

#include "Account/ParleyminderAccountModel.h"
#include "App/AppSettings.h"
#include "Foundation/LockedValues.h"
#include "Models/MemorySecrets.h"
#include "Models/ModelCatalog.h"
#include "Network/MockTransport.h"
#include "SelfTests/Catalog/CatalogFlag.h"
#include "SelfTests/Models/ThrowAwayDefaults.h"

#include <QString>
#include <QUrl>
#include <memory>

namespace pm {

class UserDefaults;

class AccountModelScenario {
public:
    // The catalog's cache is the folder "account-model-cache" in the suite's folder. Throws
    // when its files can't be written.
    explicit AccountModelScenario(const QString& suiteFolder);
    ~AccountModelScenario();
    AccountModelScenario(const AccountModelScenario&) = delete;
    AccountModelScenario& operator=(const AccountModelScenario&) = delete;

    static const QString kTypedEmail;  // the fake gateway's address, spaced and partly in capitals
    static const QString kOtherEmail;

    int requestCount() const { return gateway->count(); }

    ThrowAwayDefaults defaults;
    std::shared_ptr<UserDefaults> suite;
    std::unique_ptr<AppSettings> settings;
    std::shared_ptr<MemorySecrets> secrets = std::make_shared<MemorySecrets>();
    CatalogFlag purchased;
    CatalogFlag revoked;
    // Set once Claude Code is no longer found.
    CatalogFlag claudeMissing;
    std::shared_ptr<MockTransport> gateway;
    std::unique_ptr<ModelCatalog> catalog;
    LockedValues<QUrl> opened;
    LockedValues<QString> shown;
    CatalogFlag inFront;
    std::unique_ptr<ParleyminderAccountModel> model;
};

} // namespace pm
