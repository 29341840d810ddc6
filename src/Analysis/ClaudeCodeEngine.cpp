#include "Analysis/ClaudeCodeEngine.h"

#include "Analysis/ClaudeCode.h"
#include "Foundation/UUIDText.h"
#include "Platform/Files.h"
#include "Platform/Paths.h"

#include <QDir>
#include <QScopeGuard>

namespace pm {

ClaudeCodeEngine::ClaudeCodeEngine(QString executable, double timeout, std::optional<QProcessEnvironment> base)
    : m_executable(std::move(executable))
    , m_timeout(timeout)
    , m_base(std::move(base))
{
}

TextResult ClaudeCodeEngine::generate(const TextRequest& request)
{
    // The tool reads project files where it runs: the folder is new and the user's alone.
    const QString folder = QDir(Paths::temporaryDirectory())
                               .filePath(QLatin1String(kFolderPrefix) + UUIDText::text(QUuid::createUuid()));
    Files::makePrivateFolder(folder);
    const auto removeFolder = qScopeGuard([&folder] { Files::removeTree(folder); });
    const ClaudeCode::Result run =
        ClaudeCode::run(m_executable, ClaudeCode::arguments(request.model, request.effort, request.system, request.prompt),
                        request.transcript, folder, m_timeout,
                        m_base.value_or(QProcessEnvironment::systemEnvironment()));
    TextResult result;
    result.text = run.text;
    result.duration = run.duration;
    result.inputTokens = run.inputTokens;
    result.outputTokens = run.outputTokens;
    return result;
}

} // namespace pm
