// Dialog keys: each dialog's table, the keys held down, and the commands they post.
#include "dialog_keys.h"

#include <map>
#include <set>
#include <span>
#include <utility>

#include "user.h"
#include "window_manager.h"

namespace {

constexpr BYTE MODIFIERS = FSHIFT | FCONTROL | FALT;
constexpr WORD FROM_KEY = 1;   // the high word of lParam of a command given by a key

struct DialogTable {
    std::span<const ACCEL> keys;
    WindowKind kind;           // a dialog's table, or a top-level window's
    DialogProc owner;          // the procedure of the dialog that set the table; null for a window
    WindowProc windowOwner;    // the window procedure of the top-level window; null for a dialog
};

bool TakesKeys(const WindowRecord* record)
{
    return record && (record->kind == WindowKind::Dialog || record->kind == WindowKind::TopLevel);
}

std::map<HWND, DialogTable>& Tables()
{
    static std::map<HWND, DialogTable> tables;
    return tables;
}

// Keys pressed with an entry for their release, not yet released.
std::set<std::pair<HWND, WORD>>& Held()
{
    static std::set<std::pair<HWND, WORD>> held;
    return held;
}

// The table of a dialog that still runs the procedure that set it.
std::span<const ACCEL> TableOf(HWND dialog)
{
    auto it = Tables().find(dialog);
    if (it == Tables().end())
        return {};
    const WindowRecord* record = WindowManager::instance().find(dialog);
    if (!record || record->kind != it->second.kind || record->dialogProc != it->second.owner
        || record->windowProc != it->second.windowOwner) {
        Tables().erase(it);
        return {};
    }
    return it->second.keys;
}

const ACCEL* PressEntry(std::span<const ACCEL> keys, WORD key, BYTE modifiers, bool typing)
{
    for (const ACCEL& entry : keys) {
        if ((entry.fVirt & FRELEASE) || entry.key != key || (entry.fVirt & MODIFIERS) != (modifiers & MODIFIERS))
            continue;
        if ((entry.fVirt & FNOTINTEXT) && typing)
            continue;
        return &entry;
    }
    return nullptr;
}

const ACCEL* ReleaseEntry(std::span<const ACCEL> keys, WORD key)
{
    for (const ACCEL& entry : keys) {
        if ((entry.fVirt & FRELEASE) && entry.key == key)
            return &entry;
    }
    return nullptr;
}

void PostCommand(HWND dialog, WORD cmd)
{
    WindowManager::instance().postInput(MSG{dialog, WM_COMMAND, cmd, MAKELONG(0, FROM_KEY), 0, {0, 0}});
}

} // namespace

void SetDialogKeys(HWND hDlg, const ACCEL* table, int count)
{
    const WindowRecord* record = WindowManager::instance().find(hDlg);
    std::erase_if(Held(), [hDlg](const std::pair<HWND, WORD>& held) { return held.first == hDlg; });
    if (!TakesKeys(record) || !table || count <= 0) {
        Tables().erase(hDlg);
        return;
    }
    Tables()[hDlg] = DialogTable{std::span<const ACCEL>(table, static_cast<std::size_t>(count)), record->kind,
                                 record->dialogProc, record->windowProc};
}

bool UserDialogKey(HWND dialog, WORD key, BYTE modifiers, KeyMotion motion, bool typing)
{
    const WindowRecord* record = WindowManager::instance().find(dialog);
    const std::span<const ACCEL> keys = TableOf(dialog);
    if (!record || !record->enabled || keys.empty())
        return false;
    const auto held = std::make_pair(dialog, key);
    if (motion == KeyMotion::Release) {
        if (Held().erase(held) == 0)
            return false;
        if (const ACCEL* entry = ReleaseEntry(keys, key))
            PostCommand(dialog, entry->cmd);
        return true;
    }
    if (Held().count(held)) {
        if (motion == KeyMotion::Repeat)
            return true;   // a held key's repeat
        // Pressed again without a release seen (it went to another window): that release first.
        Held().erase(held);
        if (const ACCEL* entry = ReleaseEntry(keys, key))
            PostCommand(dialog, entry->cmd);
    }
    const ACCEL* entry = PressEntry(keys, key, modifiers, typing);
    if (!entry)
        return false;
    PostCommand(dialog, entry->cmd);
    if (ReleaseEntry(keys, key))
        Held().insert(held);
    return true;
}

bool FocusTakesTyping()
{
    const WindowRecord* focus = WindowManager::instance().find(WindowManager::instance().focus());
    if (!focus || focus->kind != WindowKind::Control)
        return false;
    if (focus->control == ControlKind::Edit)
        return true;
    return focus->control == ControlKind::ComboBox && (focus->style & CBS_TYPEMASK) != CBS_DROPDOWNLIST;
}
