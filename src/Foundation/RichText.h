#pragma once
// Styled text as word processors exchange it: paragraphs, each with its spacing, indents and tab
// stops, made of runs that share one font, colour and link. Owns nothing but its values; the
// RTF writer and reader work on it. A value; any thread.

#include <QList>
#include <QString>
#include <optional>

namespace pm {

struct RichText {
    struct Color {
        int red = 0;
        int green = 0;
        int blue = 0;
        bool operator==(const Color&) const = default;
    };

    struct Font {
        QString family;
        double pointSize = 12;
        bool fixedPitch = false;
        bool bold = false;
        bool italic = false;
        bool operator==(const Font&) const = default;
    };

    struct Run {
        QString text;
        Font font;
        bool strikeOut = false;
        std::optional<Color> color;
        // Empty: no link.
        QString link;
        bool operator==(const Run&) const = default;
    };

    // In points.
    struct ParagraphStyle {
        double spaceBefore = 0;
        double spaceAfter = 0;
        double firstLineIndent = 0;
        double headIndent = 0;
        QList<double> tabStops;
        bool operator==(const ParagraphStyle&) const = default;
    };

    // Its text ends with its line break, which the plain text keeps.
    struct Paragraph {
        QList<Run> runs;
        ParagraphStyle style;
        bool operator==(const Paragraph&) const = default;
    };

    QList<Paragraph> paragraphs;

    // Every run's text, each paragraph followed by a line feed.
    QString plainText() const;

    bool operator==(const RichText&) const = default;
};

} // namespace pm
