// Shared by the fuzz targets: the platform set up once, headless, with a
// fixed locale and a registry store of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Safe to call on every input; does the work once.
void FuzzInit();
class TMemoryStream;
// Fills Stream with the input and rewinds it.
void FillFuzzStream(TMemoryStream& Stream, const uint8_t* Data, size_t Size);
// A scratch folder of this process for files a target needs.
const std::string& FuzzScratchDir();
