#pragma once
// The one error of the audio code: what was being done, and why it failed, either as a
// status the audio code finds itself or as PipeWire's (negative) error number.
// Owns its operation text. A value; thrown and caught on any thread.

#include "Foundation/AppError.h"

#include <QString>
#include <optional>

namespace pm {

class AudioSystemError : public AppError {
public:
    enum class Status {
        unspecified,  // an answer that should have come didn't
        badDevice,    // no such device, or none with an input stream
        notRunning,   // the audio system isn't reached, or a capture stopped
        unsupported,  // a format the program can't record
    };

    AudioSystemError(Status status, QString operation);
    // code: PipeWire's error number (negative), as its calls return it.
    AudioSystemError(int code, QString operation);

    // None when the failure is PipeWire's error number.
    std::optional<Status> status() const { return m_status; }
    int code() const { return m_code; }
    const QString& operation() const { return m_operation; }
    // "<operation> failed (<status>)": the status quoted as the recorder's warnings have always
    // named it ('!dev'), a PipeWire error as its signed number.
    QString localizedDescription() const override;

private:
    std::optional<Status> m_status;
    int m_code = 0;
    QString m_operation;
};

} // namespace pm
