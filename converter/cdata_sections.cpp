// Where CDATA sections begin and end.
#include "converter/cdata_sections.h"

#include "converter/null_output_byte_stream.h"

namespace OpenSP {

CdataSections::CdataSections(XmlText& out, const OutputCodingSystem& encoding)
    : out_{out}, trialEncoder_{encoding.makeEncoder()} {
    trialEncoder_->setUnencodableHandler(this);
}

void CdataSections::writeCdataSectionChars(Chars chars) {
    for (const Char character : chars) {
        if (!canEncode(character)) {
            close();
            out_.writeCharRef(character);
            continue;
        }
        if (character == '>' && trailingBrackets_ == 2) close();
        if (!open_) out_ << "<![CDATA[";
        open_ = true;
        trailingBrackets_ = character == ']' ? std::min(trailingBrackets_ + 1, 2) : 0;
        out_ << character;
    }
}

void CdataSections::close() {
    if (open_) out_ << "]]>";
    open_ = false;
    trailingBrackets_ = 0;
}

// Even ASCII, since some encodings write a few of its characters differently.
bool CdataSections::canEncode(Char character) {
    NullOutputByteStream nowhere;
    encodable_ = true;
    trialEncoder_->output(&character, 1, &nowhere);
    return encodable_;
}

}  // namespace OpenSP
