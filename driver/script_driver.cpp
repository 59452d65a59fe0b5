// The script run: the headless backend's hooks, one script line per wait, the ending of the program.
#include "script_driver.h"

#include <filesystem>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "audio.h"
#include "control_state.h"
#include "headless_backend.h"
#include "input.h"
#include "machine.h"
#include "script_actions.h"
#include "user.h"
#include "window_manager.h"

namespace {

WindowManager& Manager() { return WindowManager::instance(); }

// Waits after the last line before the program is told that no input will come.
constexpr int ENDING_WAIT_LIMIT = 100;

class ScriptRun {
public:
    ScriptRun(std::istream& script, std::ostream& out);
    int run(int (*entry)());

private:
    void install();
    void uninstall();
    bool wait();
    void carryOutNextLine();
    void runStep();
    bool endProgram();
    void reportLeftOver();
    void fail(const std::string& message);
    void failLine(int line, const std::string& message);
    void titleChanged(HWND window);

    std::vector<std::string> lines_;
    std::size_t next_ = 0;        // index of the next line to carry out
    std::deque<Step> steps_;      // steps of the line being carried out
    int stepsLine_ = 0;           // its line number
    std::ostream& out_;
    bool failed_ = false;
    int endingWaits_ = 0;
    std::map<HWND, std::string> titles_;   // the last title seen of each window
    Backend* previousBackend_ = nullptr;
};

ScriptRun::ScriptRun(std::istream& script, std::ostream& out) : out_(out)
{
    for (std::string line; std::getline(script, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines_.push_back(line);
    }
}

int ScriptRun::run(int (*entry)())
{
    install();
    while (next_ < lines_.size() && NeedsNoWindow(lines_[next_]))
        carryOutNextLine();
    const int code = entry();
    reportLeftOver();
    if (code != 0)
        fail("the program returned " + std::to_string(code));
    uninstall();
    return failed_ ? 1 : 0;
}

void ScriptRun::install()
{
    HeadlessBackend& backend = TheHeadlessBackend();
    previousBackend_ = SetBackend(&backend);
    backend.clearInput();
    backend.clearAnswers();
    SetAudioOpener(OpenNoAudio);   // a scripted run stays silent
    backend.setEndOfInput([this] { return wait(); });
    backend.setBoxListener([this](const RecordedBox& box) {
        out_ << "box: " << Escaped(box.caption) << " | " << Escaped(box.text) << '\n';
    });
    HeadlessBackend::Listeners listeners;
    listeners.dialogStarted = [this](HWND dialog, const std::string& name) {
        if (const WindowRecord* record = Manager().find(dialog))
            titles_[dialog] = record->text;
        out_ << "open: " << name << '\n';
    };
    listeners.dialogEnded = [this](HWND dialog, const std::string& name, int result) {
        titles_.erase(dialog);
        out_ << "close: " << name << " = " << result << '\n';
    };
    listeners.textChanged = [this](HWND window) { titleChanged(window); };
    listeners.helpShown = [this](const std::string& path) {
        out_ << "help: " << std::filesystem::path(path).filename().string() << '\n';
    };
    backend.setListeners(std::move(listeners));
    TheMachine().wireLog().setListener(
        [this](const WireLog::Message& message) { out_ << "out: " << WireLog::hex(message) << '\n'; });
}

void ScriptRun::uninstall()
{
    HeadlessBackend& backend = TheHeadlessBackend();
    TheMachine().wireLog().setListener(nullptr);
    backend.setListeners({});
    backend.setBoxListener(nullptr);
    backend.setEndOfInput(nullptr);
    backend.clearInput();
    backend.clearAnswers();
    SetBackend(previousBackend_);
}

// Only windows that carry a title: the program's dialogs and top-level windows.
void ScriptRun::titleChanged(HWND window)
{
    const WindowRecord* record = Manager().find(window);
    if (!record || record->kind == WindowKind::Control)
        return;
    auto known = titles_.find(window);
    if (known != titles_.end() && known->second == record->text)
        return;
    titles_[window] = record->text;
    out_ << "title: " << Escaped(record->text) << '\n';
}

// The program waits for input: the next step of the current line, else the
// next line, else the ending of the program.
bool ScriptRun::wait()
{
    if (!steps_.empty()) {
        runStep();
        return true;
    }
    if (next_ < lines_.size()) {
        carryOutNextLine();
        return true;
    }
    return endProgram();
}

void ScriptRun::carryOutNextLine()
{
    const int number = static_cast<int>(next_) + 1;
    LineWork work = CarryOut(lines_[next_++], out_);
    if (!work.error.empty()) {
        failLine(number, work.error);
        return;
    }
    steps_ = std::move(work.steps);
    stepsLine_ = number;
    if (!steps_.empty())
        runStep();
}

void ScriptRun::runStep()
{
    const Step step = std::move(steps_.front());
    steps_.pop_front();
    if (std::string error = step(); !error.empty()) {
        failLine(stepsLine_, error);
        steps_.clear();
    }
}

// One wait after the last line: Escape to the innermost dialog, else the
// close box of the main window; the program is given up on after a while.
bool ScriptRun::endProgram()
{
    if (++endingWaits_ > ENDING_WAIT_LIMIT) {
        if (endingWaits_ == ENDING_WAIT_LIMIT + 1)
            fail("the program did not end");
        return false;
    }
    const std::vector<HWND>& dialogs = Manager().dialogs();
    if (!dialogs.empty())
        UserKey(dialogs.back(), VK_ESCAPE);
    else if (const HWND main = Manager().active())
        UserClose(main);
    else
        PostQuitMessage(0);
    return true;
}

// Lines the program ended before: each that asks for something is an error.
void ScriptRun::reportLeftOver()
{
    if (!steps_.empty()) {
        failLine(stepsLine_, "the program ended before the line was carried out");
        steps_.clear();
    }
    for (; next_ < lines_.size(); ++next_) {
        if (!IsComment(lines_[next_]))
            failLine(static_cast<int>(next_) + 1, "the program ended before this line");
    }
}

void ScriptRun::fail(const std::string& message)
{
    failed_ = true;
    out_ << "error: " << message << '\n';
}

void ScriptRun::failLine(int line, const std::string& message)
{
    fail("line " + std::to_string(line) + ": " + message);
}

} // namespace

int RunScript(std::istream& script, std::ostream& out, int (*entry)())
{
    if (!entry) {
        out << "error: no program to run\n";
        return 1;
    }
    ScriptRun run(script, out);
    return run.run(entry);
}
