// Tests of an editor's history: which moves make one step, the order of undo and redo, names per visit, the depth kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit_history.h"

namespace {

constexpr const char* PAGE = "VOICE1";
constexpr const char* OTHER_PAGE = "VOICE2";

// What the history put back, one line per step: "slider 108 -> 3 (28)".
class RecordingTarget final : public HistoryTarget {
public:
    std::vector<std::string> put;

    void PutControl(const ControlStep& step, WORD shown, WORD value) override
    {
        put.push_back(std::string(step.page) + " " + std::to_string(step.ident) + " -> " + std::to_string(shown) + " ("
                      + std::to_string(value) + ")");
    }
    void PutText(const TextStep& step, const StepText& text) override
    {
        put.push_back(std::to_string(step.ident) + " -> \"" + std::string(text.data(), step.length) + "\"");
    }
    void PutRecord(const RecordImage& record, const CompareState& compare) override
    {
        put.push_back(std::string("record ") + record.bytes[0] + (compare.showingReference ? " reference" : " edited"));
    }
};

// A falling 31..0 slider: value = 31 - position.
ControlStep Slider(WORD ident, WORD from, WORD to, DWORD action, bool stepping, const char* page = PAGE)
{
    return ControlStep{.page = page, .ident = ident, .kind = StepControl::Slider, .group = 0x12, .param = 39,
                       .before = from, .after = to, .valueBefore = static_cast<WORD>(31 - from),
                       .valueAfter = static_cast<WORD>(31 - to), .action = action, .stepping = stepping};
}

ControlStep List(WORD ident, WORD from, WORD to, DWORD action)
{
    return ControlStep{.page = PAGE, .ident = ident, .kind = StepControl::List, .group = 0x12, .param = 52,
                       .before = from, .after = to, .valueBefore = from, .valueAfter = to, .action = action};
}

TextStep Name(const char* before, const char* after)
{
    TextStep step{.page = OTHER_PAGE, .ident = 193, .group = 0x12, .firstParam = 77, .length = 10};
    for (int k = 0; k < 10; ++k) {
        step.before[k] = before[k];
        step.after[k] = after[k];
    }
    return step;
}

std::vector<std::string> UndoAll(EditHistory& history, RecordingTarget& target)
{
    while (history.Undo(target)) {
    }
    return target.put;
}

struct MovesCase {
    const char* what;
    std::vector<ControlStep> moves;
    std::vector<std::string> undone;   // what undoing every step puts back, in order
};

TEST(EditHistory, MovesMakeStepsAsTheMusicianMadeThem)
{
    const std::vector<MovesCase> cases = {
        {"a drag in one action is one step",
         {Slider(108, 0, 2, 7, false), Slider(108, 2, 5, 7, false), Slider(108, 5, 6, 7, false)},
         {"VOICE1 108 -> 0 (31)"}},
        {"a run of arrow presses is one step",
         {Slider(108, 0, 1, 7, true), Slider(108, 1, 2, 8, true), Slider(108, 2, 3, 9, true)},
         {"VOICE1 108 -> 0 (31)"}},
        {"a drag after the arrows is a step of its own",
         {Slider(108, 0, 1, 7, true), Slider(108, 1, 9, 8, false)},
         {"VOICE1 108 -> 1 (30)", "VOICE1 108 -> 0 (31)"}},
        {"two drags of one slider are two steps",
         {Slider(108, 0, 4, 7, false), Slider(108, 4, 8, 8, false)},
         {"VOICE1 108 -> 4 (27)", "VOICE1 108 -> 0 (31)"}},
        {"another control is another step, undone first",
         {Slider(108, 0, 1, 7, true), Slider(109, 3, 4, 8, true), Slider(108, 1, 2, 9, true)},
         {"VOICE1 108 -> 1 (30)", "VOICE1 109 -> 3 (28)", "VOICE1 108 -> 0 (31)"}},
        {"the same id on another page is another control",
         {Slider(108, 0, 1, 7, true), Slider(108, 0, 1, 8, true, OTHER_PAGE)},
         {"VOICE2 108 -> 0 (31)", "VOICE1 108 -> 0 (31)"}},
        {"a drag back to where it began leaves no step", {Slider(108, 3, 5, 7, false), Slider(108, 5, 3, 7, false)},
         {}},
        {"a move that changes nothing is no step", {Slider(108, 3, 3, 7, true)}, {}},
        {"two choices in a list are two steps", {List(194, 7, 4, 7), List(194, 4, 2, 8)},
         {"VOICE1 194 -> 4 (4)", "VOICE1 194 -> 7 (7)"}},
    };
    for (const MovesCase& test : cases) {
        EditHistory history;
        RecordingTarget target;
        for (const ControlStep& move : test.moves)
            history.ControlMoved(move);
        EXPECT_EQ(UndoAll(history, target), test.undone) << test.what;
    }
}

TEST(EditHistory, RedoPutsBackWhatWasUndoneUntilANewStepComes)
{
    EditHistory history;
    RecordingTarget target;
    history.ControlMoved(Slider(108, 0, 1, 1, false));
    history.ControlMoved(Slider(109, 0, 2, 2, false));
    history.Undo(target);
    history.Undo(target);
    history.Redo(target);
    EXPECT_TRUE(history.CanRedo());
    history.ControlMoved(Slider(110, 0, 3, 3, false));
    EXPECT_FALSE(history.CanRedo()) << "a new step drops what was undone";
    EXPECT_FALSE(history.Redo(target));
    EXPECT_EQ(target.put, (std::vector<std::string>{"VOICE1 109 -> 0 (31)", "VOICE1 108 -> 0 (31)",
                                                    "VOICE1 108 -> 1 (30)"}));
}

TEST(EditHistory, NoStepTakesInMovesAfterAnUndo)
{
    EditHistory history;
    RecordingTarget target;
    history.ControlMoved(Slider(108, 0, 1, 1, true));
    history.ControlMoved(Slider(109, 0, 1, 2, true));
    history.Undo(target);                               // back to the arrows on 108
    history.ControlMoved(Slider(108, 1, 2, 3, true));   // more arrows on 108: a step of their own
    target.put.clear();
    EXPECT_EQ(UndoAll(history, target), (std::vector<std::string>{"VOICE1 108 -> 1 (30)", "VOICE1 108 -> 0 (31)"}));
}

TEST(EditHistory, ANameIsOneStepPerVisitOfItsField)
{
    EditHistory history;
    RecordingTarget target;
    history.TextChanged(Name("DEFAULTORG", "A         "));
    history.TextChanged(Name("A         ", "AB        "));
    history.TextLeft();
    history.TextChanged(Name("AB        ", "ABC       "));
    history.TextLeft();
    history.TextChanged(Name("ABC       ", "ABCD      "));
    history.TextChanged(Name("ABCD      ", "ABC       "));   // typed and taken back: nothing is left of the visit
    EXPECT_EQ(UndoAll(history, target), (std::vector<std::string>{"193 -> \"AB        \"", "193 -> \"DEFAULTORG\""}));
}

TEST(EditHistory, ARecordStepPutsBackTheRecordAndWhatCompareShowed)
{
    EditHistory history;
    RecordingTarget target;
    RecordStep step;
    step.before.bytes[0] = 'E';
    step.after.bytes[0] = 'R';
    step.compareAfter.showingReference = true;
    history.RecordReplaced(step);
    history.RecordReplaced(RecordStep{});   // the same record again: no step
    history.Undo(target);
    history.Redo(target);
    EXPECT_EQ(target.put, (std::vector<std::string>{"record E edited", "record R reference"}));
}

TEST(EditHistory, KeepsItsDepthOfStepsDroppingTheOldest)
{
    EditHistory history;
    RecordingTarget target;
    constexpr int EXTRA = 5;
    for (int k = 0; k < static_cast<int>(EditHistory::DEPTH) + EXTRA; ++k)
        history.ControlMoved(List(static_cast<WORD>(k % 2 ? 194 : 224), static_cast<WORD>(k), static_cast<WORD>(k + 1), k + 1u));
    int undone = 0;
    while (history.Undo(target))
        ++undone;
    EXPECT_EQ(undone, static_cast<int>(EditHistory::DEPTH));
    EXPECT_EQ(target.put.back(), "VOICE1 194 -> 5 (5)") << "the oldest kept is the sixth step";
    EXPECT_EQ(target.put.front(), "VOICE1 224 -> 1004 (1004)");
}

} // namespace
