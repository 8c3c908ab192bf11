// The component package as the designer loads it: a program that links no
// control unit of its own.
#include "core/resources.h"
#include "core/streams.h"
#include "design/designintf.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Loads the component package at run time and checks what it brings: the classes and their palette
// page, the pictures in its resources, and the errors for files that are no package. Loaded
// packages and palette entries belong to the whole process, so a test that needs the package loads
// it again, which adds nothing, and the refusal test compares the palette's size before and after.
// The list here is the expected set of components in palette order.
const std::vector<std::string> kPalette = {"TQXBar",           "TQXCalendar",     "TQXTimeView",
                                           "TQXTreeView",      "TQXContactsTable", "TQXCTButtonsBar"};

// Joins four bytes lowest first, the order of a BMP header, whatever the machine's own order is.
// Going through uint8_t keeps a byte of 0x80 or more from spreading its sign into the upper bits.
// At + 3 has to lie inside B.
uint32_t U32(const std::string& B, size_t At) {
    return uint32_t(uint8_t(B[At])) | uint32_t(uint8_t(B[At + 1])) << 8 | uint32_t(uint8_t(B[At + 2])) << 16 |
           uint32_t(uint8_t(B[At + 3])) << 24;
}

}  // namespace

TEST(Package, RegistersItsComponentsOnOnePageOnce) {
    const TLoadedPackage& package = LoadPackage(QX_PACKAGE_FILE);
    EXPECT_EQ(package.Name, "QXComponents");
    EXPECT_EQ(package.FileVersion, "1.20.0.0");
    EXPECT_EQ(package.Description, "Owner-drawn group bar, month calendar, planner, tree chart and contacts table");
    EXPECT_EQ(package.Components, kPalette);
    EXPECT_EQ(PalettePages(), std::vector<std::string>{"Pellmora"});
    std::vector<std::string> palette;
    for (const TPaletteEntry& e : PaletteEntries()) palette.push_back(e.ClassName);
    EXPECT_EQ(palette, kPalette);
    // The classes came with the library.
    for (const std::string& name : kPalette) EXPECT_TRUE(FindComponentClass(name)) << name;

    // Loading it again changes nothing.
    EXPECT_EQ(&LoadPackage(QX_PACKAGE_FILE), &package);
    EXPECT_EQ(PaletteEntries().size(), kPalette.size());
    EXPECT_EQ(LoadedPackages().size(), 1u);
}

TEST(Package, PalettePicturesAre24By24In16StandardColours) {
    LoadPackage(QX_PACKAGE_FILE);
    const std::vector<uint32_t> standard = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                            0x008080, 0x808080, 0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00,
                                            0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    for (const char* name :
         {"TQXBAR", "TQXCALENDAR", "TQXTIMEVIEW", "TQXTREEVIEW", "TQXCONTACTSTABLE", "TQXCTBUTTONSBAR"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(ResourceExists(name));
        const std::string bmp = LoadResourceData(name);
        // 54 bytes of headers and 16 colour entries of 4 bytes each. It is an ASSERT because the
        // reads below index into the data without a check of their own.
        ASSERT_GE(bmp.size(), 54u + 64u);
        EXPECT_EQ(bmp.substr(0, 2), "BM");
        EXPECT_EQ(U32(bmp, 18), 24u);
        EXPECT_EQ(U32(bmp, 22), 24u);
        EXPECT_EQ(uint8_t(bmp[28]), 4);  // bits a pixel
        for (int i = 0; i < 16; ++i) {
            const uint32_t bgr = U32(bmp, 54 + 4 * size_t(i)) & 0xFFFFFF;
            const uint32_t rgb = (bgr & 0xFF) << 16 | (bgr & 0xFF00) | bgr >> 16;
            EXPECT_NE(std::find(standard.begin(), standard.end(), rgb), standard.end()) << i;
        }
        TBitmap picture;
        GetPalettePicture(name, &picture);
        EXPECT_EQ(picture.GetWidth(), 24);
        EXPECT_EQ(picture.GetHeight(), 24);
    }
    EXPECT_TRUE(ResourceExists("RIGHTARROW"));
    // A class without a picture gets a placeholder.
    TBitmap placeholder;
    GetPalettePicture("TForm", &placeholder);
    EXPECT_EQ(placeholder.GetWidth(), 24);
}

TEST(Package, WhatIsNoPackageIsRefusedNamingTheFileAndWhy) {
    TempDir dir;
    {
        // The stream is a temporary, closed at the end of the statement, so the text is in the
        // file before LoadPackage opens it.
        std::ofstream(dir.File("notes.so")) << "not a library";
    }
    struct TCase {
        std::string File, Reason;
    };
    // Each case gets one step further than the one before: no file, a file that is no library, and
    // a real library that lacks the package's export.
    const std::vector<TCase> cases = {
        {dir.File("missing.so"), "file not found"},
        {dir.File("notes.so"), "not a package library"},
        {QX_PLATFORM_FILE, "exports no QXPackageInfo"},
    };
    const size_t before = PaletteEntries().size();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File);
        // Caught by hand and not with EXPECT_THROW because the message is examined too: it must
        // hold both the path and the reason.
        try {
            LoadPackage(c.File);
            ADD_FAILURE() << "loaded";
        } catch (const EPackageError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.File), std::string::npos) << what;
            EXPECT_NE(what.find(c.Reason), std::string::npos) << what;
        }
    }
    EXPECT_EQ(PaletteEntries().size(), before);
}
