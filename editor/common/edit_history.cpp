// The history of one editor: steps taken in, merged while one change goes on, undone and redone.
#include "edit_history.h"

#include <cstring>
#include <utility>

namespace {

bool SamePage(const char* a, const char* b) { return a == b || (a && b && std::strcmp(a, b) == 0); }

bool SameControl(const ControlStep& a, const ControlStep& b)
{
    return SamePage(a.page, b.page) && a.ident == b.ident && a.kind == b.kind;
}

bool SameField(const TextStep& a, const TextStep& b) { return SamePage(a.page, b.page) && a.ident == b.ident; }

} // namespace

void EditHistory::Push(Step step)
{
    undo_.push_back(std::move(step));
    if (undo_.size() > DEPTH)
        undo_.pop_front();
    redo_.clear();
    sealed_ = false;
    textOpen_ = false;
}

void EditHistory::ControlMoved(const ControlStep& step)
{
    ControlStep* last = sealed_ || undo_.empty() ? nullptr : std::get_if<ControlStep>(&undo_.back());
    const bool joins = last && SameControl(*last, step)
        && (last->action == step.action || (last->stepping && step.stepping && step.kind == StepControl::Slider));
    if (joins) {
        last->after = step.after;
        last->valueAfter = step.valueAfter;
        last->action = step.action;
        last->stepping = last->stepping && step.stepping;
        if (last->after == last->before)
            undo_.pop_back();
        return;
    }
    if (step.before != step.after)
        Push(step);
}

void EditHistory::TextChanged(const TextStep& step)
{
    TextStep* last = sealed_ || !textOpen_ || undo_.empty() ? nullptr : std::get_if<TextStep>(&undo_.back());
    if (last && SameField(*last, step)) {
        last->after = step.after;
        if (last->after == last->before) {
            undo_.pop_back();
            textOpen_ = false;
        }
        return;
    }
    if (step.before == step.after)
        return;
    Push(step);
    textOpen_ = true;
}

void EditHistory::TextLeft() { textOpen_ = false; }

void EditHistory::RecordReplaced(const RecordStep& step)
{
    if (step.before == step.after && step.compareBefore == step.compareAfter)
        return;   // the same record came again: nothing to undo
    Push(std::make_unique<const RecordStep>(step));
}

namespace {

// Puts a step back to one of its two sides.
struct PutBack {
    HistoryTarget& target;
    bool after;

    void operator()(const ControlStep& step) const
    {
        target.PutControl(step, after ? step.after : step.before, after ? step.valueAfter : step.valueBefore);
    }
    void operator()(const TextStep& step) const { target.PutText(step, after ? step.after : step.before); }
    void operator()(const std::unique_ptr<const RecordStep>& step) const
    {
        target.PutRecord(after ? step->after : step->before, after ? step->compareAfter : step->compareBefore);
    }
};

} // namespace

bool EditHistory::Undo(HistoryTarget& target)
{
    if (undo_.empty())
        return false;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    sealed_ = true;
    textOpen_ = false;
    std::visit(PutBack{target, false}, step);
    redo_.push_back(std::move(step));
    return true;
}

bool EditHistory::Redo(HistoryTarget& target)
{
    if (redo_.empty())
        return false;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    sealed_ = true;
    textOpen_ = false;
    std::visit(PutBack{target, true}, step);
    undo_.push_back(std::move(step));
    return true;
}
