/*
 * Builds a dialog of centred labels from the constants in AppInfo and a revision passed in by the
 * caller. credits decides whether there is a revision line, and the constructor adds that label
 * only when it returns text. present is the way to open a panel that frees itself; one made
 * directly follows the usual ownership by its parent.
 */
#include "UI/AboutPanel.h"

#include "Core/AppInfo.h"
#include "UI/CaptionText.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

namespace pm {

AboutPanel::AboutPanel(const QString& gitRef, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("About Parleyminder"));
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(QString::fromUtf8(AppInfo::kName), this);
    QFont nameFont = name->font();
    nameFont.setBold(true);
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.4);
    name->setFont(nameFont);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    //: %1 is the version, %2 the build number.
    auto* version = new QLabel(tr("Version %1 (%2)").arg(QString::fromUtf8(AppInfo::kVersion),
                                                          QString::fromUtf8(AppInfo::kBuild)),
                               this);
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);
    if (const std::optional<QString> text = credits(gitRef)) {
        auto* built = new QLabel(*text, this);
        built->setObjectName(QStringLiteral("credits"));
        built->setAlignment(Qt::AlignCenter);
        CaptionText::style(built);
        layout->addWidget(built);
    }
}

std::optional<QString> AboutPanel::credits(const QString& gitRef)
{
    if (gitRef.isEmpty())
        return std::nullopt;
    //: %1 is the revision the program was built from.
    return tr("Built from %1").arg(gitRef);
}

AboutPanel* AboutPanel::present(const QString& gitRef)
{
    // Without a parent nothing else would delete the panel, so closing it has to. The returned
    // pointer is dangling once that has happened.
    auto* panel = new AboutPanel(gitRef);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->show();
    return panel;
}

} // namespace pm
