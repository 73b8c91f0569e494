#pragma once
// The second copy's end of the hand-over.

#include <QString>

#include "platform/ipc/InstanceNames.h"

namespace ipc {

// Hands `text` to the running copy and waits for its answer. The running copy may hold the
// lock but not listen yet, so connecting is retried until `timeoutMs` has passed. True only
// when the command was accepted; every failure ends silently with false.
bool ExecuteDDE(const QString& text, int timeoutMs = 3000,
                const QString& title = QString::fromLatin1(PlayerTitle));

}  // namespace ipc
