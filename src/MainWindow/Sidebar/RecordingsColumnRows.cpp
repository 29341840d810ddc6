/*
 * Filters the items by the search's matches, groups them by day and flattens the groups into title
 * and recording rows. The import row goes above them and the notice below, and the finished list
 * is then compared with the shown one.
 */
#include "MainWindow/Sidebar/RecordingsColumnRows.h"

#include "MainWindow/Sidebar/RecordingsColumn.h"

namespace pm {

RecordingsColumnRows RecordingsColumnRows::make(const Inputs& inputs, const std::stop_token& token)
{
    using Kind = RecordingsListModel::Kind;
    RecordingsColumnRows made{RecordingsListModel::fixedRows(), {}, inputs.today, inputs.locale, inputs.dayTitles};
    if (inputs.importing)
        made.rows.append({Kind::importing, {}, {}, {}});
    QList<RecordingLibrary::Item> listed;
    // An empty set of matches lists nothing; no set lists everything.
    if (inputs.matches) {
        for (const RecordingLibrary::Item& item : inputs.items) {
            if (inputs.matches->contains(item.url))
                listed.append(item);
        }
    } else {
        listed = inputs.items;
    }
    // Formatting a date takes long, and a long list spans hundreds of days.
    for (RecordingsColumn::Day& day : RecordingsColumn::days(listed)) {
        // This result lacks even the fixed rows, so it can't stand for an empty list.
        if (token.stop_requested())
            return {};
        // A new day gets a null title here, filled in below and kept for later builds.
        QString& dayTitle = made.dayTitles[day.start];
        if (dayTitle.isNull())
            dayTitle = RecordingsColumn::title(day.start, inputs.today, inputs.locale);
        made.rows.append({Kind::day, dayTitle, {}, {}});
        for (RecordingLibrary::Item& recording : day.recordings)
            made.rows.append({Kind::recording, {}, {}, std::move(recording)});
    }
    if (inputs.notice)
        made.rows.append(*inputs.notice);
    // Needs every row in place: dropping A from recorder, header, day, A, B gives first 3, removed
    // 1, inserted 0.
    made.change = RecordingsListModel::difference(inputs.shown, made.rows);
    return made;
}

} // namespace pm
