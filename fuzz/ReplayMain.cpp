// Replays a fuzz target's corpus without libFuzzer: every file of the folders given, in name
// order, goes once to LLVMFuzzerTestOneInput. A "*.hex" file holds its input as hex digits
// (white space and "#" comment lines ignored), so binary inputs stay readable in the tree.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

std::optional<QByteArray> fromHex(const QByteArray& text)
{
    QByteArray digits;
    for (const QByteArray& line : text.split('\n')) {
        if (line.trimmed().startsWith('#'))
            continue;
        for (const char c : line) {
            if (std::isxdigit(static_cast<unsigned char>(c)))
                digits.append(c);
            else if (!std::isspace(static_cast<unsigned char>(c)))
                return std::nullopt;
        }
    }
    if (digits.size() % 2 != 0)
        return std::nullopt;
    return QByteArray::fromHex(digits);
}

std::optional<QByteArray> input(const QFileInfo& file)
{
    QFile in(file.filePath());
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = in.readAll();
    return file.suffix() == QLatin1String("hex") ? fromHex(bytes) : std::optional(bytes);
}

} // namespace

int main(int argc, char** argv)
{
    // Targets that touch files work below the temporary folder, which the test's
    // environment names but doesn't make.
    QDir().mkpath(QDir::tempPath());
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const QDir folder(QString::fromLocal8Bit(argv[i]));
        for (const QFileInfo& file : folder.entryInfoList(QDir::Files, QDir::Name)) {
            const std::optional<QByteArray> bytes = input(file);
            if (!bytes) {
                std::fprintf(stderr, "unreadable input %s\n", qPrintable(file.filePath()));
                return 1;
            }
            std::printf("%s\n", qPrintable(file.fileName()));
            std::fflush(stdout);
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes->constData()), size_t(bytes->size()));
            ++replayed;
        }
    }
    if (replayed == 0) {
        std::fprintf(stderr, "no inputs to replay\n");
        return 1;
    }
    std::printf("%d inputs replayed\n", replayed);
    return 0;
}
