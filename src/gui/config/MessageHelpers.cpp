#include "gui/config/MessageHelpers.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPushButton>

namespace tavelin {

namespace {

constexpr int MaxDialogText = 1024;

std::function<int(const TaskDialogRequest&)>& standIn() {
    static std::function<int(const TaskDialogRequest&)> function;
    return function;
}

// The pair "\r\n" is replaced first, so that a Windows line break gives one space: "a\r\nb"
// becomes "a b". Replacing the single characters first would give two.
QString oneLine(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QMessageBox::Icon messageBoxIcon(TaskDialogIcon icon) {
    switch (icon) {
    case TaskDialogIcon::Information:
        return QMessageBox::Information;
    case TaskDialogIcon::Warning:
        return QMessageBox::Warning;
    case TaskDialogIcon::Error:
        return QMessageBox::Critical;
    case TaskDialogIcon::Question:
        return QMessageBox::Question;
    case TaskDialogIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void SetTaskDialogStandIn(std::function<int(const TaskDialogRequest&)> function) {
    standIn() = std::move(function);
}

int ShowTaskDialog(QWidget* owner, const QString& title, const QString& mainInstruction,
                   const QString& content, unsigned buttons, TaskDialogIcon icon) {
    // Line breaks are replaced before the cut, so a "\r\n" counts as one character of the limit.
    TaskDialogRequest request{title.left(MaxDialogText), mainInstruction.left(MaxDialogText),
                              oneLine(content).left(MaxDialogText), buttons, icon};
    if (request.buttons == 0) {
        request.buttons = TdOk;
    }
    if (standIn()) {
        return standIn()(request);
    }

    QMessageBox box(owner);
    box.setWindowTitle(request.title);
    box.setIcon(messageBoxIcon(icon));
    if (request.mainInstruction.isEmpty()) {
        box.setText(request.content);
    } else {
        // The main instruction stands out above the content, as in a task dialog.
        box.setText(QStringLiteral("<span style=\"font-size:large; color:#1f3f8f;\">%1</span>")
                        .arg(request.mainInstruction.toHtmlEscaped()));
        box.setTextFormat(Qt::RichText);
        box.setInformativeText(request.content.toHtmlEscaped());
    }
    // Captions are set here so that the buttons read the window's language
    // whatever the system's; the order follows the platform's button layout.
    struct ButtonInfo {
        // One row ties a request flag to Qt's button, its source caption and the number returned.
        // The table is read twice: by flag to add buttons, and by Qt's button to turn the press
        // into a result.
        unsigned flag;
        QMessageBox::StandardButton standard;
        const char* caption;
        int result;
    };
    static const ButtonInfo table[] = {
        {TdOk, QMessageBox::Ok, QT_TRANSLATE_NOOP("tavelin::MessageHelpers", "OK"), IdOk},
        {TdYes, QMessageBox::Yes, QT_TRANSLATE_NOOP("tavelin::MessageHelpers", "&Tak"), IdYes},
        {TdNo, QMessageBox::No, QT_TRANSLATE_NOOP("tavelin::MessageHelpers", "&Nie"), IdNo},
        {TdCancel, QMessageBox::Cancel, QT_TRANSLATE_NOOP("tavelin::MessageHelpers", "Anuluj"),
         IdCancel},
        {TdRetry, QMessageBox::Retry, QT_TRANSLATE_NOOP("tavelin::MessageHelpers", "&Ponów"),
         IdRetry},
        {TdClose, QMessageBox::Close, QT_TRANSLATE_NOOP("tavelin::MessageHelpers", "&Zamknij"),
         IdAbort},
    };
    for (const ButtonInfo& info : table) {
        if (request.buttons & info.flag) {
            QPushButton* button = box.addButton(info.standard);
            // The table is static and holds only marked source texts; translating here, at each
            // showing, lets the captions follow a language installed later.
            button->setText(QCoreApplication::translate("tavelin::MessageHelpers", info.caption));
        }
    }
    // Makes the Escape key count as Cancel whichever other buttons are present.
    if (request.buttons & TdCancel) {
        box.setEscapeButton(QMessageBox::Cancel);
    }
    box.exec();
    const QMessageBox::StandardButton pressed =
        box.clickedButton() ? box.standardButton(box.clickedButton()) : QMessageBox::NoButton;
    for (const ButtonInfo& info : table) {
        if (pressed == info.standard) {
            return info.result;
        }
    }
    // Closed without a button: Cancel when there is one, else OK.
    return (request.buttons & TdCancel) ? IdCancel : IdOk;
}

// The low four bits hold the button set as a number, not as separate bits, so they are masked and
// compared whole: MbYesNo | MbIconWarning is 0x34, and 0x34 & 0x0F is 0x04, giving Yes and No. A
// set not listed here gets OK alone.
unsigned TaskDialogButtonsFor(unsigned flags) {
    switch (flags & 0x0F) {
    case MbOkCancel:
        return TdOk | TdCancel;
    case MbYesNoCancel:
        return TdYes | TdNo | TdCancel;
    case MbYesNo:
        return TdYes | TdNo;
    default:
        return TdOk;
    }
}

TaskDialogIcon TaskDialogIconFor(unsigned flags) {
    // Icons are numbers too: MbIconWarning (0x30) contains the bits of both MbIconError and
    // MbIconQuestion, so testing single bits would pick the wrong icon.
    switch (flags & 0xF0) {
    case MbIconError:
        return TaskDialogIcon::Error;
    case MbIconQuestion:
        return TaskDialogIcon::Question;
    case MbIconWarning:
        return TaskDialogIcon::Warning;
    case MbIconInformation:
        return TaskDialogIcon::Information;
    default:
        return TaskDialogIcon::None;
    }
}

int ShowMessageBox(const QString& text, const QString& caption, unsigned flags,
                   const QString& mainInstruction) {
    return ShowTaskDialog(nullptr, caption, mainInstruction, text, TaskDialogButtonsFor(flags),
                          TaskDialogIconFor(flags));
}

void UseIconTitleFont(QFont& font) {
    const QFont general = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // A font without a family name counts as the platform not telling.
    if (general.family().isEmpty()) {
        UseDefaultGuiFont(font);
        return;
    }
    font = general;
}

void UseDefaultGuiFont(QFont& font) {
    font = QApplication::font();
}

} // namespace tavelin
