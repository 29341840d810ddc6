/*
 * Writes, replaces and removes one item in the real keyring through KeychainPassword, each step
 * building on the one before.
 */
#include "SelfTests/Transcription/TranscriptionKeyringChecks.h"

#include "Platform/Secrets/KeychainPassword.h"
#include "Platform/Secrets/SecretService.h"
#include "SelfTests/Frame/SelfTestOutput.h"

namespace pm {

void TranscriptionKeyringChecks::checkKeychain()
{
    // Without the service there is nothing to test, so the section ends without counting a
    // failure.
    if (!SecretService::isRunning()) {
        SelfTest::print(QStringLiteral("  skipped: no keyring on the session bus"));
        return;
    }
    // A service of its own: the keys the application keeps are never touched.
    const KeychainPassword item(QStringLiteral("com.northwick.murmurcastle.self-test"), QStringLiteral("GEMINI_API_KEY"),
                                QStringLiteral("Parleyminder"));
    // Clears what an interrupted run may have left, so the first check starts from nothing.
    item.write(std::nullopt);
    check(!item.exists() && !item.read(), QStringLiteral("no test item to begin with"));
    item.write(QStringLiteral("  pine-crate-4 \n"));
    check(item.exists() && item.read() == QLatin1String("pine-crate-4"),
           QStringLiteral("saved in the login keyring, read back trimmed"));
    item.write(QStringLiteral("pine-crate-7"));
    check(item.read() == QLatin1String("pine-crate-7"), QStringLiteral("saving again replaces it"));
    // Besides being tested, this removes the item from the user's keyring.
    item.write(QString());
    check(!item.exists() && !item.read(), QStringLiteral("saving an empty key removes it"));
}

} // namespace pm
