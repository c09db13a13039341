#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Orvo::Platform
{

class NativeWindow;

// Modal message boxes with the Windows flag and result numbering the framework speaks (buttons
// in the low four bits, icon in the next four, default button in bits 8-9). Shown through SDL;
// a process-wide presenter replaces the real box, so tests never block on a modal window.
class MessageBox
{
public:
    enum Result
    {
        Ok = 1,
        Cancel = 2,
        Abort = 3,
        Retry = 4,
        Ignore = 5,
        Yes = 6,
        No = 7,
        TryAgain = 10,
        Continue = 11,
    };

    enum Icon
    {
        NoIcon,
        Error,
        Warning,
        Information,
    };

    struct Button
    {
        std::string label;
        int result;
        bool isDefault; // answers the Return key
        bool isEscape;  // answers the Escape key
    };

    struct Layout
    {
        std::vector<Button> buttons;
        Icon icon;
    };

    struct Request
    {
        std::string text;
        std::string caption;
        unsigned flags = 0;
        const NativeWindow* owner = nullptr;
    };

    using Presenter = std::function<int(const Request&)>;

    // The buttons and icon the flags ask for; unknown button sets fall back to OK alone.
    static Layout LayoutFor(unsigned flags);

    // Shows the box (or hands it to the presenter) and returns the result of the button chosen.
    // Closing the box without a button answers as Escape does: Cancel, or OK for a box with OK
    // alone; 0 for boxes that offer no way out (Yes/No, Abort/Retry/Ignore) and when the box
    // could not be shown.
    static int Show(const Request& request);

    // Replaces the real box for the whole process until the returned guard goes away.
    class ScopedPresenter
    {
    public:
        explicit ScopedPresenter(Presenter presenter);
        ~ScopedPresenter();
        ScopedPresenter(const ScopedPresenter&) = delete;
        ScopedPresenter& operator=(const ScopedPresenter&) = delete;

    private:
        Presenter m_previous;
    };

    // ORVO_MESSAGE_BOX_ANSWER=<result> answers every box with that result and prints it to
    // standard error instead of showing it, so scripted runs and tests never wait on a modal box.
    // Empty when the variable is not set.
    static std::unique_ptr<ScopedPresenter> AnswerFromEnvironment();
};

} // namespace Orvo::Platform
