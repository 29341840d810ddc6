#pragma once
// The "Transcribe Audio File…" open panel: several files, no folders; the chosen ones go to the
// importer. Owns nothing (the dialog deletes itself when closed). Main thread only.

class QWidget;

namespace pm {

class AudioImporter;

class TranscribeAudioFilesPanel {
public:
    static void open(QWidget* parent, AudioImporter& importer);
};

} // namespace pm
