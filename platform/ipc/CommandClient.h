#pragma once
// The second copy's end of the hand-over.

#include <QString>

#include "platform/ipc/InstanceNames.h"
#include "platform/ipc/Protocol.h"

namespace ipc {

// Hands `text` to the running copy and waits for its answer. The running copy may hold the
// lock but not listen yet, so connecting is retried until `connectMs` has passed; it answers
// once it has opened the track, which may take up to `answerMs`. Accepted, refused (with the
// running copy's reason), or no answer (nothing listens, or the link failed).
Answer ExecuteDDE(const QString& text, int connectMs = 3000, int answerMs = 30000,
                  const QString& title = QString::fromLatin1(PlayerTitle));

}  // namespace ipc
