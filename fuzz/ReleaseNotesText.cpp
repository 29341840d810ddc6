// Release notes as a feed may carry them: any text fills a document whose remaining links are
// all http, https or mailto, and a text with anything but white space never shows as empty.

#include "FuzzCheck.h"
#include "UI/InlineMarkdown.h"
#include "Update/ReleaseNotes.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTextBlock>
#include <QTextDocument>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Text documents measure with the GUI's fonts; nothing is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static const std::unique_ptr<QGuiApplication> application = std::make_unique<QGuiApplication>(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using pm::fuzz::check;
    const QString notes = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument document;
    pm::ReleaseNotes::fill(document, notes, QGuiApplication::palette());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto piece = block.begin(); !piece.atEnd(); ++piece) {
            const QTextCharFormat format = piece.fragment().charFormat();
            check(!format.isAnchor() || pm::InlineMarkdown::isOpenable(QUrl(format.anchorHref())),
                  "only web and mail links stay links");
        }
    }
    check(notes.trimmed().isEmpty() || !document.isEmpty(), "notes never show as nothing");
    return 0;
}
