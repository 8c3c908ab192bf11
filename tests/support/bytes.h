// Streams built and read byte by byte, to compare stream formats exactly.
#pragma once

#include "core/streams.h"

#include <cstdint>
#include <string>
#include <vector>

// Little-endian bytes built field by field, to compare streams with.
struct TBytes {
    std::vector<uint8_t> V;
    TBytes& I32(int32_t X) {
        for (int i = 0; i < 4; ++i) V.push_back(uint8_t(uint32_t(X) >> (8 * i)));
        return *this;
    }
    TBytes& U8(uint8_t X) {
        V.push_back(X);
        return *this;
    }
    TBytes& Str(const std::string& S) {
        I32(int32_t(S.size()));
        V.insert(V.end(), S.begin(), S.end());
        return *this;
    }
    TBytes& Raw(const std::vector<uint8_t>& R) {
        V.insert(V.end(), R.begin(), R.end());
        return *this;
    }
};

inline std::vector<uint8_t> StreamBytes(TMemoryStream& S) {
    return std::vector<uint8_t>(S.Memory(), S.Memory() + S.GetSize());
}

// A memory stream holding Bytes, positioned at the start.
inline void FillStream(TMemoryStream& S, const std::vector<uint8_t>& Bytes) {
    if (!Bytes.empty()) S.WriteBuffer(Bytes.data(), int32_t(Bytes.size()));
    S.SetPosition(0);
}
