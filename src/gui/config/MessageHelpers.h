#pragma once

#include <QString>

#include <functional>

class QFont;
class QWidget;

namespace tavelin {

// Flags in the manner of the classic system message box: one button set plus one icon.
enum MessageBoxFlag : unsigned {
    MbOk = 0x00,
    MbOkCancel = 0x01,
    MbYesNoCancel = 0x03,
    MbYesNo = 0x04,
    MbIconError = 0x10,
    MbIconQuestion = 0x20,
    MbIconWarning = 0x30,
    MbIconInformation = 0x40,
};

// The buttons of the task-dialog form.
enum TaskDialogButton : unsigned {
    TdOk = 0x01,
    TdYes = 0x02,
    TdNo = 0x04,
    TdCancel = 0x08,
    TdRetry = 0x10,
    TdClose = 0x20,
};

enum class TaskDialogIcon { None, Information, Warning, Error, Question };

// Results, numbered as the classic message box numbers them.
enum MessageBoxResult : int {
    IdNone = 0,
    IdOk = 1,
    IdCancel = 2,
    IdAbort = 3,
    IdRetry = 4,
    IdIgnore = 5,
    IdYes = 6,
    IdNo = 7,
};

// What a task dialog shows; handed to a test's stand-in instead of a real dialog.
struct TaskDialogRequest {
    QString title;
    QString mainInstruction;
    QString content;
    unsigned buttons = TdOk;
    TaskDialogIcon icon = TaskDialogIcon::None;
};

// A dialog with a title, a larger main instruction above the content, the given
// buttons with Polish captions and a stock icon. Line breaks in the content are shown
// as spaces; each text is cut to 1024 characters. Returns the pressed button's number.
int ShowTaskDialog(QWidget* owner, const QString& title, const QString& mainInstruction,
                   const QString& content, unsigned buttons, TaskDialogIcon icon);

// A message box given as text, caption and classic flags, shown as a task dialog with
// the main instruction.
int ShowMessageBox(const QString& text, const QString& caption, unsigned flags,
                   const QString& mainInstruction);

// The flags of ShowMessageBox in the task dialog's terms.
unsigned TaskDialogButtonsFor(unsigned flags);
TaskDialogIcon TaskDialogIconFor(unsigned flags);

// Tests answer dialogs without showing them: while a stand-in is set, every task dialog
// goes to it and its result is returned. An empty function shows dialogs again.
void SetTaskDialogStandIn(std::function<int(const TaskDialogRequest&)> standIn);

// The font the desktop uses for general text; the default GUI font where the
// platform does not tell.
void UseIconTitleFont(QFont& font);
void UseDefaultGuiFont(QFont& font);

} // namespace tavelin
