#include "app/LApplication.h"
#include "framework/application/MFCFrameworkApp.h"
#include "framework/platform/MessageBox.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>

namespace
{

// ORVO_MESSAGE_BOX_ANSWER=<result> answers every message box with that result and prints it to
// standard error instead of showing it, so scripted runs and tests never wait on a modal box.
std::unique_ptr<Orvo::Platform::MessageBox::ScopedPresenter> AnswerMessageBoxesFromEnvironment()
{
    const char* answer = std::getenv("ORVO_MESSAGE_BOX_ANSWER");
    if (answer == nullptr || answer[0] == 0)
        return nullptr;
    const int result = std::atoi(answer);
    return std::make_unique<Orvo::Platform::MessageBox::ScopedPresenter>(
        [result](const Orvo::Platform::MessageBox::Request& request)
        {
            std::fprintf(stderr, "Message box \"%s\": %s\n", request.caption.c_str(), request.text.c_str());
            return result;
        });
}

} // namespace

int main(int argc, char** argv)
{
    const auto presenter = AnswerMessageBoxesFromEnvironment();
    try
    {
        Orvo::MFCFrameworkApp<Tavik::LApplication> shell;
        return shell.Start(Orvo::MFCFrameworkAppBase::JoinCommandLine(argc, argv), -1);
    }
    catch (const std::exception& error)
    {
        // Errors of the run itself (start-up of the application, its window) end the program here.
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return EXIT_FAILURE;
    }
}
