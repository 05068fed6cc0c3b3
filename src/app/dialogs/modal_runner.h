// How the controller dialogs are shown modally. The window runs them with exec(); tests install a
// runner that shows the dialog, drives it and closes it, so no test waits on a modal loop.
#pragma once

#include <functional>

class QDialog;

using TModalRunner = std::function<int(QDialog&)>;

// Shows `dialog` modally through the installed runner; its result code.
int RunModal(QDialog& dialog);
// Installs `runner`; an empty one restores exec().
void SetModalRunner(TModalRunner runner);
