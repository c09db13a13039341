// Exports for the dynamic-library tests.
extern "C" int OrvoTestModuleAnswer()
{
    return 42;
}
