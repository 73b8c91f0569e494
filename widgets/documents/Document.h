#pragma once
// One document a window edits (a slide show, a sequence, lyrics): its undo history, the file
// it was read from or saved to, and whether it holds changes that are not in that file. The
// editor pushes every change of the document's content onto UndoStack() as a command; the
// history's clean state is the file's content, so undoing back to it leaves nothing unsaved.

#include <QObject>
#include <QString>
#include <QUndoStack>

namespace widgets {

class Document : public QObject {
    Q_OBJECT

public:
    // `untitledName` names the document while it has no file ("Untitled Slide Show").
    explicit Document(QString untitledName, QObject* parent = nullptr);
    // Says nothing while it goes, though its history empties itself.
    ~Document() override;

    QUndoStack& UndoStack() { return undo_; }
    const QUndoStack& UndoStack() const { return undo_; }

    // The document's file; empty while it has none.
    const QString& Path() const { return path_; }
    // The file's name without its folder, or the untitled name.
    QString Name() const;
    // Changes were made since the document was started, read or saved.
    bool IsModified() const { return !undo_.isClean(); }

    // A new document without a file: no history, nothing unsaved.
    void Started();
    // The document is what `path` holds: no history, nothing unsaved.
    void Opened(const QString& path);
    // The document was written to `path`: nothing unsaved, the history kept.
    void Saved(const QString& path);

signals:
    // The name or the unsaved state changed.
    void Changed();

private:
    void SetPath(const QString& path);

    QUndoStack undo_;
    QString path_;
    QString untitledName_;
};

}  // namespace widgets
