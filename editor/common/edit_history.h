// The history of one editor: the musician's changes as steps, undone and redone in order, and what compare shows.
#pragma once
#include <array>
#include <cstddef>
#include <deque>
#include <memory>
#include <variant>

#include "user.h"

// The kind of control a step moved, for putting it back.
enum class StepControl : char { Slider, CheckBox, RadioGroup, List };

// One change of one control on one page.
struct ControlStep {
    const char* page = nullptr;   // the page's dialog template ("VOICE2"): the same each time the page opens
    WORD ident = 0;               // the control's id; of a radio group its first button's
    StepControl kind = StepControl::Slider;
    int group = 0;                // the parameter the control sends
    char param = 0;
    bool split = false;           // its value goes out in two 7-bit parts, to param and param + 1
    WORD before = 0;              // what the control shows: slider position, 0 or 1, the button's id, the line
    WORD after = 0;
    WORD valueBefore = 0;         // the parameter's value for each
    WORD valueAfter = 0;
    DWORD action = 0;             // the user action that made it
    bool stepping = false;        // made of line and page steps only: arrow keys or clicks, the wheel
};

constexpr int TEXT_STEP_LENGTH = 16;   // the longest name the instrument keeps: the greeting
using StepText = std::array<char, TEXT_STEP_LENGTH>;

// A name typed into its field in one visit of the field.
struct TextStep {
    const char* page = nullptr;
    WORD ident = 0;
    int group = 0;
    char firstParam = 0;          // the parameter of the first character; one per character
    int length = 0;               // characters: 10 for a name, 16 for the greeting
    StepText before{};
    StepText after{};
};

// A whole record as its editor holds it: the voice's two parts one after the
// other, a performance, an effect, both micro-tuning tables (the largest: 24 +
// 256 bytes and what the editor keeps of where they came from).
struct RecordImage {
    std::array<char, 288> bytes{};
    bool operator==(const RecordImage&) const = default;
};

// What compare shows: the record being edited, or the one to compare it with.
struct CompareState {
    RecordImage reference;          // as last opened, received, chosen from a bank or sent
    RecordImage edited;             // the record being edited, while the reference is shown
    bool showingReference = false;
    bool operator==(const CompareState&) const = default;
};

// A whole record put in at once: received, chosen from a bank, a compare switch.
struct RecordStep {
    RecordImage before;
    RecordImage after;
    CompareState compareBefore;
    CompareState compareAfter;
};

// The editor behind a history: where undo and redo put things back.
class HistoryTarget {
public:
    // The control shows shown again and the instrument gets value.
    virtual void PutControl(const ControlStep& step, WORD shown, WORD value) = 0;
    virtual void PutText(const TextStep& step, const StepText& text) = 0;
    virtual void PutRecord(const RecordImage& record, const CompareState& compare) = 0;

protected:
    ~HistoryTarget() = default;
};

class EditHistory {
public:
    static constexpr std::size_t DEPTH = 1000;   // steps kept; beyond, the oldest goes

    // A control moved. It goes into the last step when that is the same
    // control's and either came in the same user action (one drag, one
    // choice) or both are line and page steps of a slider (a run of arrow
    // presses, the wheel turned); a last step brought back to where it began
    // is taken away. A move that changed nothing makes no step.
    void ControlMoved(const ControlStep& step);
    // A field's text changed: into the step of this visit of the field, else a new step.
    void TextChanged(const TextStep& step);
    // A field lost the focus: its next change is a step of its own.
    void TextLeft();
    // A whole record put in; one that changed nothing (record and compare
    // as they were) makes no step.
    void RecordReplaced(const RecordStep& step);

    // Puts the last step back as it was before (Undo) or the last undone as
    // it was after (Redo); false when there is none. A new step drops what
    // was undone; after an undo or redo no step takes in further moves.
    bool Undo(HistoryTarget& target);
    bool Redo(HistoryTarget& target);
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }

private:
    using Step = std::variant<ControlStep, TextStep, std::unique_ptr<const RecordStep>>;
    void Push(Step step);

    std::deque<Step> undo_;
    std::deque<Step> redo_;
    bool sealed_ = false;     // the last step takes in nothing more
    bool textOpen_ = false;   // the last step is a name still being typed
};
