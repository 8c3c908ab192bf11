// Start-up of the platform: the application object, fonts and locale.
#pragma once

// Creates the application object once (before any window or font is used).
// Safe to call more than once. Honours QT_QPA_PLATFORM (tests use offscreen).
// In a program that made its own QApplication first, the platform attaches to
// it instead: the program's look stays its own, and its exec() runs the
// platform's timers, posted messages, synchronised calls and idle work.
void InitPlatform(int& argc, char** argv);
bool PlatformInitialized();
// The first platform call of a program that did not call InitPlatform:
// attaches to the program's QApplication, or creates one.
void EnsurePlatform();
// True when the QApplication is the host program's, not the platform's.
bool PlatformHosted();
