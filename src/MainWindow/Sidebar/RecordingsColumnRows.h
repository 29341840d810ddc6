#pragma once
// The sidebar's rows, made from values alone: the library's items, the search's matches, the
// import and notice rows, today and the locale (with the days' titles made before for them),
// and how they differ from the rows shown. A long list's rows are made off the main thread, so
// that a rebuild holds it only for the rows that come, go or change. Any thread.

#include "MainWindow/Sidebar/RecordingsListModel.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>
#include <optional>
#include <stop_token>

namespace pm {

struct RecordingsColumnRows {
    struct Inputs {
        QList<RecordingLibrary::Item> items;
        std::optional<QSet<QString>> matches;   // none: no search
        bool importing = false;
        std::optional<RecordingsListModel::Row> notice;
        QDate today;
        QLocale locale;
        QHash<QDate, QString> dayTitles;          // made for today in the locale
        QList<RecordingsListModel::Row> shown;    // every row of the list now
    };

    // Every row, the fixed ones first, and what changes from the rows shown.
    QList<RecordingsListModel::Row> rows;
    RecordingsListModel::Change change;
    QDate today;
    QLocale locale;
    QHash<QDate, QString> dayTitles;

    // Gives up early, with no rows, once the token asks it to stop.
    static RecordingsColumnRows make(const Inputs& inputs, const std::stop_token& token = {});
};

} // namespace pm
