#include "SelfTests/Updates/UpdateDigestsChecks.h"

#include "Platform/FileError.h"
#include "Update/UpdateInstaller.h"

#include <QFile>

namespace pm {

namespace {

void writeDigestFixture(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(bytes) != bytes.size() || !file.flush())
        throw FileError(FileError::Operation::write, path, 0, file.errorString());
}

} // namespace

void UpdateDigestsChecks::checkDigests()
{
    SelfTest::SuiteRun::title(QStringLiteral("SHA-256"));
    writeDigestFixture(path(QStringLiteral("abc.txt")), QByteArrayLiteral("abc"));
    const QString abc = UpdateInstaller::sha256(path(QStringLiteral("abc.txt")));
    check(abc == QLatin1String("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"),
          QStringLiteral("the SHA-256 of \"abc\" is the standard one"), abc);

    // Three mebibytes and five bytes: four reads, the last of five bytes. The whole digest is
    // compared, so a hash of the first read alone can't pass.
    writeDigestFixture(path(QStringLiteral("large.bin")), QByteArray(3 * 1024 * 1024 + 5, 'a'));
    const QString large = UpdateInstaller::sha256(path(QStringLiteral("large.bin")));
    check(large == QLatin1String("aff2c7498aae939dfb2fb1dc6c0c83fa3708b069428e51338801af7f5dc2bf0f"),
          QStringLiteral("a file of several chunks is hashed"), large);
}

} // namespace pm
