/*
 * Checks that UUID text is read strictly and written in one form. Reading takes the bare
 * hyphenated form in either case, writing gives upper case, and whatever is written must read back
 * as the same id.
 */
#include "Foundation/UUIDText.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;

TEST(UUIDText, ReadsOnlyTheThirtySixCharacterFormInEitherCase)
{
    const QUuid id("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");
    // QUuid itself reads text in braces, as the line above does, so the parser has to turn such
    // text away. Several wrong rows are 36 characters long too, with a brace, misplaced hyphens or
    // a "G", so checking the length is not enough. U+0660 and U+FF10 are digits in Unicode but not
    // hexadecimal digits here.
    const struct {
        QString text;
        std::optional<QUuid> read;
    } cases[] = {
        {"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0", id},
        {"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", id},
        {"0f1E2d3C-4b5A-6978-8796-a5B4c3D2e1F0", id},
        {"00000000-0000-0000-0000-000000000000", QUuid()},
        {"{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}", std::nullopt},
        {"{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F", std::nullopt},
        {"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0\n", std::nullopt},
        {" 0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0", std::nullopt},
        {"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0 ", std::nullopt},
        {"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F", std::nullopt},
        {"0F1E2D3C4B5A697887960A5B4C3D2E1F0000", std::nullopt},
        {"0F1E2D3C-4B5A-69788-796-A5B4C3D2E1F0", std::nullopt},
        {"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1G0", std::nullopt},
        {QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F\u0660"), std::nullopt},
        {QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F\uFF10"), std::nullopt},
        {"urn:uuid:0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& each : cases)
        EXPECT_EQ(UUIDText::parse(each.text), each.read) << each.text.toStdString();
}

TEST(UUIDText, WritesUpperCaseWithoutBracesAndReadsItBack)
{
    // A null id is written out as zeros, not as empty text, and reads back as a null QUuid rather
    // than as nothing.
    const struct {
        QUuid id;
        QString text;
    } cases[] = {
        {QUuid("{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}"), "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"},
        {QUuid(), "00000000-0000-0000-0000-000000000000"},
        {QUuid("{ffffffff-ffff-ffff-ffff-ffffffffffff}"), "FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(UUIDText::text(each.id), each.text);
        EXPECT_EQ(UUIDText::parse(each.text), each.id) << each.text.toStdString();
    }
}
