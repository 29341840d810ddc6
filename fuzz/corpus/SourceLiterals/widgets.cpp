void f(QLabel* label, QMenu& menu)
{
    label->setText("Recorded");
    // label->setText("Commented");
    label->setToolTip(QStringLiteral("Hint \u2026 \x41\101"));
    menu.addAction(tr("Recorded %1 calls").arg(3));
    auto t = QCoreApplication::translate("Ctx", "two " "parts\n");
    auto r = tr(R"(raw)");
    auto u = tr("never closes
