#pragma once
// The rows of the sidebar's list, top to bottom: the recorder row, the header with the search
// field, the import in progress, each day's title and recordings, and the notice. Only the
// recorder and recording rows can be selected. Keeps one RowHover per row identity (the
// recorder, each recording's path) for as long as that row is listed. Owns its rows and
// hovers; main thread only.

#include "Library/RecordingLibrary.h"
#include "MainWindow/State/MainWindowSelection.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QStringList>
#include <optional>

namespace pm {

class RowHover;

class RecordingsListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum class Kind { recorder, header, importing, day, recording, notice };

    struct Row {
        Kind kind = Kind::recorder;
        QString text;                        // day, notice: the title
        QString detail;                      // notice: the message
        RecordingLibrary::Item recording;    // recording only
        bool operator==(const Row&) const = default;
        // The same row, perhaps with other contents.
        bool isSameRow(const Row& other) const;
    };

    // The recorder row and the header, which stay first for the model's lifetime.
    static constexpr int kFixedRows = 2;

    // How new rows differ from those shown: from `first` on, `removed` rows give way to
    // `inserted` new ones; the rows that stay (before and after) whose contents changed, by
    // their new index; and the first row of each recording among the new rows. Made where the
    // rows are made, off the main thread for a long list.
    struct Change {
        int first = kFixedRows;
        int removed = 0;
        int inserted = 0;
        QList<int> refreshed;
        QHash<QString, int> rowOfRecording;
    };

    // The fixed rows, which every list of all rows starts with.
    static QList<Row> fixedRows();
    // From all the rows shown to all the new ones. Any thread.
    static Change difference(const QList<Row>& shown, const QList<Row>& rows);

    explicit RecordingsListModel(QObject* parent = nullptr);
    ~RecordingsListModel() override;

    // Replaces the rows below the fixed ones: rows that stay keep their place (and their
    // widgets and selection), others are removed or inserted.
    void setRows(QList<Row> rows);
    // Replaces all the rows with `rows` as `change` says, made against the rows shown at
    // `revision()`; touches only the rows that come, go or change.
    void apply(QList<Row> rows, Change change);
    // Counts the changes that made rows come or go: a change made against other rows doesn't apply.
    quint64 revision() const { return m_revision; }
    // Gives the rows of these recordings their new contents (same paths, same order).
    void updateRecordings(const QList<RecordingLibrary::Item>& recordings);
    // The row as shown, with the contents it was last given.
    const Row& row(int index) const;
    // The rows as made or given by apply and setRows, for making the next ones. While these are
    // shared, contents given to them are kept apart (row() shows them): changing one in place
    // would copy them all. The next rows made must bring those contents again.
    const QList<Row>& rows() const { return m_rows; }
    std::optional<int> rowOf(const MainWindowSelection& selection) const;
    std::optional<MainWindowSelection> selection(int row) const;

    RowHover& recorderHover() const { return *m_recorderHover; }
    // Whether the recording (a standardized path) has a row.
    bool lists(const QString& recording) const { return m_rowOfRecording.contains(recording); }
    // The recording's hover, made on first use; none for a path not listed.
    RowHover* hover(const QString& recording) const;
    // The hover of the row at the index; none for rows without one.
    RowHover* hover(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // The hovers of recordings removed for good go; one moved to another day keeps its own.
    void dropHovers();
    int shownCount() const;

    QList<Row> m_rows;
    // The rows of m_rows that apply has removed from the view's sight while it puts the new
    // ones in their place.
    struct Hidden {
        int first = 0;
        int count = 0;
    };
    Hidden m_hidden;
    // Rows given new contents while m_rows was shared, by index; gone with the next rows.
    QHash<int, Row> m_changed;
    quint64 m_revision = 0;
    // The first row of each listed recording: the durations of thousands come in a dozen at a time.
    QHash<QString, int> m_rowOfRecording;
    RowHover* m_recorderHover = nullptr;
    // Only rows hovered or painted ask: thousands of rows arrive at once.
    mutable QHash<QString, RowHover*> m_hovers;
};

} // namespace pm
