// Byte-exact stream checks: little-endian bytes built field by field, and a
// memory stream's contents.
#pragma once

#include "core/streams.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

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
    TBytes& F64(double X) {
        uint8_t b[8];
        std::memcpy(b, &X, 8);
        V.insert(V.end(), b, b + 8);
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

// A memory stream holding Bytes, positioned at its start.
inline void FillStream(TMemoryStream& S, const std::vector<uint8_t>& Bytes) {
    if (!Bytes.empty()) S.WriteBuffer(Bytes.data(), int32_t(Bytes.size()));
    S.SetPosition(0);
}

// What a control's SaveToStream writes, and loading bytes through its
// LoadFromStream.
template <class T> std::vector<uint8_t> SaveBytes(T* Control) {
    TMemoryStream s;
    Control->SaveToStream(&s);
    return StreamBytes(s);
}

template <class T> void LoadBytes(T* Control, const std::vector<uint8_t>& Bytes) {
    TMemoryStream s;
    FillStream(s, Bytes);
    Control->LoadFromStream(&s);
}
