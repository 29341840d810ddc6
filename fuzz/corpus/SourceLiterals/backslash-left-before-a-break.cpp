tr("\\

");
tr("next")
