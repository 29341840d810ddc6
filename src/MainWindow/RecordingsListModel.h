#pragma once
// The rows of the sidebar's list, top to bottom: the recorder row, the header with the search
// field, the import in progress, each day's title and recordings, and the notice. Only the
// recorder and recording rows can be selected. Keeps one RowHover per row identity (the
// recorder, each recording's path) for as long as that row is listed. Owns its rows and
// hovers; main thread only.

#include "Library/RecordingLibrary.h"
#include "MainWindow/MainWindowSelection.h"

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

    explicit RecordingsListModel(QObject* parent = nullptr);
    ~RecordingsListModel() override;

    // Replaces the rows below the fixed ones: rows that stay keep their place (and their
    // widgets and selection), others are removed or inserted.
    void setRows(QList<Row> rows);
    // Adds rows below the last one: the rest of a long list handed over in slices.
    void appendRows(const QList<Row>& rows);
    // Gives the rows of these recordings their new contents (same paths, same order).
    void updateRecordings(const QList<RecordingLibrary::Item>& recordings);
    const Row& row(int index) const { return m_rows.at(index); }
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
    void dropHovers(const QStringList& removed);
    // Finds the recording rows from `first` down again, after rows there came or went.
    void reindexFrom(int first);

    QList<Row> m_rows;
    // The first row of each listed recording: the durations of thousands come in a dozen at a time.
    QHash<QString, int> m_rowOfRecording;
    RowHover* m_recorderHover = nullptr;
    // Only rows hovered or painted ask: thousands of rows arrive at once.
    mutable QHash<QString, RowHover*> m_hovers;
};

} // namespace pm
