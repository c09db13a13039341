// orvo-gallery: every control class of the framework in one window, from the gallery skin built
// into the program. The framework's demo and its visual test bed.

#include "framework/application/MFCFrameworkApp.h"
#include "framework/platform/MessageBox.h"
#include "resources/EmbeddedResources.h"
#include "resources/GalleryResources.h"
#include "tools/gallery/LGalleryApplication.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--help") == 0)
        {
            std::printf("Usage: orvo-gallery\n"
                        "\n"
                        "Every control class of the Orvo framework in one window: buttons, labels, text\n"
                        "boxes, lists, drop-downs, sliders, knobs, scroll bars, tabs, meters, progress bar,\n"
                        "status bar, tool tips, menus, splitters and the file drop target.\n"
                        "\n"
                        "Options:\n"
                        "  --help       show this help and exit\n"
                        "  --version    show the version and exit\n");
            return EXIT_SUCCESS;
        }
        if (std::strcmp(argv[i], "--version") == 0)
        {
            std::printf("orvo-gallery %s\n", ORVO_GALLERY_VERSION_TEXT);
            return EXIT_SUCCESS;
        }
    }
    const auto presenter = Orvo::Platform::MessageBox::AnswerFromEnvironment();
    // The gallery's documents first, so that they answer the shell's "::APP_SKINS" and
    // "::APP_STRINGS"; the framework's texts and pictures come from the program's table.
    Orvo::ResourceCatalog::Register(Orvo::GalleryResources());
    Orvo::ResourceCatalog::Register(Orvo::EmbeddedResources());
    try
    {
        Orvo::MFCFrameworkApp<OrvoGallery::LGalleryApplication> shell;
        return shell.Start(Orvo::MFCFrameworkAppBase::JoinCommandLine(argc, argv), -1);
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return EXIT_FAILURE;
    }
}
