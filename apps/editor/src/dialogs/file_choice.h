#pragma once
// A file asked for by a dialog's button: the scripted answer in runs that have one, else
// the in-app file dialog over the asking dialog (nothing in a windowless run without an
// answer: cancelled). The chosen path reaches `chosen`, which finds what it answers.
// False when nothing was asked or answered (cancelled).
#include <functional>
#include <string>

#include "app/dialog_state.h"

namespace orvane {

class App;

bool choose_file(App& app, FileDialogState request, std::function<void(App&, const std::string&)> chosen);

}  // namespace orvane
