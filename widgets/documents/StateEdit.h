#pragma once
// An edit of a document whose whole state is a plain value, small enough to keep twice (a
// sequence, a list of palettes): the state before and after the edit, and how the editor
// takes a state back. Pushing it changes nothing: the edit has already been made.

#include <QUndoCommand>
#include <QUndoStack>
#include <functional>
#include <utility>

namespace widgets {

template <typename State>
class StateEdit final : public QUndoCommand {
public:
    using Apply = std::function<void(const State&)>;

    StateEdit(const QString& text, State before, State after, Apply apply)
        : QUndoCommand(text),
          before_(std::move(before)),
          after_(std::move(after)),
          apply_(std::move(apply)) {}

    void undo() override { apply_(before_); }
    void redo() override {
        if (made_) {
            apply_(after_);
        }
        made_ = true;
    }

private:
    State before_;
    State after_;
    Apply apply_;
    bool made_ = false;  // the first redo is the edit the user has just made
};

// Runs `edit` on `state` and keeps it in `undo` when `same` says the state has changed.
template <typename State, typename Edit, typename Same>
void RecordStateEdit(QUndoStack& undo, const QString& text, const State& state, Edit&& edit,
                     Same&& same, typename StateEdit<State>::Apply apply) {
    State before = state;
    edit();
    if (!same(before, state)) {
        undo.push(new StateEdit<State>(text, std::move(before), state, std::move(apply)));
    }
}

}  // namespace widgets
