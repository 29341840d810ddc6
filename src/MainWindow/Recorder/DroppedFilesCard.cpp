/*
 * Shows the dropped files that wait for transcription, with a countdown and buttons to start at
 * once or forget them. The view model runs values() on the files, the start date, the clock and
 * the home folder, and its bindings carry the results to the file list, the card's visibility and
 * the countdown label. It computes again when the files or the start date change and on each tick
 * of the timer. The buttons change only the shared DroppedAudioFiles, and the card follows through
 * its signals.
 */
#include "MainWindow/Recorder/DroppedFilesCard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace pm {

namespace {

constexpr int kIconSize = 16;

QWidget* fileRow(const DroppedFilesCard::File& file, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* icon = new QLabel(row);
    icon->setPixmap(QFileIconProvider().icon(QFileInfo(file.path)).pixmap(kIconSize, kIconSize));
    auto* name = new QLabel(file.name, row);
    // A file name may contain "<" or "&", which must show as they are.
    name->setTextFormat(Qt::PlainText);
    layout->addWidget(icon);
    layout->addWidget(name, 1);
    row->setToolTip(file.help);
    return row;
}

} // namespace

DroppedFilesCard::DroppedFilesCard(DroppedAudioFiles& dropped, QWidget* parent)
    : QFrame(parent)
    , m_dropped(dropped)
    , m_viewModel([this] {
        return values(m_dropped.files(), m_dropped.startDate(), m_dropped.clock().now(), QDir::homePath());
    })
{
    setObjectName(QStringLiteral("DroppedFilesCard"));
    // The selector matches the object name set above, which keeps the background and the round
    // corners off the child widgets; the two names must stay the same.
    setStyleSheet(QStringLiteral("#DroppedFilesCard { border-radius: 10px; background: rgba(128, 128, 128, 0.1); }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    auto* heading = new QLabel(tr("Waiting to be transcribed"), this);
    QFont headline = heading->font();
    headline.setBold(true);
    heading->setFont(headline);
    layout->addWidget(heading);
    auto* files = new QWidget(this);
    m_fileList = new QVBoxLayout(files);
    m_fileList->setContentsMargins(0, 0, 0, 0);
    m_fileList->setSpacing(6);
    layout->addWidget(files);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    layout->addWidget(divider);
    m_countdown = new QLabel(this);
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Digits of equal width keep the text from shifting as the seconds change.
    m_countdown->setFont(digits);
    layout->addWidget(m_countdown);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* forget = new QPushButton(tr("Don't Transcribe"), this);
    forget->setToolTip(tr("Forget these files: nothing is added to your recordings"));
    auto* now = new QPushButton(tr("Transcribe Now"), this);
    now->setToolTip(tr("Start transcribing now, without waiting"));
    now->setDefault(true);
    buttons->addWidget(forget);
    buttons->addWidget(now);
    layout->addLayout(buttons);
    connect(forget, &QPushButton::clicked, this, [this] { m_dropped.cancel(); });
    connect(now, &QPushButton::clicked, this, [this] { m_dropped.transcribeNow(); });
    // Made before the bindings, because the visibility handler uses it without a null check.
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    // Each second computes the countdown again.
    connect(m_timer, &QTimer::timeout, &m_viewModel, &ViewModelBase::update);
    m_viewModel.follow(&m_dropped, &DroppedAudioFiles::filesChanged);
    m_viewModel.follow(&m_dropped, &DroppedAudioFiles::startDateChanged);
    m_viewModel.bind(this, &Values::files, [this](const QList<File>& files) { showFiles(files); });
    // A hidden card needs no ticks; the two signals followed above are what can show it again.
    m_viewModel.bind(this, &Values::visible, [this](bool visible) {
        setVisible(visible);
        if (visible)
            m_timer->start();
        else
            m_timer->stop();
    });
    m_viewModel.bind(m_countdown, &Values::countdown, [this](const QString& text) { m_countdown->setText(text); });
}

void DroppedFilesCard::showFiles(const QList<File>& files)
{
    // takeAt() only takes the item out of the layout: the row's widget still belongs to its parent
    // and would stay on screen, so both are deleted.
    while (QLayoutItem* item = m_fileList->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const File& file : files)
        m_fileList->addWidget(fileRow(file, m_fileList->parentWidget()));
}

// Works from its arguments alone, with the time and the home folder passed in, so equal input
// gives equal values.
DroppedFilesCard::Values DroppedFilesCard::values(const QStringList& files, const std::optional<QDateTime>& start,
                                                  const QDateTime& now, const QString& home)
{
    Values values;
    // A start date without files, or files without a start date, keeps the card hidden.
    values.visible = start.has_value() && !files.isEmpty();
    for (const QString& path : files)
        values.files.append({path, QFileInfo(path).fileName(), abbreviatedPath(path, home)});
    if (start)
        values.countdown = countdownText(*start, now);
    return values;
}

QString DroppedFilesCard::countdownShown() const
{
    // Computed from the current time, not read from the label, so it can be ahead of the label
    // between two ticks.
    const auto& start = m_dropped.startDate();
    return start ? countdownText(*start, m_dropped.clock().now()) : QString();
}

qint64 DroppedFilesCard::secondsLeft(const QDateTime& start, const QDateTime& now)
{
    const qint64 milliseconds = now.msecsTo(start);
    if (milliseconds <= 0)
        return 0;
    // Rounds up, so zero appears only once the start is reached: 9001 ms give 10, 9000 ms give 9
    // and 1 ms gives 1.
    return (milliseconds + 999) / 1000;
}

QString DroppedFilesCard::formatMinutesSeconds(qint64 seconds)
{
    // Seconds are padded to two digits and minutes aren't carried into hours: 5 gives "0:05", 75
    // gives "1:15" and 3600 gives "60:00".
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString DroppedFilesCard::countdownText(const QDateTime& start, const QDateTime& now)
{
    return tr("Transcription in %1").arg(formatMinutesSeconds(secondsLeft(start, now)));
}

QString DroppedFilesCard::abbreviatedPath(const QString& path, const QString& home)
{
    // Cleaning drops a trailing slash, which the comparisons below rely on. An empty home must be
    // turned away, or "/tmp/a.wav" would become "~/tmp/a.wav".
    const QString cleanHome = QDir::cleanPath(home);
    if (cleanHome.isEmpty() || cleanHome == QLatin1String("/"))
        return path;
    if (path == cleanHome)
        return QStringLiteral("~");
    // The added slash matches whole folder names only: with the home "/home/me", "/home/me/a.wav"
    // becomes "~/a.wav", while "/home/media/a.wav" stays as it is.
    if (path.startsWith(cleanHome + QLatin1Char('/')))
        return QLatin1Char('~') + path.mid(cleanHome.size());
    return path;
}

} // namespace pm
