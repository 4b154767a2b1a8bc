// Whether the output encoding can write a character as itself, where a character reference cannot stand.
#pragma once

#include <memory>

#include "converter/opensp.h"

namespace OpenSP {

class EncodingCheck final : private Encoder::Handler {
public:
    explicit EncodingCheck(const OutputCodingSystem& encoding);

    bool canEncode(Char character);

private:
    void handleUnencodable(Char, OutputByteStream*) override { encodable_ = false; }

    std::unique_ptr<Encoder> trialEncoder_;
    bool encodable_ = true;
};

}  // namespace OpenSP
