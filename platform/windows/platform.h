// Start-up of the platform: the application object, fonts and locale.
#pragma once

// Creates the application object once (before any window or font is used).
// Safe to call more than once. Honours QT_QPA_PLATFORM (tests use offscreen).
void InitPlatform(int& argc, char** argv);
bool PlatformInitialized();
