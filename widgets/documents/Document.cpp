/*
 * Tracks one document's file path and whether it has unsaved changes, both taken from its undo
 * stack. The stack's clean flag and every path change are forwarded as Changed, so a window can
 * refresh its title from Name and IsModified.
 */
#include "widgets/documents/Document.h"

#include <QFileInfo>
#include <utility>

namespace widgets {

Document::Document(QString untitledName, QObject* parent)
    : QObject(parent), untitledName_(std::move(untitledName)) {
    // cleanChanged fires whenever the stack enters or leaves its clean index, so Changed follows
    // IsModified.
    connect(&undo_, &QUndoStack::cleanChanged, this, &Document::Changed);
}

Document::~Document() {
    // Blocking here stops the stack from emitting cleanChanged into a Document that is being
    // destroyed.
    undo_.blockSignals(true);
}

QString Document::Name() const {
    return path_.isEmpty() ? untitledName_ : QFileInfo(path_).fileName();
}

void Document::Started() {
    Opened(QString());
}

void Document::Opened(const QString& path) {
    undo_.clear();  // leaves the history clean
    SetPath(path);
}

void Document::Saved(const QString& path) {
    undo_.setClean();
    SetPath(path);
}

void Document::SetPath(const QString& path) {
    path_ = path;
    // Changed is emitted even when the path is unchanged, because clear on a stack that is already
    // clean emits no cleanChanged.
    emit Changed();
}

}  // namespace widgets
