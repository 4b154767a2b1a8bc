// Asks the encoder itself, which calls back for what it would write as a character reference.
#include "converter/encoding_check.h"

#include "converter/null_output_byte_stream.h"

namespace OpenSP {

EncodingCheck::EncodingCheck(const OutputCodingSystem& encoding) : trialEncoder_{encoding.makeEncoder()} {
    trialEncoder_->setUnencodableHandler(this);
}

// Even ASCII, since some encodings write a few of its characters differently.
bool EncodingCheck::canEncode(Char character) {
    NullOutputByteStream nowhere;
    encodable_ = true;
    trialEncoder_->output(&character, 1, &nowhere);
    return encodable_;
}

}  // namespace OpenSP
