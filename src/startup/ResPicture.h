// The resource picture loader: opens a module file (normally the program's own
// executable) and turns one of its picture resources into a picture that a
// screen can show. One loader serves one picture: create it, set FileName,
// call LoadResPicture once, release it. Nothing is cached between loads.
//
// LoadResPicture lays the resource out as a stream (0x6C 0x74 0 0, the data
// length n as 4 little-endian bytes, then the n bytes) and lets the picture
// loader read that stream through this object's stream operations.
#pragma once

#include <cstdint>
#include <vector>

#include <QImage>
#include <QString>

#include "res/Resources.h"
#include "res/Stream.h"
#include "forms/Runtime.h"

namespace cad {

class ResPicture : public res::Stream {
public:
    // Error numbers raised by the loader.
    static constexpr int32_t kErrCannotOpen = static_cast<int32_t>(0x80040000u);
    static constexpr int32_t kErrResource = static_cast<int32_t>(0x80040001u);

    ResPicture() = default;
    ~ResPicture() override;  // frees the module the loader opened itself
    ResPicture(const ResPicture&) = delete;
    ResPicture& operator=(const ResPicture&) = delete;

    // The file the loader opened itself; empty when none is open or the
    // module handle came from outside.
    QString FileName() const { return FileName_; }
    // Frees the module opened before (if the loader opened it), stores the
    // name and opens the file as a resource module. Raises 0x80040000
    // "Cannot open <name>. GetLastError returns: <code>" when it cannot; the
    // name then stays stored and hInstance is 0.
    void setFileName(const QString& New_FileName);

    // The module whose resources are read; 0: the running program's own.
    int32_t hInstance() const { return hInstance_; }
    // Frees the module the loader opened itself (if any), stores the given
    // handle (which stays the giver's) and empties FileName.
    void setHInstance(int32_t New_hInstance);

    // The picture of resource ID of type ResType (each a number, numeric text
    // or a name, matched without regard to case). Raises 0x80040001 "The
    // resource was not found. GetLastError: <code>" or "The resource cannot be
    // loaded. GetLastError: <code>"; with no module (hInstance 0) a missing
    // resource raises the program resource reader's error 326; bytes that are
    // no picture raise 481 "Invalid picture".
    QImage LoadResPicture(const res::ResName& ResType, const res::ResName& ID);

    // Reading and moving in the picture stream built by LoadResPicture.
    int32_t IStream_Read(void* pv, uint32_t cb, uint32_t* pcbRead) override;
    int32_t IStream_Seek(int64_t dlibMove, uint32_t dwOrigin, uint64_t* plibNewPosition);

protected:
    // The picture object's load from this stream; the standard decoder by
    // default. Runs while the picture stream exists, inside LoadResPicture.
    virtual QImage LoadPicture(res::Stream& stream);

private:
    void freeOwnModule();
    void buildStream(const uint8_t* data, std::size_t n);

    int32_t hInstance_ = 0;
    QString FileName_;
    std::vector<uint8_t> buffer_;  // the picture stream; empty outside a load
    int32_t position_ = 0;
};

}  // namespace cad
