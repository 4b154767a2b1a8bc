// A byte stream that discards everything.
#pragma once

#include "converter/opensp.h"

namespace OpenSP {

class NullOutputByteStream final : public OutputByteStream {
public:
    void flush() override {}
    void flushBuf(char) override {}
};

}  // namespace OpenSP
