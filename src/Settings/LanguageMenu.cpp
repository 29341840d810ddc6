/*
 * Turns a stored list of language codes into a button title and a checkable menu, and each click
 * back into a new stored text. The button keeps no copy of the list: title, menu and click
 * handlers call m_read afresh, and edits go out through m_write. A click doesn't touch the title,
 * which is set only in update(). The items are rebuilt on aboutToShow, so their checks match the
 * text stored at that moment.
 */
#include "Settings/LanguageMenu.h"

#include "Foundation/NameOrder.h"
#include "Foundation/Trimming.h"

#include <QLocale>
#include <QMenu>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <algorithm>

namespace pm {

const QStringList& LanguageMenu::offered()
{
    static const QStringList codes = {
        QStringLiteral("ar-SA"), QStringLiteral("de-DE"), QStringLiteral("en-GB"), QStringLiteral("en-US"),
        QStringLiteral("es-ES"), QStringLiteral("es-MX"), QStringLiteral("fr-FR"), QStringLiteral("hi-IN"),
        QStringLiteral("it-IT"), QStringLiteral("ja-JP"), QStringLiteral("ko-KR"), QStringLiteral("nl-NL"),
        QStringLiteral("pl-PL"), QStringLiteral("pt-BR"), QStringLiteral("pt-PT"), QStringLiteral("ru-RU"),
        QStringLiteral("sv-SE"), QStringLiteral("tr-TR"), QStringLiteral("uk-UA"), QStringLiteral("zh-CN"),
    };
    return codes;
}

QStringList LanguageMenu::codes(const QString& stored)
{
    QStringList result;
    for (const QStringView piece : QStringView(stored).split(QLatin1Char(','))) {
        QString code = Trimming::trimmedOfSpacesAndTabs(piece);
        if (!code.isEmpty())
            result.append(std::move(code));
    }
    return result;
}

QString LanguageMenu::name(const QString& code)
{
    // Qt 6.4 names languages in English only; a code it doesn't know reads as the C locale.
    const QLocale locale(code);
    if (locale.language() == QLocale::C)
        return code;
    QString text = QLocale::languageToString(locale.language());
    if (locale.territory() != QLocale::AnyTerritory)
        text += QStringLiteral(" (") + QLocale::territoryToString(locale.territory()) + QLatin1Char(')');
    // An empty string has no first character to write to, hence the check.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

QString LanguageMenu::summary(const QString& stored)
{
    const QStringList chosen = codes(stored);
    if (chosen.isEmpty())
        return tr("Automatic");
    QStringList names;
    for (const QString& code : chosen)
        names.append(name(code));
    return names.join(QStringLiteral(", "));
}

QStringList LanguageMenu::choices(const QString& stored)
{
    QStringList result = offered();
    for (const QString& code : codes(stored)) {
        // Checking against the growing result also drops repeats: an unoffered code stored twice
        // is listed once.
        if (!result.contains(code))
            result.append(code);
    }
    // Sorted by the shown name, not the code. Being stable, the sort leaves codes with equal names
    // in their earlier order, offered ones first.
    std::stable_sort(result.begin(), result.end(),
                     [](const QString& a, const QString& b) { return NameOrder::compare(name(a), name(b)) < 0; });
    return result;
}

QString LanguageMenu::toggling(const QString& code, const QString& stored)
{
    QStringList chosen = codes(stored);
    // With "de-DE, fr-FR" stored, toggling de-DE gives "fr-FR" and toggling it again gives "fr-FR,
    // de-DE". Removing the last code gives an empty text, which reads as Automatic.
    if (!chosen.removeOne(code))
        chosen.append(code);
    return chosen.join(QStringLiteral(", "));
}

LanguageMenu::LanguageMenu(std::function<QString()> read, std::function<void(const QString&)> write, QWidget* parent)
    : QToolButton(parent)
    , m_read(std::move(read))
    , m_write(std::move(write))
    , m_menu(new QMenu(this))
{
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setMenu(m_menu);
    connect(m_menu, &QMenu::aboutToShow, this, &LanguageMenu::rebuiltMenu);
    update();
}

QSize LanguageMenu::sizeHint() const
{
    return QToolButton::sizeHint() + QSize(arrowWidth(), 0);
}

int LanguageMenu::arrowWidth() const
{
    return style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, this);
}

void LanguageMenu::paintEvent(QPaintEvent*)
{
    // The style would draw the arrow inside the title's rectangle, over its last letters: the
    // title keeps to the left of the arrow's own room.
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // Without this flag the style leaves out its own menu arrow; the one below replaces it.
    option.features &= ~QStyleOptionToolButton::HasMenu;
    // Copied before the text is cleared: the frame is drawn from option without a title, the title
    // from label alone, so it isn't painted twice.
    QStyleOptionToolButton label = option;
    option.text.clear();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    const int arrow = menu() ? arrowWidth() : 0;
    label.rect.setRight(label.rect.right() - arrow);
    painter.drawControl(QStyle::CE_ToolButtonLabel, label);
    if (arrow) {
        QStyleOption indicator = option;
        // In a button 100 wide with an arrow room of 12, the label ends at 87 and the arrow fills
        // 88 to 95, leaving 4 pixels free at the right edge.
        indicator.rect = QRect(label.rect.right() + 1, 0, arrow - 4, height());
        painter.drawPrimitive(QStyle::PE_IndicatorArrowDown, indicator);
    }
}

void LanguageMenu::update()
{
    setText(summary(m_read()));
}

QMenu* LanguageMenu::rebuiltMenu()
{
    m_menu->clear();
    const QString stored = m_read();
    const QStringList chosen = codes(stored);
    QAction* automatic = m_menu->addAction(tr("Automatic"));
    automatic->setCheckable(true);
    automatic->setChecked(chosen.isEmpty());
    // The stored text is read again at the click; when it already holds no codes, nothing is
    // written.
    connect(automatic, &QAction::triggered, this, [this] {
        if (!codes(m_read()).isEmpty())
            m_write(QString());
    });
    m_menu->addSeparator();
    for (const QString& code : choices(stored)) {
        QAction* item = m_menu->addAction(name(code));
        item->setCheckable(true);
        item->setChecked(chosen.contains(code));
        // Toggles against the text stored at the click, not the one read when the menu was built,
        // so a change made in between is kept.
        connect(item, &QAction::triggered, this, [this, code] { m_write(toggling(code, m_read())); });
    }
    return m_menu;
}

} // namespace pm
