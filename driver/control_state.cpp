// The state lines of controls and windows, from the windowing layer's own records.
#include "control_state.h"

#include <cstddef>

namespace {

std::string Quoted(const std::string& text)
{
    return '"' + Escaped(text) + '"';
}

std::string ButtonState(int check)
{
    constexpr const char* names[] = {"unchecked", "checked", "indeterminate"};
    return check >= 0 && check <= 2 ? names[check] : "check=" + std::to_string(check);
}

// Button kinds by their BS_ type: check boxes and radio buttons show their
// check, the others their text.
struct ButtonKind {
    DWORD type;
    const char* name;
    bool showsCheck;
};

constexpr ButtonKind buttonKinds[] = {
    {BS_CHECKBOX, "checkbox", true},       {BS_AUTOCHECKBOX, "checkbox", true},
    {BS_3STATE, "checkbox", true},         {BS_AUTO3STATE, "checkbox", true},
    {BS_RADIOBUTTON, "radiobutton", true}, {BS_AUTORADIOBUTTON, "radiobutton", true},
    {BS_GROUPBOX, "groupbox", false},
};

std::string DescribeButton(const WindowRecord& button)
{
    for (const ButtonKind& kind : buttonKinds) {
        if (kind.type == (button.style & BS_TYPEMASK))
            return std::string(kind.name) + ' ' + (kind.showsCheck ? ButtonState(button.check) : Quoted(button.text));
    }
    return "button " + Quoted(button.text);
}

std::string LineCount(std::size_t lines)
{
    return '(' + std::to_string(lines) + (lines == 1 ? " line)" : " lines)");
}

std::string SelectedLine(const ListState& list)
{
    if (list.selection < 0 || list.selection >= static_cast<int>(list.lines.size()))
        return "";
    return list.lines[static_cast<std::size_t>(list.selection)];
}

bool ComboHasEdit(const WindowRecord& combo)
{
    return (combo.style & CBS_TYPEMASK) != CBS_DROPDOWNLIST;
}

std::string DescribeLines(const char* kind, const WindowRecord& box, const std::string& shown)
{
    return std::string(kind) + " sel=" + std::to_string(box.list.selection) + ' ' + Quoted(shown) + ' '
        + LineCount(box.list.lines.size());
}

std::string DescribeKind(const WindowRecord& control)
{
    switch (control.control) {
    case ControlKind::Button:
        return DescribeButton(control);
    case ControlKind::Static:
        return "static " + Quoted(control.text);
    case ControlKind::Edit:
        return "edit " + Quoted(control.text);
    case ControlKind::ListBox:
        return DescribeLines("listbox", control, SelectedLine(control.list));
    case ControlKind::ComboBox:
        return DescribeLines("combobox", control, ComboHasEdit(control) ? control.text : SelectedLine(control.list));
    case ControlKind::ScrollBar:
        return "scrollbar " + std::to_string(control.scroll.minimum) + ".." + std::to_string(control.scroll.maximum)
            + " pos=" + std::to_string(control.scroll.position);
    case ControlKind::None:
        break;
    }
    return "window " + Quoted(control.text);
}

} // namespace

std::string Escaped(const std::string& text)
{
    constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            escaped += c;
            continue;
        }
        escaped += "\\x";
        escaped += DIGITS[byte >> 4];
        escaped += DIGITS[byte & 0x0F];
    }
    return escaped;
}

std::string DescribeControl(const WindowRecord& control)
{
    std::string line = std::to_string(control.id) + ' ' + DescribeKind(control);
    if (!control.enabled)
        line += " disabled";
    if (!control.visible)
        line += " hidden";
    return line;
}

std::string DescribeWindow(const WindowRecord& window)
{
    if (window.kind == WindowKind::Dialog)
        return "dialog " + window.templateName + ' ' + Quoted(window.text);
    return "window " + Quoted(window.text);
}
