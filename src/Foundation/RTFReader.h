#pragma once
// Reads the text of an RTF document: what a reader would see, without its formatting. Takes
// any bytes (a damaged document gives what could be read); destinations that hold no text of
// the document (font and colour tables, link targets, pictures, "\*" groups) are skipped.
// Stateless; any thread.

#include <QByteArray>
#include <QString>

namespace pm::RTFReader {

// Paragraph and line ends become line feeds, tabs tabs; "\uN" and "\'hh" (Windows-1252) give
// their characters, with the fallback characters that follow "\uN" skipped.
QString plainText(const QByteArray& rtf);

} // namespace pm::RTFReader
