// What the parts of the Qt backend share: text between the layer and Qt, and user input posted from a widget.
#pragma once
#include <QString>
#include <string>

#include "input.h"

// The program's texts are UTF-8, as this system's file names are: a name
// typed on screen is saved, listed and shown again as the same characters.
// The instrument's own name fields take 7-bit characters only; the editors
// filter what is typed there.
inline QString ToQString(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string FromQString(const QString& text)
{
    return text.toUtf8().toStdString();
}

// While the backend puts the layer's state into the widgets, what the
// widgets do in turn (focus moving off a hidden control, a list shown by
// the program) is not the user's doing.
class ShowingLayerState {
public:
    ShowingLayerState();
    ~ShowingLayerState();
    ShowingLayerState(const ShowingLayerState&) = delete;
    ShowingLayerState& operator=(const ShowingLayerState&) = delete;
    static bool active();
};

// Tells the backend that a widget posted input, so that its wait for input ends.
void AfterUserInput();

// Posts one user action through input.h (UserClick, UserScroll ...) and ends the backend's wait.
template <typename Post, typename... Arguments>
void SendInput(Post post, Arguments... arguments)
{
    if (ShowingLayerState::active())
        return;
    post(arguments...);
    AfterUserInput();
}
